/*
 * Gathers, as lines of text, what is wrong with the designer data under content/. ValidateAll
 * checks the vehicle, sound and stunt files, then goes through each mode's level list: a layout is
 * first judged by its steps, and only one without problems is built as a scene and judged by its
 * objects and racing line. The layouts and lists are kept for the later comparisons between
 * levels, with the level selection and with the prices. The checks append to one shared list and
 * mostly carry on after a problem, so one run can report many. A running engine is needed, because
 * levels are loaded as scenes and errors are picked out of its log.
 */
#include "game/scenes/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/storage/Files.h"
#include "engine/objects/GameObject.h"
#include "game/gameplay/AIBrakeZone.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/BoostPad.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/StuntRules.h"
#include "game/scenes/Content.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelLayoutReader.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/LevelMedals.h"
#include "game/scenes/RoadCoverage.h"
#include "game/scenes/PlayerSelectionScene.h"
#include "game/scenes/SceneSounds.h"
#include "game/scenes/VehicleHandling.h"

namespace vorn {

namespace {

// What the autopilot and any good driver reach on a straight with nitro, m/s; a gap must be
// cleared at a little less than that.
constexpr float kJumpSpeed = 42;
constexpr float kMinLane = 3;  // free road beside a hurdle, units

int Count(const LevelLayout& l, LayoutStepKind k) {
    return static_cast<int>(
        std::count_if(l.steps.begin(), l.steps.end(), [k](const LayoutStep& s) { return s.kind == k; }));
}

// The order of the vehicles in the file matters: the first is the free one, and each later one
// must be locked and dearer than its predecessor. The list positions also tie a vehicle's shop
// data to its handling.
void CheckVehicles(std::vector<std::string>& problems) {
    auto json = Content::ReadJson("vehicles.json");
    if (!json) {
        problems.push_back("vehicles.json cannot be read");
        return;
    }
    // The reader reports bad fields to the log and not to the problem list. The log's length is
    // noted first, so that only errors written during this read are copied over.
    std::size_t before = Engine::Current().log.lines().size();
    auto props = VehiclesFromContent(*json);
    const auto& lines = Engine::Current().log.lines();
    for (std::size_t i = before; i < lines.size(); ++i)
        if (lines[i].level == LogLevel::Error) problems.push_back(lines[i].text);
    auto handling = VehicleHandling::FromContent(*json, problems);
    if (props.size() != 6 || handling.size() != 6) problems.push_back("vehicles.json must hold six complete vehicles");
    // Nothing below can be compared without a vehicle, and the next check reads the first one.
    if (props.empty()) return;
    if (props[0].isLocked || props[0].unlockCoins != 0)
        problems.push_back("vehicles.json: the first vehicle must be open and free");
    for (std::size_t i = 1; i < props.size(); ++i) {
        if (!props[i].isLocked || props[i].unlockType != UnlockType::withCoins)
            problems.push_back("vehicles.json: vehicle " + std::to_string(i) + " must be locked and bought with coins");
        // An equal price is a problem too: each must be strictly higher than the one before.
        if (props[i].unlockCoins <= props[i - 1].unlockCoins)
            problems.push_back("vehicles.json: vehicle " + std::to_string(i) + " must cost more than the one before");
    }
    // The showroom's speed label reads the first stat plus 100 km/h: it must be the top speed.
    for (std::size_t i = 0; i < handling.size() && i < props.size(); ++i)
        if (std::abs(static_cast<float>(props[i].playerHealth + 100) - handling[i].design.maxspeed) > 0.5f)
            problems.push_back("vehicles.json: vehicle " + std::to_string(i) + " shows " +
                               std::to_string(props[i].playerHealth + 100) + " km/h but its handling \"maxspeed\" is " +
                               std::to_string(static_cast<int>(handling[i].design.maxspeed)));
    // Visits each pair once. The handling values are compared exactly, so a difference in any one
    // of mass, top speed, torque or steering angle is enough to tell two vehicles apart.
    for (std::size_t i = 0; i < handling.size(); ++i)
        for (std::size_t j = i + 1; j < handling.size(); ++j) {
            const auto &a = handling[i], &b = handling[j];
            if (a.design.mass == b.design.mass && a.design.maxspeed == b.design.maxspeed &&
                a.engineTorque == b.engineTorque && a.steerAngle == b.steerAngle)
                problems.push_back("vehicles.json: vehicles " + std::to_string(i) + " and " + std::to_string(j) +
                                   " handle alike");
            // Only with lists of equal length does an index of the handling list surely exist in
            // the other one and mean the same vehicle.
            if (props.size() == handling.size() && props[i].playerHealth == props[j].playerHealth &&
                props[i].playerDamage == props[j].playerDamage && props[i].playerRange == props[j].playerRange)
                problems.push_back("vehicles.json: vehicles " + std::to_string(i) + " and " + std::to_string(j) +
                                   " have the same stats");
        }
}

// The sound list names files that exist, and the mix file gives every value it sets in 0..1 to a
// group there is (ApplyMix reports what it cannot use; here it is applied to a scratch mix).
// Where the road passes over itself (a spiral's turns, its way in under its way out), a car on
// the lower road must fit under the upper one: the first place it does not is reported.
void Headroom(const RacingLine& line, const std::string& f, std::vector<std::string>& problems) {
    constexpr float kHeadroom = 4;  // a car's height, the road's thickness and a margin
    constexpr float kApart = 20;  // along the line: closer points are the same stretch of road
    const auto& pts = line.points;
    // Distance travelled from the start of the line to each point. Points at 0, 10 and 25 units
    // apart in turn give 0, 10 and 35.
    std::vector<float> along(pts.size(), 0);
    for (std::size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + glm::distance(pts[i - 1].position, pts[i].position);
    // In the air there is no road to pass under, and a loop crosses over itself by design, so
    // neither kind takes part.
    auto flown = [&](std::size_t i) {
        return pts[i].kind == RacingLineKind::Air || pts[i].kind == RacingLineKind::Loop;
    };
    float total = along.empty() ? 0 : along.back();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (flown(i)) continue;
        for (std::size_t j = i + 1; j < pts.size(); ++j) {
            if (flown(j) || along[j] - along[i] < kApart) continue;
            // On a closed line the start and the end are neighbours. With a length of 500, points
            // at 5 and 495 are 490 apart along the line but only 10 across the seam, so they count
            // as the same stretch.
            if (line.closed && total - (along[j] - along[i]) < kApart) continue;  // round the seam
            glm::vec3 d = pts[j].position - pts[i].position;
            // Half of both widths: two roads 10 and 12 wide overlap seen from above when their
            // centres are less than 11 apart. Comparing squares saves the root.
            float reach = (pts[i].width + pts[j].width) * 0.5f;
            // A pair is a problem only when the roads overlap from above and their heights differ
            // by less than the headroom. A difference of exactly 4 units passes.
            if (d.x * d.x + d.z * d.z >= reach * reach || std::abs(d.y) >= kHeadroom) continue;
            std::ostringstream at;
            at.precision(1);
            at << std::fixed << "(" << pts[i].position.x << ", " << pts[i].position.y << ", " << pts[i].position.z
               << ")";
            // The height is below 4 here, so three characters of its text are one digit, the point
            // and one decimal: 2.78 reads as 2.7.
            problems.push_back(f + ": the road passes " + std::to_string(std::abs(d.y)).substr(0, 3) +
                               " units over itself at " + at.str() + ", less than a car needs");
            // One report per level is enough; neighbouring points of the same crossing would
            // repeat it many times.
            return;
        }
    }
}

// An unreadable list doesn't end the check: the mix is still looked at, as it doesn't depend on
// the list.
void CheckSounds(std::vector<std::string>& problems) {
    auto list = Content::ReadJson("sounds/sounds.json");
    if (!list || !list->is_object()) {
        problems.push_back("sounds/sounds.json cannot be read");
    } else {
        for (const auto& [name, entry] : list->items()) {
            if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
                problems.push_back("sounds/sounds.json: " + name + " has no path");
                continue;
            }
            if (!PathExists(JoinPath(Content::Folder(), entry["path"].get<std::string>())))
                problems.push_back("sounds/sounds.json: the file of " + name + " is missing");
        }
    }
    std::size_t before = Engine::Current().log.lines().size();
    // A separate Audio takes the mix, so that validating doesn't change the volumes of the running
    // engine. Errors logged meanwhile become problems, as with the vehicles.
    Audio scratch(Engine::Current().time);
    SceneSounds::ApplyMix(scratch);
    const auto& lines = Engine::Current().log.lines();
    for (std::size_t i = before; i < lines.size(); ++i)
        if (lines[i].level == LogLevel::Error) problems.push_back(lines[i].text);
}

}  // namespace

