// Sections: opening and closing; the simulation and what is kept of it; the playhead; showing a
// frame; the state.
#include "app/ReplayViewer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/App.h"
#include "app/ReplayRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/storage/Files.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/SaveData.h"
#include "game/core/Scenes.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/screens/Vorn_LevelSelection.h"

namespace vorn {

ReplayViewer::ReplayViewer(App& app) : app_(app) {}

ReplayViewer::~ReplayViewer() { Close(); }

// ---- opening and closing ----------------------------------------------------------------------

bool ReplayViewer::Fail(const std::string& why) {
    message_ = "Replay viewer: cannot show " + (name_.empty() ? std::string("the run") : name_) + ": " + why;
    app_.engine().log.Warning(message_);
    return false;
}

bool ReplayViewer::Open(const std::string& path) {
    name_ = path;
    std::string error;
    auto bytes = ReadFile(path, &error, ReplayFile::kMaxFileBytes);
    if (!bytes) return Fail("cannot read it: " + error);
    std::string problem;
    auto run = ReplayFile::Decode(*bytes, &problem);
    if (!run) return Fail("damaged: " + problem);
    return Open(*run, path);
}

bool ReplayViewer::Open(const ReplayRun& run, const std::string& name) {
    if (open_) Close();
    name_ = name;
    message_.clear();
    if (std::string why = ReplayRefusal(run); !why.empty()) return Fail(why);
    auto scene = Vorn_LevelSelection::ModeScene(run.mode);
    if (!scene) return Fail("no scene for mode " + std::to_string(run.mode));
    if (run.ticks.empty()) return Fail("it holds no frames");
    auto scratch = std::make_unique<ReplayScratchFolder>();
    if (scratch->path.empty()) return Fail("no folder to play it in");

    Engine& engine = app_.engine();
    run_ = run;
    vehicleName_ = ReplayRecorder::VehicleName(run.vehicle);
    outcome_ = ReplayRun{};
    scratch_ = std::move(scratch);
    ends_.clear();
    double at = 0;
    for (std::uint32_t t : run_.ticks) ends_.push_back(at += static_cast<double>(t) * run_.time.tick);
    frames_.clear();
    chase_ = nullptr;
    slots_.clear();
    slotOf_.clear();
    seen_.clear();
    seenSlot_.clear();
    listed_.clear();
    listedObjects_ = 0;
    listedAt_ = 0;
    simDone_ = false;
    shown_ = 0;
    playhead_ = 0;
    speed_ = 1;
    paused_ = false;
    camera_ = CameraMode::Chase;

    // Where the player goes back to: the screen they came from, level selection after a level.
    std::string from = engine.scenes.activeSceneName();
    auto fromScene = SceneFromName(from);
    bool level = from.empty() || (fromScene && *fromScene >= Scenes::MyGamePlay) || !engine.scenes.Entry(from);
    backTo_ = level ? std::string(SceneName(Scenes::MyLevelSelection)) : from;

    // No ad while the run is watched, nor on leaving it (until the next play of a level).
    MyAdsManager::heldForReplay = true;
    AnalyticsBridge::heldForReplay = true;
    if (MyAdsManager* ads = MyAdsManager::instance.get()) ads->HidePrimaryBanner();

    open_ = true;
    if (windowJoins) windowJoins(false);
    engine.input.ReleaseAll();
    // The player's records aside: the replay plays with a fresh record of its own, in its own folder.
    time_ = engine.time.Save();
    dataFolder_ = engine.dataFolder;
    gameManager_ = std::move(GameManager::instance);
    save_ = std::move(SaveData::instance);
    ChooseRunsLevel(run_);
    engine.dataFolder = scratch_->path;
    ReplayRecorder::playing = &run_;
    ReplayRecorder::outcome = &outcome_;
    feeder_ = std::make_unique<ReplayFeeder>(engine, run_);
    // The screen the player was on goes first, and with it the last bodies: the replay steps in a
    // world with no past, as --replay and the recording's own first play did.
    engine.scenes.CancelLoads();
    engine.scenes.LoadBuilt("ReplayViewerStage", [] {});
    FreshPhysics();

    if (!Begin()) {
        std::string why = message_;
        Close();
        message_ = why;
        return false;
    }
    engine.log.Info("Replay viewer: showing " + name_ + " (" + std::to_string(run_.ticks.size()) + " frames)");
    return true;
}

bool ReplayViewer::Begin() {
    Engine& engine = app_.engine();
    std::string scene(SceneName(*Vorn_LevelSelection::ModeScene(run_.mode)));
    auto findRecorder = [&] {
        auto* gc = FindObjectOfType<Vorn_GameController>();
        if (ReplayRecorder* r = gc ? gc->replay.get() : nullptr) recorder_ = r;
    };
    if (run_.began == ReplayRun::Began::BetweenFrames) {
        if (!engine.scenes.LoadNow(scene)) return Fail("the level's scene did not load");
        findRecorder();
    } else {
        // As in play: the scene is built by an asynchronous load and wakes inside the first
        // recorded frame, which starts from the readings recorded before it.
        auto op = engine.scenes.LoadSceneAsync(scene);
        for (int i = 0; i < 10 && op && !op->failed && op->stage < 2; ++i) app_.ExactFrame(0.0);
        if (!op || op->failed || op->stage < 2) return Fail("the level's scene did not load");
        engine.time.Restore(run_.time);
        engine.AddSystem(feeder_.get());
        feederJoined_ = true;
        feeder_->BetweenFrames();
        app_.ExactFrame(static_cast<double>(run_.ticks[0]) * run_.time.tick);
        findRecorder();
        Capture(0);
    }
    if (!recorder_ || !recorder_->started()) return Fail("the level did not start");
    if (!feederJoined_) {
        engine.AddSystem(feeder_.get());
        feederJoined_ = true;
    }
    SimulateTo(0);
    return true;
}

void ReplayViewer::Close() {
    if (!open_) return;
    Engine& engine = app_.engine();
    if (feederJoined_) engine.RemoveSystem(feeder_.get());
    feederJoined_ = false;
    // The replay's level goes while it is still a replay (its recorder writes nothing), then the
    // player's records come back before the screen they go back to is built.
    // Loads the replay asked for (a level's parts, the next screen) are left behind with it.
    engine.scenes.CancelLoads();
    engine.scenes.LoadBuilt("ReplayViewerExit", [] {});
    FreshPhysics();
    recorder_ = nullptr;
    ReplayRecorder::playing = nullptr;
    ReplayRecorder::outcome = nullptr;
    GameManager::instance = std::move(gameManager_);
    SaveData::instance = std::move(save_);
    engine.dataFolder = dataFolder_;
    AnalyticsBridge::heldForReplay = false;
    engine.time.Restore(time_);
    engine.input.ReleaseAll();
    feeder_.reset();
    scratch_.reset();
    chase_ = nullptr;
    open_ = false;
    app_.LetClockGo();
    if (windowJoins) windowJoins(true);
    if (!backTo_.empty() && engine.scenes.Entry(backTo_)) engine.scenes.LoadNow(backTo_);
    engine.log.Info("Replay viewer: closed, back to " + backTo_);
}

void ReplayViewer::FreshPhysics() {
    Engine& engine = app_.engine();
    if (!engine.RenewPhysics())
        engine.log.Warning("Replay viewer: bodies outlive their scenes; the replay steps in a used world");
}

// ---- the simulation and what is kept of it --------------------------------------------------

bool ReplayViewer::SimulateOne() {
    if (simDone_) return false;
    std::size_t i = frames_.size();
    if (i >= run_.ticks.size() || !recorder_ || recorder_->finished()) {
        simDone_ = true;
        // A recording that ends without a result was left; the replay ends there too.
        if (recorder_ && !recorder_->finished()) recorder_->Finish("quit");
        return false;
    }
    feeder_->frame = i;
    feeder_->BetweenFrames();
    app_.ExactFrame(static_cast<double>(run_.ticks[i]) * run_.time.tick);
    Capture(i);
    return true;
}

void ReplayViewer::SimulateTo(std::size_t frame) {
    while (frames_.size() <= frame && SimulateOne()) {}
}

void ReplayViewer::Capture(std::size_t frame) {
    if (frames_.size() > frame) return;
    Engine& engine = app_.engine();
    Shown s;
    if (recorder_) s.runTime = recorder_->sinceHandOver();
    auto* gc = recorder_ ? recorder_->controller.get() : nullptr;
    if (GameObject* car = gc ? gc->activeCar.get() : nullptr) {
        s.hasCar = true;
        s.carPosition = car->transform().position();
        s.carRotation = car->transform().rotation();
        if (auto* vc = car->GetComponent<VehicleController>()) s.speed = vc->speed();
    }
    // The chase view: the chase camera's rig follows the car from its first frame, its camera
    // switched off while the intro's cameras cut; where the rig has no car yet, the main camera.
    Camera* cam = nullptr;
    if (!chase_) chase_ = FindObjectOfType<ChaseCamera>();
    if (ChaseCamera* chase = chase_.get(); chase && chase->target() && chase->camera()) cam = chase->camera();
    if (!cam) cam = Camera::main();
    if (cam) {
        s.hasCamera = true;
        s.camera = {cam->transform().position(), cam->transform().rotation(), cam->fieldOfView};
    }
    frames_.push_back(s);

    // Every renderer's pose as the frame would draw it (between its physics steps), as changes.
    std::vector<PhysicsWorld::DrawnOffset> drawn;
    if (PhysicsWorld* physics = engine.physicsIfMade())
        physics->DrawnOffsets(static_cast<float>(engine.time.StepFraction()), drawn);
    const auto f = static_cast<std::uint32_t>(frame);
    // Looking every renderer up by type each frame would cost more than the rest of the frame: the
    // list is made again when objects came or went, and every kRelistEvery frames for a renderer
    // added to an object already there (its poses then start up to that many frames late).
    if (engine.world.ObjectCount() != listedObjects_ || frame >= listedAt_ + kRelistEvery || listed_.empty()) {
        listed_.clear();
        for (Renderer* r : engine.world.FindObjectsOfType<Renderer>(true)) listed_.emplace_back(r);
        listedObjects_ = engine.world.ObjectCount();
        listedAt_ = frame;
    }
    std::vector<Renderer*> list;
    list.reserve(listed_.size());
    for (const Ref<Renderer>& r : listed_)
        if (Renderer* live = r.get()) list.push_back(live);
    // Most frames draw the very renderers of the frame before, in the same order: their slots are
    // known without a look-up, and one whose pose stamp has not moved (and no body's in-between
    // pose carries) has not moved either.
    std::vector<std::size_t> slotsNow(list.size(), 0);
    for (std::size_t k = 0; k < list.size(); ++k) {
        Renderer* r = list[k];
        if (!r->isActiveAndEnabled()) continue;
        std::size_t index = 0;
        if (k < seen_.size() && seen_[k] == r && slots_[seenSlot_[k]].renderer.get() == r) {
            index = seenSlot_[k];
        } else {
            auto it = slotOf_.find(r);
            if (it == slotOf_.end() || slots_[it->second].renderer.get() != r) {
                slotOf_[r] = slots_.size();
                Slot slot;
                slot.renderer = r;
                slots_.push_back(std::move(slot));
                it = slotOf_.find(r);
            }
            index = it->second;
        }
        slotsNow[k] = index;
        Slot& slot = slots_[index];
        const Transform& t = r->transform();
        const glm::mat4& world = t.localToWorldMatrix();
        bool wasThere = !slot.present.empty() && slot.present.back() && (slot.lastSeen + 1 == f || slot.lastSeen == f);
        const PhysicsWorld::DrawnOffset* offset = drawn.empty() ? nullptr : PhysicsWorld::DrawnOffsetOf(t, drawn);
        if (wasThere && !offset && !slot.offsetLast && t.poseStamp() == slot.stamp) {
            slot.lastSeen = f;
            continue;
        }
        glm::mat4 m = offset ? offset->offset * world : world;
        if (!wasThere || slot.pose.back() != m) {
            slot.at.push_back(f);
            slot.pose.push_back(m);
            slot.present.push_back(true);
        }
        slot.stamp = t.poseStamp();
        slot.offsetLast = offset != nullptr;
        slot.lastSeen = f;
    }
    seen_ = std::move(list);
    seenSlot_ = std::move(slotsNow);
    // What was drawn last frame and is not now (gone, hidden) is not drawn from here on.
    for (Slot& slot : slots_)
        if (!slot.present.empty() && slot.present.back() && slot.lastSeen + 1 == f) {
            slot.at.push_back(f);
            slot.pose.push_back(slot.pose.back());
            slot.present.push_back(false);
        }
}

// ---- the playhead ------------------------------------------------------------------------------

std::size_t ReplayViewer::FrameAt(double seconds) const {
    // The last frame that has ended by then (the first, before it ends).
    auto it = std::upper_bound(ends_.begin(), ends_.end(), seconds + 1e-9);
    std::size_t n = static_cast<std::size_t>(it - ends_.begin());
    return n == 0 ? 0 : std::min(n - 1, ends_.size() - 1);
}

void ReplayViewer::Tick(double realSeconds) {
    if (!open_) return;
    if (!paused_) {
        playhead_ = std::min(playhead_ + speed_ * realSeconds, length());
        shown_ = FrameAt(playhead_);
    }
    SimulateTo(shown_);
    // The run can end before its recording does (a result reached): the playhead stops there.
    if (simDone_ && shown_ >= frames_.size() && !frames_.empty()) {
        shown_ = frames_.size() - 1;
        playhead_ = ends_[shown_];
    }
    if (!paused_ && (shown_ + 1 >= frameCount() || (simDone_ && shown_ + 1 >= frames_.size()))) paused_ = true;
    // A slice ahead, so that a seek soon finds the whole run there.
    for (int i = 0; i < kAheadPerTick && SimulateOne(); ++i) {}
    ShowFrame();
}

void ReplayViewer::Seek(double seconds) {
    if (!open_) return;
    playhead_ = std::clamp(seconds, 0.0, length());
    shown_ = FrameAt(playhead_);
    SimulateTo(shown_);
    if (shown_ >= frames_.size() && !frames_.empty()) {
        shown_ = frames_.size() - 1;
        playhead_ = ends_[shown_];
    }
}

void ReplayViewer::SetSpeed(double speed) {
    speed_ = std::isfinite(speed) ? std::clamp(speed, kMinSpeed, kMaxSpeed) : 1.0;
}

void ReplayViewer::Play() {
    if (shown_ + 1 >= frameCount() || (simDone_ && shown_ + 1 >= frames_.size())) Seek(0);
    paused_ = false;
}

void ReplayViewer::Step(int frames) {
    if (!open_) return;
    paused_ = true;
    auto target = static_cast<std::ptrdiff_t>(shown_) + frames;
    target = std::clamp<std::ptrdiff_t>(target, 0, static_cast<std::ptrdiff_t>(frameCount()) - 1);
    SimulateTo(static_cast<std::size_t>(target));
    shown_ = std::min(static_cast<std::size_t>(target), frames_.empty() ? 0 : frames_.size() - 1);
    playhead_ = ends_.empty() ? 0 : ends_[shown_];
}

void ReplayViewer::NextCamera() {
    camera_ = camera_ == CameraMode::Chase ? CameraMode::Orbit
        : camera_ == CameraMode::Orbit     ? CameraMode::Trackside
                                           : CameraMode::Chase;
}

void ReplayViewer::Orbit(float yawDegrees, float pitchDegrees, float zoom) {
    camera_ = CameraMode::Orbit;
    orbitYaw_ = std::fmod(orbitYaw_ + yawDegrees, 360.0f);
    orbitPitch_ = std::clamp(orbitPitch_ + pitchDegrees, -5.0f, 80.0f);
    orbitDistance_ = std::clamp(orbitDistance_ * zoom, 3.0f, 40.0f);
}

double ReplayViewer::runTime() const { return shown_ < frames_.size() ? frames_[shown_].runTime : 0; }
float ReplayViewer::carSpeed() const { return shown_ < frames_.size() ? frames_[shown_].speed : 0; }

std::optional<std::pair<glm::vec3, glm::quat>> ReplayViewer::carPose() const {
    if (shown_ >= frames_.size() || !frames_[shown_].hasCar) return std::nullopt;
    return std::make_pair(frames_[shown_].carPosition, frames_[shown_].carRotation);
}

// ---- showing a frame ---------------------------------------------------------------------------

bool ReplayViewer::ShownPose(const Renderer& renderer, glm::mat4& model) const {
    auto it = slotOf_.find(&renderer);
    if (it == slotOf_.end()) return false;  // came after the frames that have run
    const Slot& slot = slots_[it->second];
    if (slot.renderer.get() != &renderer) return false;
    auto at = std::upper_bound(slot.at.begin(), slot.at.end(), static_cast<std::uint32_t>(shown_));
    if (at == slot.at.begin()) return false;  // not there yet at the shown frame
    auto i = static_cast<std::size_t>(at - slot.at.begin()) - 1;
    if (!slot.present[i]) return false;
    model = slot.pose[i];
    return true;
}

std::optional<ReplayViewer::View> ReplayViewer::ShownView() const {
    if (shown_ >= frames_.size()) return std::nullopt;
    const Shown& s = frames_[shown_];
    auto look = [](glm::vec3 from, glm::vec3 at, float fov) {
        View v;
        v.position = from;
        glm::vec3 dir = at - from;
        if (glm::length(dir) < 1e-4f) dir = {0, 0, 1};
        // Left-handed, z forward: the rotation that turns +z towards the car, y up.
        v.rotation = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
        v.fieldOfView = fov;
        return v;
    };
    if (camera_ == CameraMode::Chase || !s.hasCar) {
        if (!s.hasCamera) return std::nullopt;
        return s.camera;
    }
    glm::vec3 car = s.carPosition + glm::vec3(0, 0.8f, 0);
    if (camera_ == CameraMode::Orbit) {
        float yaw = glm::radians(orbitYaw_), pitch = glm::radians(orbitPitch_);
        glm::vec3 back = s.carRotation * glm::vec3(0, 0, -1);
        float heading = std::atan2(back.x, back.z) + yaw;
        glm::vec3 offset(std::sin(heading) * std::cos(pitch), std::sin(pitch), std::cos(heading) * std::cos(pitch));
        return look(car + offset * orbitDistance_, car, 55);
    }
    // Trackside: a post every 60 m along the car's path, beside it; the nearest one that the car
    // has reached looks on as it passes, with a closer view the nearer it is.
    constexpr float kPostEvery = 60;
    glm::vec3 post = frames_.front().carPosition;
    glm::vec3 postSide(6, 3, 0);
    float travelled = 0;
    glm::vec3 last = frames_.front().carPosition;
    for (std::size_t i = 1; i <= shown_ && i < frames_.size(); ++i) {
        if (!frames_[i].hasCar) continue;
        travelled += glm::length(frames_[i].carPosition - last);
        last = frames_[i].carPosition;
        if (travelled >= kPostEvery) {
            travelled = 0;
            post = frames_[i].carPosition;
            glm::vec3 right = frames_[i].carRotation * glm::vec3(1, 0, 0);
            postSide =
                glm::normalize(glm::vec3(right.x, 0, right.z) + glm::vec3(1e-4f, 0, 0)) * 7.0f + glm::vec3(0, 3, 0);
        }
    }
    glm::vec3 eye = post + postSide;
    float distance = glm::length(car - eye);
    float fov = std::clamp(2.0f * glm::degrees(std::atan2(6.0f, std::max(distance, 1.0f))), 12.0f, 60.0f);
    return look(eye, car, fov);
}

void ReplayViewer::ShowFrame() {
    if (show) show();
}

// ---- the state -----------------------------------------------------------------------------

nlohmann::ordered_json ReplayViewer::State() const {
    nlohmann::ordered_json j;
    if (open_) {
        j["mode"] = "playing";
        j["file"] = name_;
        j["frame"] = shown_;
        j["frames"] = frameCount();
        j["simulated"] = simulated();
        j["time"] = std::round(playhead_ * 1000) / 1000;
        j["length"] = std::round(length() * 1000) / 1000;
        j["runTime"] = std::round(runTime() * 1000) / 1000;
        j["speed"] = speed_;
        j["paused"] = paused_;
        j["camera"] = camera_ == CameraMode::Chase ? "chase" : camera_ == CameraMode::Orbit ? "orbit" : "trackside";
        if (auto pose = carPose()) {
            j["car"] = {{"position", {pose->first.x, pose->first.y, pose->first.z}},
                        {"rotation", {pose->second.w, pose->second.x, pose->second.y, pose->second.z}},
                        {"speed", std::round(carSpeed() * 10) / 10}};
        }
        if (!outcome_.result.empty()) {
            j["result"] = outcome_.result;
            j["matchesRecording"] = outcome_.hash == run_.hash;
        }
    } else if (auto* gc = FindObjectOfType<Vorn_GameController>();
               gc && gc->replay && gc->replay->started() && !gc->replay->finished()) {
        j["mode"] = "recording";
        j["frame"] = gc->replay->frames();
        j["time"] = std::round(gc->replay->sinceHandOver() * 1000) / 1000;
    } else {
        j["mode"] = "off";
    }
    if (!message_.empty()) j["message"] = message_;
    return j;
}

}  // namespace vorn
