#pragma once
// The object store: every GameObject of every loaded scene, the hook lists, building, activation
// and end-of-frame destruction.
//
// Sections: scenes · creation and building · activation · finding · frame passes · destruction.
//
// Objects are created into the scene being built (a scene builder or a template) or the active
// scene. While something is being built, hooks wait: a builder sets its designer values first, and
// Awake/OnEnable run for the whole tree once it is done, in creation order. Destroy only marks;
// the marked objects are torn down (OnDisable, OnDestroy, free) at the end of the frame, so
// nothing is freed while a pass is walking the lists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/GameObject.h"

namespace vorn {

class Log;
class Scheduler;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    World* world_ = nullptr;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;  // false while an asynchronous load is still building it
    bool survivors_ = false;  // the scene of objects kept across loads
};

// What a finished build made, in creation order; Awaken runs their hooks.
struct BuildBatch {
    std::vector<Ref<GameObject>> objects;
};

class World {
public:
    World(Log& log, Scheduler& scheduler);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Scenes.
    Scene& CreateScene(std::string name, int buildIndex, bool loaded);
    void MarkLoaded(Scene& scene) { scene.loaded_ = true; }
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* scene) { active_ = scene; }
    std::vector<Scene*> LoadedScenes() const;  // without the survivors' scene
    Scene* FindScene(std::string_view name) const;
    // Destroys the scene's objects at once (hooks included) and forgets the scene.
    void UnloadScene(Scene& scene);
    Scene& SurvivorScene();
    void DontDestroyOnLoad(GameObject& object);

    // Creation and building.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void BeginBuild(Scene* target);
    [[nodiscard]] BuildBatch EndBuild();
    void Awaken(const BuildBatch& batch);
    bool building() const { return !buildStack_.empty(); }

    // Activation (called by GameObject and Behaviour).
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Behaviour& behaviour, bool enabled);
    void OnParentChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnComponentAdded(GameObject& object, Component& component, unsigned hooks);

    // Finding: loaded scenes only, active objects unless asked otherwise.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (Findable(*o, includeInactive))
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (Findable(*o, includeInactive))
                for (T* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    GameObject* FindByName(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Whether the finders above would see the object (for registries that stand in for them).
    bool Findable(const GameObject& o, bool includeInactive) const;

    // Frame passes.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();

    // Destruction.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void FlushDestroys();
    void DestroyAll();  // shutdown: every object, hooks included

    // Runs a hook, turning an escaping exception into an error line.
    void Invoke(Behaviour& b, void (Behaviour::*hook)(), const char* hookName);
    Log& log() const { return log_; }

private:
    void Activate(GameObject& root);
    void RunEnableHooks(GameObject& object);
    void RunDisableHooks(GameObject& object);
    void Collect(GameObject& root, std::vector<GameObject*>& out) const;
    void Teardown(GameObject& object);
    void FreeDoomed();
    void SetSceneRecursive(GameObject& object, Scene* scene);
    static void Refresh(Behaviour& b);
    static void RefreshAll(GameObject& o);

    Log& log_;
    Scheduler& scheduler_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* survivors_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Behaviour*> startList_, updateList_, lateList_, fixedList_;
    std::vector<Behaviour*> startScratch_;  // RunStarts' copy of startList_, kept for its storage
    bool startsPending_ = true;  // something may have become ready to start since the last pass
    std::vector<Scene*> buildStack_;
    std::vector<std::vector<Ref<GameObject>>> buildMade_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    bool freeing_ = false;
};

}  // namespace vorn