// Judges a layout by its list of steps alone, with no scene loaded. It first counts what every
// level needs, then walks the steps in order, and last applies the rules of the mode. ValidateAll
// builds the level only if this and the reading before it found nothing, so CheckBuiltLevel can
// rely on these rules.
void ContentValidator::CheckLayout(int mode, const LevelLayout& l, std::vector<std::string>& problems) {
    const std::string& f = l.file;
    auto need = [&](LayoutStepKind k, int atLeast, const char* what) {
        if (Count(l, k) < atLeast) problems.push_back(f + " needs " + what);
    };
    need(LayoutStepKind::CheckPoint, 1, "a checkpoint");
    need(LayoutStepKind::Nitro, 1, "a nitro pickup");
    need(LayoutStepKind::Hurdle, 1, "a hurdle");
    if (Count(l, LayoutStepKind::Finish) != 1) problems.push_back(f + " needs exactly one finish");
    // Props.
    if (l.flyers.empty()) problems.push_back(f + " needs a plane or birds");
    need(LayoutStepKind::TriggerAnimation, 1, "a trigger animation");
    need(LayoutStepKind::RandomProps, 1, "random props");
    need(LayoutStepKind::Light, 1, "a light");

    // The spawn stands on the first piece, which is straight.
    if (l.steps.empty() || l.steps.front().kind != LayoutStepKind::Straight ||
        l.steps.front().length < l.spawnForward + 3)
        problems.push_back(f + " must start with a straight longer than its spawnForward plus 3");

    // Walk from the spawn: road pieces connect by construction; the finish must come after the
    // spawn and every gap must be cleared from what leads into it.
    bool spiral = false, finished = false;
    // Counts finished pairs of spiral marks as well as spiral steps, so either way of making one
    // meets the rule for GT.
    int spirals = 0;
    // Carried from step to step because a gap's reach depends on the road before it. Steps that
    // aren't road, such as pickups and hurdles, leave it alone, so a nitro between a ramp and its
    // gap doesn't flatten the take-off.
    float lastAngle = 0;  // slope of the road leading into the next piece, degrees
    for (std::size_t i = 0; i < l.steps.size(); ++i) {
        const LayoutStep& s = l.steps[i];
        std::string where = f + ": step " + std::to_string(i) + " (" + s.type + ")";
        // Only a run-out of straights may follow the finish. Other steps are reported and skipped,
        // so a second finish or a late spiral mark doesn't affect the state below.
        if (finished && s.kind != LayoutStepKind::Straight) {
            problems.push_back(where + " comes after the finish");
            continue;
        }
        switch (s.kind) {
            case LayoutStepKind::Straight: lastAngle = 0; break;
            case LayoutStepKind::Twist: lastAngle = 0; break;
            // A rise of 10 over a length of 40 gives about 14 degrees; a ramp going down gives a
            // negative angle.
            case LayoutStepKind::Ramp: lastAngle = glm::degrees(std::atan2(s.rise, s.length)); break;
            case LayoutStepKind::Curve:
                // The inner edge of a bend lies half the road's width inside its radius, and 2
                // units more must remain: a road 10 wide needs a radius of at least 7.
                if (s.radius < l.width * 0.5f + 2) problems.push_back(where + " is tighter than the road is wide");
                lastAngle = 0;
                break;
            case LayoutStepKind::Loop:
                // With 42 m/s the left side is 1764. A radius of 20 gives about 1570 on the right
                // and passes, while 23 gives about 1805 and is reported.
                if (kJumpSpeed * kJumpSpeed < 8 * 9.81f * s.radius)
                    problems.push_back(where + " needs more speed than a car has");
                // Near the bottom the way out crosses the way in: only a sideways shift clears it.
                if (std::abs(s.shift) < 2 * l.width)
                    problems.push_back(where + " runs its way out into its way in: shift it sideways by at least " +
                                       std::to_string(static_cast<int>(2 * l.width)) + " (twice the road's width)");
                lastAngle = 0;
                break;
            case LayoutStepKind::HalfPipe:
                // Length divided by the angle in radians is the radius of the bend: 30 units
                // through 90 degrees is about 19. A nearly straight pipe is left out first, which
                // also avoids dividing by zero.
                if (std::abs(s.angle) > 1e-3f && s.length / glm::radians(std::abs(s.angle)) < l.width * 0.5f + 2)
                    problems.push_back(where + " bends tighter than the road is wide");
                lastAngle = 0;
                break;
            case LayoutStepKind::Spiral:
                if (s.radius < l.width * 0.5f + 2) problems.push_back(where + " is tighter than the road is wide");
                // This step is a whole spiral by itself, so it may not stand between a pair of
                // spiral marks.
                if (spiral) problems.push_back(where + " lies inside another spiral");
                ++spirals;
                lastAngle = 0;
                break;
            case LayoutStepKind::Beam:
                if (s.width > l.width) problems.push_back(where + " is wider than the road");
                lastAngle = 0;
                break;
            case LayoutStepKind::Platform:
                // The line stays on the platform, with room for a car, at either end of its travel.
                if (s.travel > l.width - 4)
                    problems.push_back(where + " slides the road out from under the racing line (travel " +
                                       std::to_string(static_cast<int>(s.travel)) + " of at most " +
                                       std::to_string(static_cast<int>(l.width - 4)) + ")");
                lastAngle = 0;
                break;
            case LayoutStepKind::Jump: {
                // The first failure decides the message, since the later figures mean little for a
                // flight that never lands. The speed limit is 85 % of 42, that is 35.7 m/s or
                // about 128 km/h.
                LevelLoader::JumpFlight plan = LevelLoader::PlanJump(s);
                if (!plan.lands)
                    problems.push_back(where + " never comes down onto its landing: raise its rise or its drop");
                else if (plan.speed > kJumpSpeed * 0.85f)
                    problems.push_back(where + " needs " + std::to_string(static_cast<int>(plan.speed * 3.6f)) +
                                       " km/h at the lip, more than a car has");
                else if (plan.landingSlope > 45)
                    problems.push_back(where + " lands too steeply (" +
                                       std::to_string(static_cast<int>(plan.landingSlope)) +
                                       " degrees): lengthen its gap or lower its rise");
                // The landing leads downwards, so a gap right after it is left at a falling angle.
                lastAngle = -plan.landingSlope;
                break;
            }
            case LayoutStepKind::Swing: {
                float half = l.width * 0.5f, reach = LevelLoader::SwingReach(s);
                // Measures the free road on the left and on the right of the swing; one lane that
                // is wide enough will do. On a road 12 wide with the swing in the middle and a
                // reach of 2, both sides keep 4 units, which is more than the 3 needed.
                if (std::max(s.offset - reach + half, half - s.offset - reach) < kMinLane)
                    problems.push_back(where + " sweeps the whole road: no free lane past it");
                break;
            }
            case LayoutStepKind::Gap: {
                // Reckoned at 35.7 m/s, a reserve below what a good driver reaches, with the slope
                // before the gap and the drop behind it.
                float reach = LevelLoader::JumpReach(kJumpSpeed * 0.85f, lastAngle, s.drop);
                // The flight must go 2 units past the far edge: a gap of 30 needs a reach of at
                // least 32.
                if (reach < s.length + 2)
                    problems.push_back(where + " cannot be cleared: a car flies " +
                                       std::to_string(static_cast<int>(reach)) + " of its " +
                                       std::to_string(static_cast<int>(s.length)) + " units");
                // Looks at the very next step, whatever its kind. A pickup or light listed between
                // the gap and its landing makes this fail, so such steps belong after the landing.
                const LayoutStep* next = i + 1 < l.steps.size() ? &l.steps[i + 1] : nullptr;
                bool landing = next && next->length >= 25 &&
                    (next->kind == LayoutStepKind::Straight || (next->kind == LayoutStepKind::Ramp && next->rise <= 0));
                if (!landing)
                    problems.push_back(where + " must land on a straight or a downhill ramp of at least 25 units");
                break;
            }
            case LayoutStepKind::SpiralEnter:
                // The flag is set again after the report, so one forgotten exit doesn't set off
                // further reports at the exit that follows.
                if (spiral) problems.push_back(where + " enters a spiral twice");
                spiral = true;
                break;
            case LayoutStepKind::SpiralExit:
                if (!spiral) problems.push_back(where + " leaves a spiral it never entered");
                spiral = false;
                ++spirals;
                break;
            case LayoutStepKind::Finish: finished = true; break;
            case LayoutStepKind::Hurdle: {
                float half = l.width * 0.5f;
                // The left and right ends of everything the hurdle covers, its movement included.
                // With offset 2, movement 4 and size 2 it covers -1 to 5; on a road 12 wide that
                // leaves 5 units on the left and 1 on the right, which passes.
                float lo = s.offset - s.moveDistance * 0.5f - s.size.x * 0.5f;
                float hi = s.offset + s.moveDistance * 0.5f + s.size.x * 0.5f;
                if (std::max(lo + half, half - hi) < kMinLane)
                    problems.push_back(where + " leaves no free lane past it");
                break;
            }
            default: break;
        }
    }
    // Can only be known after the last step, as the exit may come anywhere before the end.
    if (spiral) problems.push_back(f + " enters a spiral it never leaves");

    // The mode's signature.
    auto gaps = [&](float atLeast) {
        // Counts gap steps of at least the given length. Jump steps aren't counted, so they can't
        // stand in for the gaps the modes ask for.
        return std::count_if(l.steps.begin(), l.steps.end(),
                             [&](const LayoutStep& s) { return s.kind == LayoutStepKind::Gap && s.length >= atLeast; });
    };
    switch (mode) {
        case 0:
            if (spirals < 1) problems.push_back(f + " (GT) needs a spiral between \"SpiralEnter\" and \"SpiralExit\"");
            if (gaps(5) < 1) problems.push_back(f + " (GT) needs a ramp jump");
            break;
        case 1: {
            // Rise and length must be met by the same ramp; two shorter ramps in a row don't add
            // up.
            bool megaRamp = std::any_of(l.steps.begin(), l.steps.end(), [](const LayoutStep& s) {
                return s.kind == LayoutStepKind::Ramp && s.rise >= 10 && s.length >= 40;
            });
            if (!megaRamp)
                problems.push_back(f + " (mega ramp) needs a long steep ramp (rise 10 or more over 40 or more)");
            if (gaps(25) < 1) problems.push_back(f + " (mega ramp) needs a big jump (a gap of 25 or more)");
            break;
        }
        case 2: {
            bool moving = std::any_of(l.steps.begin(), l.steps.end(), [](const LayoutStep& s) {
                return s.kind == LayoutStepKind::Hurdle && s.moveDistance > 0;
            });
            if (l.width > 9) problems.push_back(f + " (impossible) must be narrow (width 9 or less)");
            if (gaps(5) < 2) problems.push_back(f + " (impossible) needs gaps");
            if (!moving) problems.push_back(f + " (impossible) needs a moving hurdle");
            break;
        }
        case 3: {
            if (!l.closed) problems.push_back(f + " (race) must be a closed circuit");
            if (Count(l, LayoutStepKind::Waypoint) < 4) problems.push_back(f + " (race) needs at least four waypoints");
            if (Count(l, LayoutStepKind::BrakeZone) < 1)
                problems.push_back(f + " (race) needs brake zones before its turns");
            if (Count(l, LayoutStepKind::CameraZone) < 1) problems.push_back(f + " (race) needs a camera-angle zone");
            int spawns = Count(l, LayoutStepKind::OpponentSpawn);
            if (spawns < 1 || spawns > 5) problems.push_back(f + " (race) needs one to five opponent spawn points");
            // Each sharp turn has a brake zone right before it.
            for (std::size_t i = 1; i < l.steps.size(); ++i) {
                // Turns of 60 degrees and more, either way, count as sharp.
                const LayoutStep& s = l.steps[i];
                if (s.kind != LayoutStepKind::Curve || std::abs(s.angle) < 60) continue;
                bool braked = false;
                // Goes backwards from the turn. Straights and steps that aren't road may lie
                // between, but any other piece of road ends the search: in brake zone, straight,
                // curve the zone counts, while in brake zone, ramp, curve it doesn't.
                for (std::size_t k = i; k-- > 0;) {
                    const LayoutStep& p = l.steps[k];
                    if (p.kind == LayoutStepKind::BrakeZone) {
                        braked = true;
                        break;
                    }
                    if (LevelLayoutReader::IsRoad(p.kind) && p.kind != LayoutStepKind::Straight) break;
                }
                if (!braked)
                    problems.push_back(f + ": step " + std::to_string(i) +
                                       " (curve) is sharp and has no brake zone before it");
            }
            break;
        }
        default: break;
    }
}

