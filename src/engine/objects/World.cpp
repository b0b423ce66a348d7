/*
 * Owns the scenes and GameObjects and takes them from creation through activation and frame passes
 * to destruction. Objects made between BeginBuild and EndBuild hold their hooks back until Awaken;
 * otherwise Awake and OnEnable run as soon as a behaviour joins an active object. RunStarts marks
 * ready behaviours as started, which the update passes require before they call them. Destroy only
 * marks and queues, and FlushDestroys later runs the closing hooks and frees memory. DestroyAll
 * has to come before the destructor, which calls no behaviour hooks itself. Instantiate joins
 * building, placing and awakening in one call.
 */
#include "engine/objects/World.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/routines/Scheduler.h"

namespace vorn {

// ---- scenes ---------------------------------------------------------------------------------

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (!world_) return out;
    // Inactive roots are included; those already marked for destruction are not.
    for (GameObject* o : world_->AllObjects(true))
        if (o->scene() == this && !o->transform().parent() && !o->IsMarkedForDestroy()) out.push_back(o);
    return out;
}

World::World(Log& log, Scheduler& scheduler) : log_(log), scheduler_(scheduler) {}

World::~World() {
    // Free children before parents' bookkeeping goes away; hooks have run in DestroyAll already.
    freeing_ = true;
    // Child lists are raw pointers into other objects. All are emptied first, so that no Transform
    // lists a child that the next line has already freed.
    for (auto& o : objects_) o->transform().children_.clear();
    objects_.clear();
}

Scene& World::CreateScene(std::string name, int buildIndex, bool loaded) {
    auto s = std::make_unique<Scene>();
    s->world_ = this;
    s->name_ = std::move(name);
    s->buildIndex_ = buildIndex;
    s->loaded_ = loaded;
    scenes_.push_back(std::move(s));
    // Scenes are held by unique_ptr, so this reference stays valid when scenes_ grows.
    return *scenes_.back();
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    // Leaving out the survivor scene also keeps UnloadScene from choosing it as the next active
    // scene.
    for (auto& s : scenes_)
        if (s->loaded_ && !s->survivors_) out.push_back(s.get());
    return out;
}

Scene* World::FindScene(std::string_view name) const {
    // Unlike LoadedScenes, this can return the survivor scene. Among loaded scenes of the same
    // name, the one created first wins.
    for (auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

Scene& World::SurvivorScene() {
    if (!survivors_) {
        survivors_ = &CreateScene("DontDestroyOnLoad", -1, true);
        survivors_->survivors_ = true;
    }
    return *survivors_;
}

void World::SetSceneRecursive(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (Transform* c : object.transform().children()) SetSceneRecursive(c->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Only whole trees survive: the root takes its children along.
    GameObject& root = object.transform().root()->gameObject();
    // UnloadScene selects objects by scene_, so changing it on the whole tree is what lets the
    // tree outlive its old scene.
    SetSceneRecursive(root, &SurvivorScene());
}

void World::UnloadScene(Scene& scene) {
    // Marking the roots is enough, as Teardown collects everything below them.
    for (auto& o : objects_)
        if (o->scene_ == &scene && !o->transform().parent()) Destroy(o.get());
    FlushDestroys();
    // Hooks that ran while it went may have made objects in it (it was still the active scene): the
    // scene is freed below, so those go too; a few passes bound hooks that keep making more. A child
    // of another scene's object that still names it stays with its parent and takes its scene.
    for (int pass = 0; pass < 4; ++pass) {
        bool left = false;
        for (auto& o : objects_)
            if (o->scene_ == &scene && !o->markedForDestroy_ && !o->transform().parent()) {
                Destroy(o.get());
                left = true;
            }
        if (!left) break;
        FlushDestroys();
    }
    // The scene pointer must not outlive the scene. A child under another scene's root takes that
    // root's scene; a root still left after the passes gets null, as does everything below it, and
    // Findable then skips them.
    for (auto& o : objects_) {
        if (o->scene_ != &scene) continue;
        Transform* root = o->transform().root();
        Scene* home = root ? root->gameObject().scene_ : nullptr;
        o->scene_ = home == &scene ? nullptr : home;
    }
    if (active_ == &scene) active_ = nullptr;
    // Erased before a new active scene is chosen, so LoadedScenes can't offer the one being
    // removed. If none is left, active_ stays null and CreateObject makes a scene when it needs
    // one.
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; }),
                  scenes_.end());
    if (!active_) {
        auto loaded = LoadedScenes();
        if (!loaded.empty()) active_ = loaded.front();
    }
}

