#pragma once
// The designer's description of one track, as read from content/levels/<mode>/<n>.json: a cursor
// walks the steps in order from `start`. Road steps lay a piece and move the cursor (straight,
// ramp, curve with rise and bank, twist, loop, gap, half-pipe, jump, beam, moving platform,
// spiral); marker steps place something at the cursor (checkpoint, nitro, hurdle, spiral
// triggers, finish, brake zone, camera zone, waypoint, opponent spawn, props, boost pad, swinging
// obstacle, a shortcut's fork and rejoin). The car starts `spawnForward` along the first piece. Lengths in units, angles in
// degrees; a heading of 0 drives along +z, positive turns go right, a positive offset is to the
// right of the centre line.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vorn {

enum class LayoutStepKind {
    // Road.
    Straight,
    Ramp,
    Curve,
    Twist,
    Loop,
    Gap,
    HalfPipe,
    Jump,
    Beam,
    Platform,
    Spiral,
    // Markers.
    CheckPoint,
    Nitro,
    Hurdle,
    SpiralEnter,
    SpiralExit,
    Finish,
    BrakeZone,
    CameraZone,
    Waypoint,
    OpponentSpawn,
    TriggerAnimation,
    RandomProps,
    Light,
    Boost,
    Swing,
    Fork,  // a shortcut leaves the road here...
    Rejoin,  // ...and comes back here, straight ahead of the fork
};

// The risky way a shortcut takes: a kicker over a gap, or a narrow beam.
enum class ShortcutPath { Jump, Beam };

// One step; only the fields of its kind mean anything.
struct LayoutStep {
    LayoutStepKind kind = LayoutStepKind::Straight;
    std::string type;  // as written
    float length = 0;  // straight, ramp, twist, gap; brake zone: the road before the cursor it covers
    float rise = 0;  // ramp, curve (negative falls)
    float radius = 0;  // curve, loop
    float angle = 0;  // curve
    float bank = 0;  // curve
    float roll = 0;  // twist
    float drop = 0;  // gap, loop
    float shift = 0;  // loop: sideways shift of the way out
    float offset = 0;  // markers: sideways from the centre line
    float back = 0;  // opponent spawn: behind the cursor
    float targetSpeed = 0;  // brake zone, km/h
    glm::vec3 size{0};  // hurdle
    float moveDistance = 0;  // hurdle: sideways travel, back and forth (0: standing)
    float moveSeconds = 0;  // hurdle: seconds per pass
    float intensity = 0;  // light
    int count = 0;  // random props
    int sides = 3;  // half-pipe walls: 1 left, 2 right, 3 both
    float ramp = 0;  // jump: the take-off ramp's length
    float landing = 30;  // jump: the landing ramp's length
    float width = 0;  // beam: its width; boost pad: its width (0: a default)
    float travel = 0;  // platform: sideways travel, end to end
    float seconds = 0;  // platform, swing: seconds per full back-and-forth
    float phase = 0;  // platform, swing: where in its cycle it starts, 0..1
    float turns = 0;  // spiral: full turns, negative to the left
    float speed = 0;  // boost pad: km/h it pushes a car up to
    bool deadly = false;  // swing: its head kills (a "DeadZone") instead of shoving
    // Fork: what lies on the shortcut; `rise` is its kicker's, `length` its gap or beam, `width` its
    // road or beam.
    ShortcutPath path = ShortcutPath::Jump;
};

// Planes and birds circling high over the track.
struct LayoutFlyer {
    bool birds = false;
    float height = 60;  // over the spawn
    float radius = 150;  // of the circle, around the track's middle
};

struct LevelLayout {
    std::string name;
    std::string file;  // relative to content/, for messages
    float width = 10;
    glm::vec3 start{0};
    float heading = 0;
    float spawnForward = 5;  // the car starts this far along the first piece, which must be straight
    float deadZoneDepth = 15;  // the dead-zone floor lies this far under the lowest road
    bool closed = false;  // a circuit: the road ends where it starts (race levels)
    float lane = 0;  // the racing line keeps this far right of the centre (left: negative)
    std::vector<LayoutStep> steps;
    std::vector<LayoutFlyer> flyers;
};

}  // namespace vorn