// Judges the level as built, through the objects and the racing line in the current scene. It
// finds them by tag and type, so it must run while this level is the one loaded. Most of it needs
// the line, so without a usable one it stops there.
void ContentValidator::CheckBuiltLevel(int mode, const LevelLayout& l, std::vector<std::string>& problems) {
    const std::string& f = l.file;
    for (const char* tag : {"CheckPoint", "Nitro", "Finish", "DeadZone", "Hurdle"})
        if (!GameObject::FindWithTag(tag)) problems.push_back(f + " has nothing tagged \"" + std::string(tag) + "\"");
    // Only GT levels must have a spiral, so only they must show its marks.
    if (mode == 0)
        for (const char* tag : {"SpiralEnter", "SpiralExit"})
            if (!GameObject::FindWithTag(tag))
                problems.push_back(f + " has nothing tagged \"" + std::string(tag) + "\"");
    auto* line = FindObjectOfType<RacingLine>();
    // Two points are the least that make a stretch of road; the checks below also read the first
    // and the last point.
    if (!line || line->points.size() < 2) {
        problems.push_back(f + " laid no racing line");
        return;
    }
    // Reachable: the spawn sits on the line's start and the finish on the line.
    glm::vec3 spawn = LevelLoader::SpawnPosition(l);
    // The spawn may stand beside the line by its lane, plus 2 units because it's measured to a
    // point and not to the line between points. A lane of -3 allows 5 units.
    if (glm::distance(line->points[static_cast<std::size_t>(line->Nearest(spawn))].position, spawn) >
        2 + std::abs(l.lane))
        problems.push_back(f + ": the spawn is off the road");
    // A missing finish has already been reported by its tag above. One that exists may be off the
    // nearest point by at most the road's width.
    if (GameObject* finish = GameObject::FindWithTag("Finish")) {
        glm::vec3 at = finish->transform().position();
        if (glm::distance(line->points[static_cast<std::size_t>(line->Nearest(at))].position, at) > l.width)
            problems.push_back(f + ": the finish is off the road");
    }
    // Every point of the line has the dead-zone floor under it.
    // The floor is the lowest of them (swinging heads carry dead-zone skins too).
    GameObject* dead = nullptr;
    for (GameObject* d : GameObject::FindGameObjectsWithTag("DeadZone"))
        if (!dead || d->transform().position().y < dead->transform().position().y) dead = d;
    // A level with no dead zone was reported above and has no floor to measure against.
    if (dead) {
        float floor = dead->transform().position().y;
        // The road must stay more than 2 units above the floor: with the floor at -40, a point at
        // -38 is reported and one at -37.5 isn't. The first such point ends the search.
        for (const auto& p : line->points)
            if (p.position.y <= floor + 2) {
                problems.push_back(f + ": the road dips into the dead zone");
                break;
            }
    }
    // Drivable and visible all the way: colliders and the drawn road under every metre of the line.
    RoadCoverage::Check(*line, line->gameObject(), f, problems);
    Headroom(*line, f, problems);
    // A boost pad must not push a car faster than the jump ahead of it is taken.
    for (BoostPad* pad : FindObjectsOfType<BoostPad>()) {
        // Follows the line from the point nearest the pad, for about 150 units, to the first place
        // where the next point is in the air. The speed limit on the last point before it is the
        // speed the jump is meant for.
        int at = line->Nearest(pad->transform().position());
        float along = 0;
        for (int i = at; i + 1 < static_cast<int>(line->points.size()) && along < 150; ++i) {
            const auto& p = line->points[static_cast<std::size_t>(i)];
            const auto& q = line->points[static_cast<std::size_t>(i + 1)];
            along += glm::distance(p.position, q.position);
            if (q.kind != RacingLineKind::Air) continue;
            // A pad may exceed that speed by up to 15: with a jump at 100, a pad of 115 passes and
            // one of 120 is reported. A limit of zero or less gives nothing to compare with.
            if (p.speedLimit > 0 && pad->speed > p.speedLimit + 15)
                problems.push_back(f + ": " + pad->gameObject().name + " pushes cars to " +
                                   std::to_string(static_cast<int>(pad->speed)) + " km/h before a jump taken at " +
                                   std::to_string(static_cast<int>(p.speedLimit)));
            // Only the first jump after the pad counts, whether it was reported or not.
            break;
        }
    }
    // The ends needn't be the same point; up to 1.5 units between them still counts as closed.
    if (l.closed && glm::distance(line->points.front().position, line->points.back().position) > 1.5f)
        problems.push_back(f + ": the circuit does not close (its end is " +
                           std::to_string(glm::distance(line->points.front().position, line->points.back().position)) +
                           " units from its start)");
    // The steps were counted in CheckLayout; this makes sure the loader really turned them into a
    // route and a brake zone.
    if (mode == 3) {
        auto* route = FindObjectOfType<AIWaypointsContainer>();
        if (!route || route->waypoints.size() < 4) problems.push_back(f + " has no waypoint route for the opponents");
        if (!FindObjectOfType<AIBrakeZone>()) problems.push_back(f + " has no brake zone");
    }
}

