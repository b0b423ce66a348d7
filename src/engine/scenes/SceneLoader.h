#pragma once
// The build list and scene loading.
//
// Each scene of the build list has a build index, a name and a builder that creates its objects.
// LoadScene replaces the loaded scenes at the end of the current frame. LoadSceneAsync returns an
// operation whose progress climbs over the next frames while the scene is built (0.45, then 0.9
// once built) and which activates on the frame after that: the other scenes unload, the new one
// becomes active, its objects get their hooks and the operation reports done. Additive loads keep
// what is loaded. Objects marked to survive are never unloaded.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/World.h"
#include "engine/routines/Routine.h"

namespace vorn {

class Log;

enum class LoadSceneMode { Single, Additive };

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool failed = false;  // no such scene in the build list; done at once
    bool allowSceneActivation = true;
    std::string sceneName;

    // The scene being built by this operation, until it is activated.
    Scene* staged = nullptr;
    BuildBatch batch;
    int stage = 0;
    LoadSceneMode mode = LoadSceneMode::Single;
};

using SceneBuilder = std::function<void()>;

struct BuildEntry {
    int buildIndex = -1;
    std::string name;
    SceneBuilder builder;
};

class SceneLoader {
public:
    SceneLoader(World& world, Log& log) : world_(world), log_(log) {}

    // Build list.
    bool Register(int buildIndex, std::string name, SceneBuilder builder);
    bool Add(std::string name, SceneBuilder builder);  // at the next free index
    const BuildEntry* Entry(std::string_view name) const;
    const BuildEntry* Entry(int buildIndex) const;
    const std::vector<BuildEntry>& buildList() const { return build_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }

    // Loading.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds and activates at once; for start-up and tests.
    bool LoadNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds a scene from a builder that is not in the build list (tests, tools).
    Scene& LoadBuilt(std::string name, const SceneBuilder& builder, LoadSceneMode mode = LoadSceneMode::Single);

    std::string activeSceneName() const;
    std::vector<std::string> loadedSceneNames() const;
    bool busy() const { return !async_.empty() || !pending_.empty(); }
    // Drops every load under way or asked for (a scene built but not yet activated goes with its
    // objects); their operations report failed. For leaving a scene's life behind at once.
    void CancelLoads();

    // Frame phases.
    void Advance();  // asynchronous loads
    void RunPendingLoads();  // loads requested by name, at the end of the frame

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
    };
    std::shared_ptr<AsyncOperation> Failed(std::string name);
    Scene& Build(const std::string& name, int buildIndex, const SceneBuilder& builder, BuildBatch& batch);
    void Activate(Scene& scene, const BuildBatch& batch, LoadSceneMode mode);

    World& world_;
    Log& log_;
    std::vector<BuildEntry> build_;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
};

// Awaiting a load operation waits until it is done.
struct WaitOperation {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const { return !op || op->isDone; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitOperation operator co_await(std::shared_ptr<AsyncOperation> op) { return WaitOperation{std::move(op)}; }

// Static facade for game code: the running engine's scenes.
class SceneManager {
public:
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::string GetActiveSceneName();
    static int sceneCountInBuildSettings();
};

}  // namespace vorn