// ---- creation and building ------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
    // The parent's scene takes precedence, then the target of the innermost open build, then the
    // active scene.
    Scene* target = nullptr;
    if (parent)
        target = parent->gameObject().scene();
    else if (!buildStack_.empty())
        target = buildStack_.back();
    else {
        if (!active_) active_ = &CreateScene("Scene", -1, true);
        target = active_;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), target));
    GameObject& o = *owned;
    objects_.push_back(std::move(owned));
    o.transform_ = o.AddComponent<Transform>();
    o.transform_->transform_ = o.transform_;
    if (!buildStack_.empty()) {
        o.hooksDeferred_ = true;
        // Kept as a Ref, so an object destroyed before Awaken simply drops out of the batch.
        buildMade_.back().push_back(Ref<GameObject>(&o));
    }
    if (parent) {
        // Linked directly and not through SetParent: a new object has no earlier world pose to
        // keep, and its active flag can be copied from the parent without an activation pass.
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
        ++GameObject::structureChanges_;
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
        if (parent->gameObject().hooksDeferred_ && !o.hooksDeferred_) {
            // A child made under a tree that is still being built waits with it.
            o.hooksDeferred_ = true;
            if (!buildMade_.empty()) buildMade_.back().push_back(Ref<GameObject>(&o));
        }
    }
    return o;
}

void World::BeginBuild(Scene* target) {
    // The two stacks grow and shrink together, one entry for each open build, and EndBuild relies
    // on this when it pops both. A null target stands for the active scene.
    buildStack_.push_back(target ? target : active_);
    buildMade_.emplace_back();
}

BuildBatch World::EndBuild() {
    BuildBatch batch;
    if (buildStack_.empty()) return batch;
    buildStack_.pop_back();
    batch.objects = std::move(buildMade_.back());
    buildMade_.pop_back();
    // A nested build belongs to the outer one: its hooks wait for the outer tree.
    if (!buildMade_.empty()) {
        // The inner caller gets an empty batch, so its own Awaken does nothing. Appending at this
        // point keeps the combined list in creation order.
        auto& outer = buildMade_.back();
        outer.insert(outer.end(), batch.objects.begin(), batch.objects.end());
        return {};
    }
    return batch;
}

void World::Awaken(const BuildBatch& batch) {
    // The flags are cleared on the whole batch before the first hook runs, because Findable hides
    // deferred objects: an Awake can then find any active object of its own tree, including ones
    // whose turn comes later.
    for (auto& r : batch.objects)
        if (r) r->hooksDeferred_ = false;
    // Tested again for each object, since an earlier hook may have deactivated or destroyed it.
    // Objects that are inactive now get their hooks from Activate when they are switched on.
    for (auto& r : batch.objects)
        if (r && r->activeInHierarchy_ && !r->markedForDestroy_) RunEnableHooks(*r);
}

// ---- activation -----------------------------------------------------------------------------

void World::Invoke(Behaviour& b, void (Behaviour::*hook)(), const char* hookName) {
    // A throwing hook is logged and dropped so the remaining hooks still run. Callers set their
    // flags before coming here, so a failed Awake or OnEnable counts as done and isn't repeated.
    try {
        (b.*hook)();
    } catch (const std::exception& e) {
        log_.Error(std::string(hookName) + " of " + b.gameObject().name + " failed: " + e.what());
    } catch (...) {
        log_.Error(std::string(hookName) + " of " + b.gameObject().name + " failed");
    }
}

