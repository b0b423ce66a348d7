/*
 * Takes scene loads from request to activation along two paths that share Build and Activate. A
 * plain load is queued by name and carried out whole in RunPendingLoads; an asynchronous one is an
 * operation that Advance moves on by a stage per call. Build runs the builder on a new scene and
 * collects a batch; Activate unloads what must go, marks the scene loaded and awakens that batch.
 * Queued requests make no progress until those two phases are called.
 */
#include "engine/scenes/SceneLoader.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace vorn {

bool SceneLoader::Register(int buildIndex, std::string name, SceneBuilder builder) {
    // Index and name are both lookup keys, so each must be unique. Negative indices are refused;
    // LoadBuilt uses -1 for scenes outside the list.
    if (buildIndex < 0 || Entry(buildIndex) || Entry(name)) {
        log_.Error("scene '" + name + "' not added: build index " + std::to_string(buildIndex) +
                   " or its name is already taken");
        return false;
    }
    build_.push_back({buildIndex, std::move(name), std::move(builder)});
    std::sort(build_.begin(), build_.end(), [](auto& a, auto& b) { return a.buildIndex < b.buildIndex; });
    return true;
}

bool SceneLoader::Add(std::string name, SceneBuilder builder) {
    // build_ is kept sorted, so back() has the highest index: after 0, 1 and 5 the next is 6, and
    // gaps are not filled.
    int next = build_.empty() ? 0 : build_.back().buildIndex + 1;
    return Register(next, std::move(name), std::move(builder));
}

const BuildEntry* SceneLoader::Entry(std::string_view name) const {
    for (auto& e : build_)
        if (e.name == name) return &e;
    return nullptr;
}

const BuildEntry* SceneLoader::Entry(int buildIndex) const {
    for (auto& e : build_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

// The operation returned is already done, so awaiting it does not suspend, and it stays out of
// async_, so busy() is unaffected.
std::shared_ptr<AsyncOperation> SceneLoader::Failed(std::string name) {
    log_.Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::move(name);
    op->failed = true;
    op->isDone = true;
    return op;
}

bool SceneLoader::LoadScene(std::string_view name, LoadSceneMode mode) {
    const BuildEntry* e = Entry(name);
    if (!e) {
        Failed(std::string(name));
        return false;
    }
    // True means only that the load was queued; the scene is built later, in RunPendingLoads.
    pending_.push_back({e->name, mode});
    return true;
}

bool SceneLoader::LoadScene(int buildIndex, LoadSceneMode mode) {
    const BuildEntry* e = Entry(buildIndex);
    if (!e) {
        Failed(std::string("#").append(std::to_string(buildIndex)));
        return false;
    }
    pending_.push_back({e->name, mode});
    return true;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const BuildEntry* e = Entry(name);
    if (!e) return Failed(std::string(name));
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = e->name;
    op->mode = mode;
    async_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const BuildEntry* e = Entry(buildIndex);
    if (!e) return Failed(std::string("#").append(std::to_string(buildIndex)));
    return LoadSceneAsync(e->name, mode);
}

bool SceneLoader::LoadNow(std::string_view name, LoadSceneMode mode) {
    const BuildEntry* e = Entry(name);
    if (!e) {
        Failed(std::string(name));
        return false;
    }
    BuildBatch batch;
    Scene& s = Build(e->name, e->buildIndex, e->builder, batch);
    Activate(s, batch, mode);
    return true;
}

Scene& SceneLoader::LoadBuilt(std::string name, const SceneBuilder& builder, LoadSceneMode mode) {
    BuildBatch batch;
    Scene& s = Build(name, -1, builder, batch);
    Activate(s, batch, mode);
    return s;
}

Scene& SceneLoader::Build(const std::string& name, int buildIndex, const SceneBuilder& builder, BuildBatch& batch) {
    Scene& s = world_.CreateScene(name, buildIndex, false);
    world_.BeginBuild(&s);
    if (builder) {
        try {
            builder();
        } catch (const std::exception& ex) {
            log_.Error("building scene '" + name + "' failed: " + ex.what());
        }
    }
    // Also reached when the builder throws a std::exception, so the build begun above is closed
    // and the scene still goes to the caller.
    batch = world_.EndBuild();
    return s;
}

void SceneLoader::Activate(Scene& scene, const BuildBatch& batch, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (Scene* other : world_.LoadedScenes())
            if (other != &scene) world_.UnloadScene(*other);
    }
    world_.MarkLoaded(scene);
    // An additive scene becomes active only when no other is. Awaken comes last, so code it runs
    // finds the scene already marked loaded.
    if (mode == LoadSceneMode::Single || !world_.activeScene()) world_.SetActiveScene(&scene);
    world_.Awaken(batch);
}

void SceneLoader::Advance() {
    // One operation at a time, in the order asked.
    if (async_.empty()) return;
    // A copy, because a builder or an awakened object may ask for another load and so grow async_.
    auto op = async_.front();
    // A lone operation takes three calls: 0.45, built at 0.9, activated at 1.0. With
    // allowSceneActivation false it stays at 0.9 and holds back those queued behind it.
    switch (op->stage) {
        case 0:
            op->progress = 0.45f;
            op->stage = 1;
            break;
        case 1: {
            // Not null: LoadSceneAsync checked the name, and entries are not removed from build_.
            const BuildEntry* e = Entry(op->sceneName);
            op->staged = &Build(e->name, e->buildIndex, e->builder, op->batch);
            op->progress = 0.9f;
            op->stage = 2;
            break;
        }
        default:
            if (!op->allowSceneActivation) break;
            Activate(*op->staged, op->batch, op->mode);
            op->staged = nullptr;
            op->batch = {};
            op->progress = 1.0f;
            op->isDone = true;
            async_.erase(async_.begin());
            break;
    }
}

void SceneLoader::CancelLoads() {
    // Both lists are emptied before the unloading, so loads asked for during it are kept. Setting
    // isDone along with failed lets routines awaiting these operations wake.
    auto ops = std::move(async_);
    async_.clear();
    pending_.clear();
    for (auto& op : ops) {
        if (op->staged) world_.UnloadScene(*op->staged);
        op->staged = nullptr;
        op->batch = {};
        op->failed = true;
        op->isDone = true;
    }
}

void SceneLoader::RunPendingLoads() {
    // Taken out first, so a load requested while these run waits for the next call. Two Single
    // loads in one frame both run, and the second unloads the first.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) LoadNow(p.name, p.mode);
}

std::string SceneLoader::activeSceneName() const {
    Scene* s = world_.activeScene();
    return s ? s->name() : std::string();
}

std::vector<std::string> SceneLoader::loadedSceneNames() const {
    std::vector<std::string> out;
    for (Scene* s : world_.LoadedScenes()) out.push_back(s->name());
    return out;
}

void WaitOperation::await_suspend(Routine::Handle h) const {
    WaitState w;
    w.kind = WaitKind::Operation;
    // The wait shares ownership of the operation, so Ready can still read isDone if the caller has
    // let go of it.
    w.operation = op;
    detail::BeginWait(h, std::move(w));
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Engine::Current().scenes.LoadScene(name, mode);
}
bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return Engine::Current().scenes.LoadScene(buildIndex, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Engine::Current().scenes.LoadSceneAsync(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Engine::Current().scenes.LoadSceneAsync(buildIndex, mode);
}
std::string SceneManager::GetActiveSceneName() { return Engine::Current().scenes.activeSceneName(); }
int SceneManager::sceneCountInBuildSettings() { return Engine::Current().scenes.sceneCountInBuildSettings(); }

}  // namespace vorn
