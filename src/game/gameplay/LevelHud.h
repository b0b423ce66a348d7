#pragma once
// The driving half of a level's head-up display, beside what the controller keeps itself (level,
// coins, the countdown clock): the time driven on levels without a limit, the speed, the chances
// left, the progress along the track (a bar and the checkpoints passed of all), and in the race the
// player's position ("2nd of 4") with the gaps to the cars just ahead and behind.
//
// Progress is measured along the level's racing line, which the level loader lays from start to
// finish: each car's place on it is searched only a little way ahead of where it was, so a circuit
// whose finish meets its start, or a road that passes over itself, cannot make it jump. The gaps
// are times: how long ago the car ahead passed the point where the player is now, and how long ago
// the player passed the point where the car behind is now (scaled time, as the cars drive).
//
// Every reference may be missing (no racing line: no progress; no opponents: no position); the
// texts it would fill are then hidden. Objects are found again while they are not there yet: the
// level and the opponents arrive after the scene starts.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

class RacingLine;
class Vorn_GameController;

// One car's way along a racing line: where it is, the farthest it has come, and when it first
// reached each point.
class TrackProgress {
public:
    // Distances along the line from its first point, one per point; the line's own order.
    static std::vector<float> Measure(const RacingLine& line);

    // Puts the car at the nearest point of the whole line (its start, or after a move it cannot
    // have driven).
    void Place(const RacingLine& line, const std::vector<float>& along, const glm::vec3& at, double now);
    // Follows the car from where it was; the farthest point only ever grows.
    void Follow(const RacingLine& line, const std::vector<float>& along, const glm::vec3& at, double now);
    // Marks the whole line as driven (the car crossed the finish).
    void Finish(const std::vector<float>& along, double now);

    bool placed() const { return !reached_.empty(); }
    int farthest() const { return farthest_; }
    float distance() const { return distance_; }  // the farthest distance along the line reached
    // When the car first reached point `index` (scaled time); negative when it has not.
    double ReachedAt(int index) const;

private:
    void Reach(int index, float distance, double now);

    int index_ = 0;  // the point it is nearest now
    int farthest_ = 0;  // the farthest point reached
    float distance_ = 0;
    bool advanced_ = false;  // has left the point it started at
    std::vector<double> reached_;
};

class LevelHud final : public Behaviour {
public:
    static constexpr int kSearchAhead = 12;  // points (about 60 units) looked at beyond the last place
    static constexpr float kLostDistance = 25;  // farther than this from its place: searched anew

    // Designer-set; each may be missing.
    Ref<Vorn_GameController> controller;
    Ref<Text> elapsedTime;  // "MM : SS" driven, on levels without a time limit
    Ref<Text> speedText;  // km/h, whole
    Ref<Text> chancesLeft;  // automatic revives still to come
    Ref<Image> progressFill;  // 0..1 along the track
    Ref<Text> checkpointsText;  // "2 / 3"
    Ref<GameObject> progressGroup;  // the bar and its captions, hidden without a racing line
    Ref<GameObject> raceGroup;  // position and gaps, shown only with opponents
    Ref<Text> positionText;  // "2nd of 4"
    Ref<Text> gapAheadText;  // "AHEAD 1.4 s"
    Ref<Text> gapBehindText;  // "BEHIND 0.8 s"

    void Update() override;

    // "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", "21st".
    static std::string Ordinal(int n);
    // Seconds with one decimal: "1.4 s".
    static std::string Seconds(double s);
    // "MM : SS" of whole seconds.
    static std::string Clock(double seconds);

    // For tests and the state dump: the player's progress 0..1 (negative without a line), the
    // checkpoints passed and on the line, the race position (0 without opponents).
    float progress() const { return progress_; }
    int checkpointsPassed() const { return checkpointsPassed_; }
    int checkpointCount() const { return checkpointCount_; }
    int position() const { return position_; }
    int racers() const { return racers_; }

private:
    struct Racer {
        Ref<GameObject> car;
        TrackProgress progress;
    };
    void FindLine();
    void FindOpponents();
    void ShowProgress(double now);
    void ShowRace(double now);

    Ref<RacingLine> line_;
    std::vector<float> along_;
    std::vector<int> checkpoints_;  // indices of the line's checkpoint points
    Ref<GameObject> playerCar_;  // the car the player's progress belongs to
    TrackProgress player_;
    std::vector<Racer> opponents_;
    double nextSearch_ = 0;  // real time of the next look for what is missing
    float progress_ = -1;
    int checkpointsPassed_ = 0;
    int checkpointCount_ = 0;
    int position_ = 0;
    int racers_ = 0;
};

}  // namespace vorn