void World::RunEnableHooks(GameObject& object) {
    // Snapshot: hooks may add components to this object.
    std::vector<Ref<Component>> comps;
    // Held as Refs because a hook may also lead to a component being freed; the cast below then
    // receives null and the entry is skipped.
    for (auto& c : object.components_) comps.emplace_back(c.get());
    for (auto& rc : comps) {
        auto* b = dynamic_cast<Behaviour*>(rc.get());
        if (!b || b->markedForDestroy_) continue;
        if (!object.activeInHierarchy_) return;  // a hook deactivated the object
        if (!b->awakened_) {
            // Set before the call, so that an activation started from within Awake doesn't run
            // Awake a second time.
            b->awakened_ = true;
            startsPending_ = true;
            Invoke(*b, &Behaviour::Awake, "Awake");
        }
        // Awake may have disabled the behaviour, deactivated the object or already caused OnEnable
        // to run, so everything is checked anew. enabledHookRan_ pairs the hooks: OnDisable runs
        // only after an OnEnable.
        if (rc && b->enabled_ && !b->enabledHookRan_ && object.activeInHierarchy_) {
            b->enabledHookRan_ = true;
            Invoke(*b, &Behaviour::OnEnable, "OnEnable");
        }
    }
}

void World::RunDisableHooks(GameObject& object) {
    std::vector<Ref<Component>> comps;
    for (auto& c : object.components_) comps.emplace_back(c.get());
    for (auto& rc : comps) {
        auto* b = dynamic_cast<Behaviour*>(rc.get());
        if (!b) continue;
        // Routines stop here even for a behaviour that is disabled. SetEnabled(false), in
        // contrast, leaves them running.
        scheduler_.StopAllOf(b);
        if (b->enabledHookRan_) {
            b->enabledHookRan_ = false;
            Invoke(*b, &Behaviour::OnDisable, "OnDisable");
        }
    }
}

void World::Collect(GameObject& root, std::vector<GameObject*>& out) const {
    // A parent is listed before its children. Activate needs that order, because each object reads
    // the flag its parent has just been given.
    out.push_back(&root);
    for (Transform* c : root.transform().children()) Collect(c->gameObject(), out);
}

// Brings the subtree's activeInHierarchy flags up to date, running hooks where they change.
void World::Activate(GameObject& root) {
    std::vector<GameObject*> nodes;
    Collect(root, nodes);
    std::vector<Ref<GameObject>> refs(nodes.begin(), nodes.end());
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        Transform* p = o->transform().parent();
        bool should = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
        // Switching on a parent leaves a child whose own activeSelf_ is false as it was, and with
        // it everything below that child.
        if (should == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = should;
        startsPending_ = true;
        // Refreshed before the hooks and also for deferred objects, so runs_ agrees with the new
        // flag in either case.
        RefreshAll(*o);
        if (o->hooksDeferred_ || o->markedForDestroy_) continue;
        if (should)
            RunEnableHooks(*o);
        else
            RunDisableHooks(*o);
    }
}

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    // Below an inactive parent this changes only the object's own wish; Activate finds the
    // effective flag unchanged and runs no hooks.
    object.activeSelf_ = active;
    Activate(object);
}

// The former state is not needed, since Activate compares the stored flag of each object with what
// its new parents imply.
void World::OnParentChanged(GameObject& object, bool) { Activate(object); }

void World::Refresh(Behaviour& b) {
    // A cached answer that spares the frame passes four tests per behaviour. Code that changes one
    // of these inputs has to call Refresh, or the cache goes stale.
    b.runs_ = b.started_ && b.enabled_ && !b.markedForDestroy_ && b.gameObject().activeInHierarchy_;
}

void World::RefreshAll(GameObject& o) {
    for (auto& c : o.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) Refresh(*b);
}

