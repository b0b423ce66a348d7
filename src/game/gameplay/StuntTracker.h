#pragma once
// On the player's vehicle: feeds its StuntDetector each physics step with what the step before
// left (the body's pose and spin, its wheels' contacts, whether the body itself hit something or
// the run was stopped) and hands every judged stunt to the scene's StuntBoard.
//
// It reads at the step hook, before the vehicles and Bullet run: the pose, the wheels and the
// contact events there are all those of the previous step, so each stunt is made of stepped
// state only. Spin on an axis the body's constraints freeze is held by code, not physics, and does
// not count. While the car is dead, held (the intro, the finish) or the run is over (parked,
// waiting for a revive or the result) nothing takes off and a flight under way is lost; after such
// a stop the car must stand on its wheels again before a flight counts.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "game/gameplay/StuntDetector.h"

namespace vorn {

class Rigidbody;
class StuntBoard;
class VehicleController;
class VehicleManager;
class WheelCollider;

class StuntTracker final : public Behaviour {
public:
    Ref<StuntBoard> board;  // the scene's when empty; without one the stunts are only kept here

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;

    // The rules; the board's when there is one at start.
    void SetRules(const StuntRules& rules) { detector_ = StuntDetector(rules); }
    const StuntDetector& detector() const { return detector_; }
    // The last stunt judged and how many were.
    const std::optional<StuntFlight>& lastFlight() const { return last_; }
    int flights() const { return flights_; }
    // Air time of the stunts judged: the longest flight and all of them together, seconds.
    float longestAir() const { return longestAir_; }
    float totalAir() const { return totalAir_; }

private:
    StuntSample Sample();

    StuntDetector detector_;
    Ref<Rigidbody> body_;
    Ref<VehicleController> vehicle_;
    Ref<VehicleManager> manager_;
    // The car's wheels as last found, kept while nothing was added, removed or re-parented.
    std::vector<Ref<WheelCollider>> wheels_;
    std::uint64_t wheelsFoundAt_ = 0;
    bool wheelsFound_ = false;
    bool touched_ = false;  // a solid contact of the body since the last step hook
    bool hurdle_ = false;
    bool waitForGround_ = false;  // stopped since it last stood on its wheels
    glm::vec3 touchNormal_{0, 1, 0};
    std::optional<StuntFlight> last_;
    int flights_ = 0;
    float longestAir_ = 0;
    float totalAir_ = 0;
};

}  // namespace vorn