// ---- Variety ----------------------------------------------------------------------------------

namespace {

// Binned to `step`, as text: 16.5 at a step of 8 is "16".
std::string Bin(float value, float step) {
    // Rounds to the nearest multiple, with halves away from zero, so 12 at a step of 8 becomes
    // "16". The step is used as a whole number in the result and must be one.
    return std::to_string(static_cast<int>(std::lround(value / step)) * static_cast<int>(step));
}

}  // namespace

// Describes a level as a list of words, one for each step that shapes the drive, for Likeness to
// compare. Sizes are rounded to bins, so that small changes to a copied level still give the same
// words. Changing a bin or a word changes which levels count as alike.
std::vector<std::string> ContentValidator::ElementSequence(const LevelLayout& l) {
    std::vector<std::string> out;
    for (const LayoutStep& s : l.steps) {
        std::string e;
        switch (s.kind) {
            case LayoutStepKind::Ramp:
                e = s.rise >= 0 ? "ramp up " : "ramp down ";
                // A rise of 9 gives "ramp up 8" and one of 10 gives "ramp up 12", since 2.5 steps
                // round up.
                e += Bin(std::abs(s.rise), 4);
                break;
            case LayoutStepKind::Curve:
                // A curve of a full turn or more gets the same words as a spiral step, so writing
                // one as the other doesn't make a level look different. An angle of -720 with a
                // rise of 5 gives "spiral L2 up", just as -2 turns do.
                if (std::abs(s.angle) >= 360) {
                    e = s.angle > 0 ? "spiral R" : "spiral L";
                    e += std::to_string(static_cast<int>(std::lround(std::abs(s.angle) / 360)));
                    e += s.rise >= 0 ? " up" : " down";
                } else {
                    // With angle -95, radius 40, bank 12 and rise 3 the result is "curve L90 r45
                    // b10 up". Rises under 2 units are left out as too small to notice.
                    e = s.angle > 0 ? "curve R" : "curve L";
                    e += Bin(std::abs(s.angle), 30);
                    e += " r";
                    e += Bin(s.radius, 15);
                    e += " b";
                    e += Bin(std::abs(s.bank), 10);
                    if (std::abs(s.rise) >= 2) e += s.rise > 0 ? " up" : " down";
                }
                break;
            case LayoutStepKind::Twist:
                e = s.roll > 0 ? "twist R" : "twist L";
                e += Bin(std::abs(s.roll), 15);
                break;
            case LayoutStepKind::Loop:
                e = "loop r";
                e += Bin(s.radius, 2);
                break;
            case LayoutStepKind::Gap:
                e = "gap ";
                e += Bin(s.length, 8);
                e += " drop ";
                e += Bin(s.drop, 6);
                break;
            case LayoutStepKind::Hurdle: e = s.moveDistance > 0 ? "hurdle moving" : "hurdle"; break;
            case LayoutStepKind::HalfPipe:
                e = "halfpipe";
                // A straight half pipe has no direction to name and stays plain.
                if (s.angle != 0) {
                    e += s.angle > 0 ? " R" : " L";
                    e += Bin(std::abs(s.angle), 30);
                }
                break;
            case LayoutStepKind::Jump:
                e = "jump ";
                e += Bin(s.length, 8);
                e += " drop ";
                e += Bin(s.drop, 6);
                break;
            case LayoutStepKind::Beam: e = "beam"; break;
            case LayoutStepKind::Platform: e = "platform"; break;
            case LayoutStepKind::Spiral:
                e = s.turns > 0 ? "spiral R" : "spiral L";
                e += std::to_string(static_cast<int>(std::lround(std::abs(s.turns))));
                e += s.rise >= 0 ? " up" : " down";
                break;
            case LayoutStepKind::Boost: e = "boost"; break;
            case LayoutStepKind::Swing: e = s.deadly ? "swing deadly" : "swing"; break;
            // Straights, pickups, lights and other steps without a case add no word; this
            // continues the loop over the steps and skips the push below. Two levels that differ
            // only in such steps therefore count as identical.
            default: continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// The share of the longer sequence that needs no edit, from 0 to 1. "loop r10, beam, boost"
// against "loop r10, boost" takes one removal out of three words, which gives about 0.67. The
// order of the two levels doesn't matter.
float ContentValidator::Likeness(const LevelLayout& a, const LevelLayout& b) {
    auto x = ElementSequence(a), y = ElementSequence(b);
    std::size_t longer = std::max(x.size(), y.size());
    // Two levels without any such element count as fully alike; this also avoids dividing by zero.
    if (longer == 0) return 1;
    // Levenshtein distance, one row at a time.
    std::vector<std::size_t> row(y.size() + 1), next(y.size() + 1);
    // Turning nothing into the first j words takes j insertions.
    for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        // Turning the first i words into nothing takes i removals.
        next[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j)
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
        // After the swap the finished row is in row, which is where the next pass and the return
        // value read it.
        std::swap(row, next);
    }
    return 1 - static_cast<float>(row[y.size()]) / static_cast<float>(longer);
}

// Compares each pair once and never a level with itself. The caller passes the levels of one mode,
// so likeness between modes isn't looked at.
void ContentValidator::CheckVariety(const std::vector<LevelLayout>& layouts, std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < layouts.size(); ++i)
        for (std::size_t k = i + 1; k < layouts.size(); ++k) {
            float alike = Likeness(layouts[i], layouts[k]);
            // A likeness exactly at the limit is still allowed.
            if (alike <= kMaxLikeness) continue;
            std::string p = layouts[i].file;
            p += " and ";
            p += layouts[k].file;
            p += " are near-copies: ";
            p += std::to_string(static_cast<int>(std::lround(alike * 100)));
            p += " % of their element sequence alike (at most ";
            p += std::to_string(static_cast<int>(std::lround(kMaxLikeness * 100)));
            p += " % allowed)";
            problems.push_back(std::move(p));
        }
}

// Takes the type names from the reader itself, so a newly added step type is reported until some
// level uses it.
void ContentValidator::CheckEveryKindUsed(const std::vector<LevelLayout>& layouts, std::vector<std::string>& problems) {
    for (const std::string& type : LevelLayoutReader::TypeNames()) {
        LayoutStepKind kind{};
        LevelLayoutReader::KindOf(type, kind);
        bool used =
            std::any_of(layouts.begin(), layouts.end(), [&](const LevelLayout& l) { return Count(l, kind) > 0; });
        if (!used) problems.push_back("levels: no shipped level uses a \"" + type + "\" step");
    }
}

// The order matters in places: the level lists are read first, because the selection and price
// checks at the end compare against them. Loading the built levels replaces the current scene, so
// this isn't something to call in the middle of a game.
std::vector<std::string> ContentValidator::ValidateAll() {
    std::vector<std::string> problems;
    CheckVehicles(problems);
    CheckSounds(problems);
    if (auto stunts = Content::ReadJson(StuntRules::kFile))
        StuntRules::FromJson(*stunts, problems);
    else
        problems.push_back(std::string(StuntRules::kFile) + " cannot be read");

    // Level lists and layouts.
    std::map<int, std::vector<LevelEntry>> lists;
    // Layouts of all modes that could be read, even those with problems, for the check that every
    // step type is used.
    std::vector<LevelLayout> shipped;
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
        lists[mode] = LevelCatalogue::Entries(mode, problems);
        int index = 0;
        std::vector<LevelLayout> layouts;
        for (const LevelEntry& e : lists[mode]) {
            // Collected per level, so that a problem in one level doesn't keep the next from being
            // built.
            std::vector<std::string> own;
            auto layout = LevelCatalogue::Layout(mode, e, own);
            if (layout) {
                layouts.push_back(*layout);
                CheckLayout(mode, *layout, own);
                // Building is kept for layouts without problems, as faults in the steps would only
                // come back as confusing follow-up errors.
                if (own.empty()) {
                    // Noted before the build, so that errors logged while building and checking
                    // are reported under this level's file.
                    std::size_t before = Engine::Current().log.lines().size();
                    Engine::Current().scenes.LoadBuilt(
                        "Validate" + std::to_string(mode) + "_" + std::to_string(index),
                        [&] { LevelLoader::Build(*layout, LevelCatalogue::RootName(index)); });
                    // Runs right after the load, before the next level takes the scene's place.
                    CheckBuiltLevel(mode, *layout, own);
                    const auto& lines = Engine::Current().log.lines();
                    for (std::size_t i = before; i < lines.size(); ++i)
                        if (lines[i].level == LogLevel::Error) own.push_back(layout->file + ": " + lines[i].text);
                }
            }
            problems.insert(problems.end(), own.begin(), own.end());
            // Counts entries that failed to load too, so that the number in the scene and root
            // names stays the position in the list.
            ++index;
        }
        // The race circuits share one plan and differ in size and bends; every other mode's
        // layouts must each be a design of their own.
        if (mode != 3) CheckVariety(layouts, problems);
        shipped.insert(shipped.end(), layouts.begin(), layouts.end());
        // Every level has its medal times, in order and within its limit.
        LevelMedals::Read(mode, lists[mode], problems);
    }

    CheckEveryKindUsed(shipped, problems);

    // Level selection: counts, skies and special levels against the lists.
    auto selection = Content::ReadJson("level_selection.json");
    // The rest depends on this file, so the selection and price checks are all skipped without it.
    if (!selection || !selection->is_object()) {
        problems.push_back("level_selection.json cannot be read");
        return problems;
    }
    // One key per mode, in the order of the mode numbers. The loops below index it up to kModes,
    // so a new mode needs its key here.
    const char* keys[] = {"gt", "mega", "impossible", "multi"};
    const auto counts = selection->value("playableLevels", nlohmann::json::object());
    // With no array the value is -1, which is reported once below and then switches off the
    // comparison for each mode.
    int specials = selection->contains("specialLevels") && (*selection)["specialLevels"].is_array()
        ? static_cast<int>((*selection)["specialLevels"].size())
        : -1;
    if (specials < 0) problems.push_back("level_selection.json needs a \"specialLevels\" array");
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
        // Special levels are those marked so in the list; the rest are the normal ones that
        // playableLevels must match.
        int normal = static_cast<int>(
            std::count_if(lists[mode].begin(), lists[mode].end(), [](const LevelEntry& e) { return !e.special; }));
        int special = static_cast<int>(lists[mode].size()) - normal;
        // The presence and type tests come first because reading a missing key of a constant
        // object isn't allowed. A missing, fractional or different number gives the same message.
        if (!counts.contains(keys[mode]) || !counts[keys[mode]].is_number_integer() ||
            counts[keys[mode]].get<int>() != normal)
            problems.push_back(std::string("level_selection.json: playableLevels \"") + keys[mode] + "\" must be " +
                               std::to_string(normal) + ", the normal levels of " + LevelCatalogue::ListFile(mode));
        if (specials >= 0 && special != specials)
            problems.push_back(LevelCatalogue::ListFile(mode) + " must end with " + std::to_string(specials) +
                               " special levels, one per entry of level_selection.json's specialLevels");
    }
    // Every sky opens in every mode by winning its levels: the counter goes no higher than one past
    // the mode's normal levels.
    const auto skyList = selection->value("skies", nlohmann::json::array());
    for (std::size_t k = 0; skyList.is_array() && k < skyList.size(); ++k) {
        const auto& sky = skyList[k];
        if (!sky.is_object()) continue;
        for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
            // A sky may have its own value for a mode; otherwise the shared one applies. A sky
            // with neither is passed over here, and the check of the four skies at the end reports
            // the missing shared value.
            const char* key = sky.contains(keys[mode]) ? keys[mode] : "levelToUnlock";
            if (!sky.contains(key) || !sky[key].is_number_integer()) continue;
            int normal = static_cast<int>(
                std::count_if(lists[mode].begin(), lists[mode].end(), [](const LevelEntry& e) { return !e.special; }));
            int need = sky[key].get<int>();
            // With 10 normal levels the counter ends at 11, so 11 is the highest value that still
            // opens and 12 would never be reached.
            if (need < 1 || need > normal + 1)
                problems.push_back("level_selection.json: sky " + std::to_string(k + 1) + " opens at " +
                                   std::to_string(need) + " in mode \"" + keys[mode] + "\", which its " +
                                   std::to_string(normal) + " levels never reach; give it a \"" + keys[mode] +
                                   "\" value from 1 to " + std::to_string(normal + 1));
        }
    }
    // Above zero also means the array was found, so it can be read without another test.
    if (specials > 0)
        for (const auto& s : (*selection)["specialLevels"])
            if (!s.is_object() || !s.contains("unlockCoins") || !s["unlockCoins"].is_number_integer() ||
                s["unlockCoins"].get<int>() <= 0)
                problems.push_back("level_selection.json: every special level needs a positive \"unlockCoins\"");
    // Economy: the second vehicle after about three won levels, every vehicle after most of the game.
    auto json = Content::ReadJson("vehicles.json");
    auto vehicles = json ? VehiclesFromContent(*json) : std::vector<PlayerProperties>{};
    // The price rules need a second vehicle and the rewards of three GT levels; smaller lists are
    // left to the checks above.
    if (vehicles.size() >= 2 && lists[0].size() >= 3) {
        int two = lists[0][0].props.winReward + lists[0][1].props.winReward;
        int three = two + lists[0][2].props.winReward;
        int price = vehicles[1].unlockCoins;
        // More than two wins but at most a quarter above three. Rewards of 500, 600 and 700 make
        // 1100 and 1800, so the price may be 1101 to 2250.
        if (price <= two || price > three + three / 4)
            problems.push_back("economy: the second vehicle (" + std::to_string(price) +
                               ") must take about three won GT levels (" + std::to_string(three) + ")");
        // Sums the win rewards of every listed level in all modes, special levels included,
        // against the price of all vehicles together.
        long long total = 0, prices = 0;
        for (auto& [mode, list] : lists)
            for (const LevelEntry& e : list) total += e.props.winReward;
        for (const auto& v : vehicles) prices += v.unlockCoins;
        // The vehicles must cost from 70 to 100 % of the rewards: if the levels pay 100000, the
        // prices must add up to between 70000 and 100000. Changing a reward in any mode can
        // therefore break this rule.
        if (prices < total * 7 / 10 || prices > total)
            problems.push_back("economy: all vehicles (" + std::to_string(prices) +
                               ") must cost most of what the levels pay (" + std::to_string(total) + ")");
    }
    // The shared unlock value of each sky, in list order. These must match exactly, whatever
    // values a sky sets for single modes.
    const int kSkyLevels[] = {1, 4, 7, 10};
    auto skies = selection->value("skies", nlohmann::json::array());
    if (!skies.is_array() || skies.size() != 4) {
        problems.push_back("level_selection.json needs four skies");
    } else {
        // The presence and type tests stand before the read, so a malformed sky is reported and
        // doesn't throw.
        for (std::size_t i = 0; i < 4; ++i)
            if (!skies[i].is_object() || !skies[i].contains("levelToUnlock") ||
                !skies[i]["levelToUnlock"].is_number_integer() ||
                skies[i]["levelToUnlock"].get<long long>() != kSkyLevels[i])
                problems.push_back("level_selection.json: sky " + std::to_string(i) + " must open at level " +
                                   std::to_string(kSkyLevels[i]));
    }
    return problems;
}

}  // namespace vorn