void World::SetEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) return;
    b.enabled_ = enabled;
    startsPending_ = true;
    Refresh(b);
    GameObject& o = b.gameObject();
    // On an inactive or deferred object only the flag is recorded; RunEnableHooks reads it when
    // the object comes alive.
    if (o.hooksDeferred_ || !o.activeInHierarchy_ || b.markedForDestroy_) return;
    if (enabled && !b.enabledHookRan_) {
        if (!b.awakened_) {
            b.awakened_ = true;
            Invoke(b, &Behaviour::Awake, "Awake");
        }
        b.enabledHookRan_ = true;
        Invoke(b, &Behaviour::OnEnable, "OnEnable");
    } else if (!enabled && b.enabledHookRan_) {
        b.enabledHookRan_ = false;
        Invoke(b, &Behaviour::OnDisable, "OnDisable");
    }
}

void World::OnComponentAdded(GameObject& object, Component& component, unsigned hooks) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    b->hooks_ = hooks;
    // Every behaviour joins this list, even one without a Start hook, because RunStarts is where
    // started_ gets set and Refresh keeps runs_ false until then.
    startList_.push_back(b);
    startsPending_ = true;
    if (hooks & kHookUpdate) updateList_.push_back(b);
    if (hooks & kHookLateUpdate) lateList_.push_back(b);
    if (hooks & kHookFixedUpdate) fixedList_.push_back(b);
    if (object.hooksDeferred_ || !object.activeInHierarchy_) return;
    b->awakened_ = true;
    Invoke(*b, &Behaviour::Awake, "Awake");
    if (b->enabled_ && object.activeInHierarchy_ && !b->markedForDestroy_) {
        b->enabledHookRan_ = true;
        Invoke(*b, &Behaviour::OnEnable, "OnEnable");
    }
}

// ---- finding --------------------------------------------------------------------------------

bool World::Findable(const GameObject& o, bool includeInactive) const {
    if (o.markedForDestroy_ || !o.scene_ || !o.scene_->loaded_) return false;
    // Objects still being built stay hidden until Awaken clears the flag.
    if (o.hooksDeferred_) return false;
    return includeInactive || o.activeInHierarchy_;
}

GameObject* World::FindByName(std::string_view name) const {
    for (auto& o : objects_)
        if (Findable(*o, false) && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (Findable(*o, false) && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (Findable(*o, false) && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    // Unlike Findable, this lets through objects that are marked for destruction, still being
    // built or without a loaded scene, so callers filter for themselves.
    for (auto& o : objects_)
        if (includeInactive || o->activeInHierarchy_) out.push_back(o.get());
    return out;
}

// ---- frame passes ---------------------------------------------------------------------------

void World::RunStarts() {
    // A behaviour left waiting here (inactive, disabled) can only become ready through an
    // activation, an enabling or a new component, which raise the flag: the gameplay scene keeps
    // hundreds of hidden panels' behaviours waiting, not worth a walk every frame.
    if (!startsPending_) return;
    // Lowered before the pass, so that a hook which adds or enables something raises it again for
    // the next frame.
    startsPending_ = false;
    // Behaviours made during this pass wait for the next frame.
    // The copy reuses last frame's storage (taken, so that a nested pass would get its own).
    std::vector<Behaviour*> pending = std::move(startScratch_);
    pending.assign(startList_.begin(), startList_.end());
    // These are raw pointers, so nothing may be freed during the pass. Destroy is fine here
    // because it only marks; a flush would not be.
    for (Behaviour* b : pending) {
        if (b->started_ || b->markedForDestroy_ || !b->awakened_ || !b->isActiveAndEnabled()) continue;
        // Set before Start runs, so a Start that throws is not tried again. Refresh then makes the
        // behaviour eligible for the update passes.
        b->started_ = true;
        Refresh(*b);
        if (b->hooks_ & kHookStart) Invoke(*b, &Behaviour::Start, "Start");
    }
    startList_.erase(std::remove_if(startList_.begin(), startList_.end(), [](Behaviour* b) { return b->started_; }),
                     startList_.end());
    pending.clear();
    startScratch_ = std::move(pending);
}

namespace {
// Out of line: the frame passes keep only the call itself in their loop.
[[gnu::noinline, gnu::cold]] void HookFailed(Log& log, Behaviour& b, const char* hookName, std::exception_ptr failure) {
    try {
        // Rethrowing turns the stored exception back into its own type, so that the handlers below
        // can get at its message.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        log.Error(std::string(hookName) + " of " + b.gameObject().name + " failed: " + e.what());
    } catch (...) {
        log.Error(std::string(hookName) + " of " + b.gameObject().name + " failed");
    }
}

template <class Call>
void Walk(Log& log, std::vector<Behaviour*>& list, const char* hookName, Call&& call) {
    // Index walk up to the size at the start: behaviours added meanwhile start next frame anyway.
    std::size_t n = list.size();
    // An index survives a hook that adds a behaviour and makes the list reallocate, where an
    // iterator would not.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Asked right before the call, so a behaviour disabled by an earlier one in the same pass
        // is already skipped. One that throws stays in the list and is called again in the next
        // pass.
        if (!b->runs()) continue;
        try {
            call(*b);
        } catch (...) {
            HookFailed(log, *b, hookName, std::current_exception());
        }
    }
}
}  // namespace

void World::RunFixedUpdates() {
    Walk(log_, fixedList_, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
}
void World::RunUpdates() {
    Walk(log_, updateList_, "Update", [](Behaviour& b) { b.Update(); });
}
void World::RunLateUpdates() {
    Walk(log_, lateList_, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
}

// ---- destruction ----------------------------------------------------------------------------

void World::Destroy(GameObject* object) {
    if (!object || object->markedForDestroy_) return;
    // Only this object is marked now; its children are marked when Teardown reaches them. The mark
    // also makes a second Destroy on the same object return early.
    object->markedForDestroy_ = true;
    pendingObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->markedForDestroy_) return;
    if (dynamic_cast<Transform*>(component)) {
        log_.Warning("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    component->markedForDestroy_ = true;
    ++GameObject::structureChanges_;
    // Takes the component out of the update passes at once, while its OnDisable and OnDestroy wait
    // for FlushDestroys.
    if (auto* b = dynamic_cast<Behaviour*>(component)) Refresh(*b);
    pendingComponents_.emplace_back(component);
}

void World::Teardown(GameObject& root) {
    std::vector<GameObject*> nodes;
    Collect(root, nodes);
    // The whole subtree is marked before any hook runs, so a hook that destroys part of it again
    // queues nothing, and Activate runs no enable hooks on it.
    for (GameObject* o : nodes) o->markedForDestroy_ = true;
    // Deactivation hooks first, then destruction hooks, then routines go.
    for (GameObject* o : nodes)
        if (o->activeInHierarchy_ && !o->hooksDeferred_) RunDisableHooks(*o);
    for (GameObject* o : nodes) {
        std::vector<Behaviour*> bs;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.push_back(b);
        for (Behaviour* b : bs) {
            scheduler_.StopAllOf(b);
            // A behaviour that was never awakened, such as one on an object that was never active,
            // gets no OnDestroy either.
            if (b->awakened_) {
                b->awakened_ = false;
                Invoke(*b, &Behaviour::OnDestroy, "OnDestroy");
            }
            // Repeated because OnDestroy may itself have started routines.
            scheduler_.StopAllOf(b);
        }
    }
}

void World::FlushDestroys() {
    // Hooks may destroy more; keep going until nothing is marked.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Moved out before the hooks run, since a hook that calls Destroy appends to
        // pendingComponents_ and would disturb the loop over it.
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& rc : comps) {
            Component* c = rc.get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                scheduler_.StopAllOf(b);
                if (b->enabledHookRan_) {
                    b->enabledHookRan_ = false;
                    Invoke(*b, &Behaviour::OnDisable, "OnDisable");
                }
                if (b->awakened_) {
                    // Cleared so that Teardown doesn't call OnDestroy again when the owning object
                    // is queued in the same flush.
                    b->awakened_ = false;
                    Invoke(*b, &Behaviour::OnDestroy, "OnDestroy");
                }
                scheduler_.StopAllOf(b);
            }
        }
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        // A parent and its child may both be queued, and Teardown then visits the child twice. The
        // hook flags cleared on the first visit keep the hooks from running again.
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (r) Teardown(*r);
        FreeDoomed();
    }
}

void World::FreeDoomed() {
    ++GameObject::structureChanges_;
    auto doomedComponent = [](Behaviour* b) { return b->IsMarkedForDestroy() || b->gameObject().IsMarkedForDestroy(); };
    // The pass lists hold raw pointers, and the test reads both the behaviour and its object, so
    // they must be purged before anything below is freed.
    for (auto* list : {&startList_, &updateList_, &lateList_, &fixedList_})
        list->erase(std::remove_if(list->begin(), list->end(), doomedComponent), list->end());

    // Components destroyed on their own.
    for (auto& o : objects_) {
        if (o->markedForDestroy_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->markedForDestroy_; }), cs.end());
    }
    // Whole objects: detach from surviving parents, then free.
    std::vector<std::unique_ptr<GameObject>> graveyard;
    for (auto& o : objects_) {
        if (!o->markedForDestroy_) continue;
        Transform* p = o->transform().parent();
        // Only the top of a doomed tree has to leave a surviving parent's child list. Links inside
        // the tree are dropped on the next two lines.
        if (p && !p->gameObject().markedForDestroy_) o->transform().DetachFromParent();
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        graveyard.push_back(std::move(o));
    }
    // Moving objects to the graveyard left null entries, which other loops over objects_ would
    // dereference.
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // The objects are freed only now, when neither objects_ nor the pass lists refer to them any
    // longer.
    graveyard.clear();
}

void World::DestroyAll() {
    for (auto& o : objects_)
        if (!o->transform().parent()) Destroy(o.get());
    FlushDestroys();
    // Scenes go after the flush, as objects point to their scene until they are freed.
    scenes_.clear();
    active_ = survivors_ = nullptr;
}

}  // namespace vorn

#include "engine/Engine.h"
#include "engine/objects/ObjectTemplate.h"

namespace vorn {

namespace {
// Runs the builder inside a build, so that hooks wait until the new root has its parent and pose
// and Awake sees the final placement. A null position or rotation keeps what the builder set.
// Returns null if the template is empty or produced no object.
GameObject* InstantiateImpl(const ObjectTemplate& tpl, const glm::vec3* position, const glm::quat* rotation,
                            Transform* parent) {
    World& world = Engine::Current().world;
    if (!tpl) {
        world.log().Error("Instantiate: the template " + (tpl.name().empty() ? std::string("(none)") : tpl.name()) +
                          " is empty");
        return nullptr;
    }
    world.BeginBuild(parent ? parent->gameObject().scene() : world.activeScene());
    GameObject* root = nullptr;
    try {
        // Catching the exception here lets EndBuild below still close this build, so the build
        // stacks stay balanced. The root stays null and the cleanup path takes over.
        root = (*tpl.builder())();
    } catch (const std::exception& e) {
        world.log().Error("Instantiate: building " + tpl.name() + " failed: " + e.what());
    }
    BuildBatch batch = world.EndBuild();
    if (!root) {
        // Removes what a failed builder left behind. Destroying the parentless objects is enough,
        // since their children go with them.
        for (auto& r : batch.objects)
            if (r && !r->transform().parent()) world.Destroy(r.get());
        world.log().Error("Instantiate: the template " + tpl.name() + " made no object");
        return nullptr;
    }
    // The parent comes first, because SetPosition and SetRotation take world values and convert
    // them through it. Passing false keeps the built local pose: (0, 1, 0) under an unrotated,
    // unscaled parent at (5, 0, 0) ends up at (5, 1, 0).
    if (parent) root->transform().SetParent(parent, false);
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    // Inside an outer build the batch is empty, so the hooks wait for the outermost Awaken.
    world.Awaken(batch);
    return root;
}
}  // namespace

GameObject* Instantiate(const ObjectTemplate& tpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return InstantiateImpl(tpl, &position, &rotation, parent);
}

GameObject* Instantiate(const ObjectTemplate& tpl, Transform* parent) {
    return InstantiateImpl(tpl, nullptr, nullptr, parent);
}

}  // namespace vorn
