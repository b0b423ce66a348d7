#!/usr/bin/env python3
"""Writes the track layouts and level lists of content/levels/ from the designs below.

Each mode's levels rise in difficulty with d = 0 .. 9 (race: 0 .. 5): longer gaps, tighter and
steeper bends, more and moving hurdles, narrower road. Run it again after changing a design; the
validator (vorn_validate_content) and the content tests check the result.

    tools/make_levels.py [content-dir]
"""
import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


class Track:
    def __init__(self, name, width=10):
        self.name = name
        self.width = width
        self.steps = []
        self.flyers = []
        self.closed = False
        self.spawn_forward = 5
        self.lane = 0

    def add(self, type_, **kw):
        step = {"type": type_}
        step.update({k: (round(v, 2) if isinstance(v, float) else v) for k, v in kw.items()})
        self.steps.append(step)
        return self

    def straight(self, length):
        return self.add("straight", length=length)

    def json(self):
        out = {"name": self.name, "width": self.width, "start": [0, 0, 0], "heading": 0, "spawnForward": self.spawn_forward}
        if self.closed:
            out["closed"] = True
        if self.lane:
            out["lane"] = self.lane
        out["steps"] = self.steps
        if self.flyers:
            out["flyers"] = self.flyers
        return out


def props(t, d):
    t.add("light", offset=t.width / 2 + 2, intensity=1.2)
    t.add("randomProps", offset=-(t.width / 2 + 6), count=3)
    t.add("triggerAnimation", offset=t.width / 2 + 4)


def jump(t, d, rise, gap, landing=50):
    """A kicker ramp and its gap, landing at the kicker's foot height on a long straight."""
    t.add("ramp", length=rise * 5, rise=rise)
    t.add("gap", length=gap, drop=rise)
    t.straight(landing)


# Emitters of the track elements (docs/content.md); each lays one element at the cursor.

def jump_element(t, gap, rise, ramp=None, drop=0, landing=30, after=40):
    """Take-off ramp, gap and a landing ramp the loader slopes to meet the flight, then road."""
    t.add("jump", length=gap, rise=rise, ramp=ramp if ramp is not None else rise * 5, drop=drop, landing=landing)
    t.straight(after)


def halfpipe(t, length, radius=6, sides="both", angle=0):
    """A road whose sides curve up into walls; with an angle, a bend with its wall(s)."""
    kw = {"length": length, "radius": radius, "sides": sides}
    if angle:
        kw["angle"] = angle
    t.add("halfpipe", **kw)


def boost(t, speed=150, offset=0, length=8):
    """A pad on the road from the cursor on that pushes cars up to `speed` km/h."""
    t.add("boost", speed=speed, offset=offset, length=length)


def platform(t, length, travel, seconds=6, phase=0):
    """A stretch of road sliding `travel` units across the way and back every `seconds`."""
    t.add("platform", length=length, travel=travel, seconds=seconds, phase=phase)


def swing(t, offset, length=6, angle=40, seconds=3, deadly=False, phase=0):
    """An arm over the road swinging its head across part of it (leave a free lane of 3)."""
    t.add("swing", offset=offset, length=length, angle=angle, seconds=seconds, phase=phase, deadly=deadly)


def beam(t, length, width=4):
    """A thin road with no curbs over the drop."""
    t.add("beam", length=length, width=width)


def spiral(t, radius, turns, rise, bank=0):
    """A full turn or more climbing (or, with a negative rise, dropping), with its spiral zones."""
    t.add("spiral", radius=radius, turns=turns, rise=rise, bank=bank)


def gt(d):
    t = Track("GT %02d" % (d + 1))
    t.flyers.append({"type": "plane", "height": 70, "radius": 180})
    t.straight(45)
    t.add("nitro")
    t.straight(35)
    t.add("checkpoint")
    t.add("triggerAnimation")
    t.add("cameraZone")
    jump(t, d, 3 + 0.3 * d, 10 + 1.5 * d)
    t.add("checkpoint")
    t.add("curve", radius=55 - 2 * d, angle=90, bank=10)
    t.straight(30)
    t.add("hurdle", offset=3, size=[2, 1.5, 1])
    t.straight(30)
    t.add("spiralEnter")
    t.add("curve", radius=32 - d, angle=-360 if d % 2 else 360, rise=10 + d, bank=8)
    t.add("spiralExit")
    t.straight(30)
    t.add("checkpoint")
    props(t, d)
    if d >= 2:
        t.straight(20)
        t.add("nitro", offset=-2)
        jump(t, d, 4, 12 + d)
    if d >= 4:
        t.add("curve", radius=45 - d, angle=-90, bank=12)
        t.straight(25)
        t.add("hurdle", offset=-3, size=[2, 1.5, 1])
        t.straight(25)
    if d >= 6:
        t.add("twist", length=60, roll=15 + 2 * d)
        t.add("checkpoint")
        t.straight(20)
    if d >= 8:
        t.add("curve", radius=40, angle=120, rise=6, bank=10)
        jump(t, d, 4, 16)
    t.straight(30)
    t.add("finish")
    t.straight(40)
    return t


def mega(d):
    t = Track("MEGA %02d" % (d + 1), width=12)
    t.flyers.append({"type": "birds", "height": 40, "radius": 120})
    t.straight(40)
    t.add("nitro")
    t.straight(20)
    t.add("checkpoint")
    # The mega ramp: a long steep climb, a flat top, a kicker and a long flight onto a landing
    # slope that runs out on the flat.
    top = 12 + 2 * d
    t.add("ramp", length=60 + 3 * d, rise=top)
    t.straight(40)
    t.add("checkpoint")
    t.add("hurdle", offset=-4, size=[2, 2, 1])
    t.straight(30)
    t.add("cameraZone")
    t.add("ramp", length=20, rise=3)
    t.add("gap", length=26 + 2.5 * d, drop=6)
    t.add("ramp", length=40 + 2 * d, rise=-(top - 3))
    t.straight(60)
    t.add("checkpoint")
    props(t, d)
    t.add("curve", radius=60, angle=90 if d % 2 == 0 else -90, bank=10)
    t.straight(30)
    if d >= 3:
        t.add("ramp", length=50, rise=10 + d)
        t.straight(35)
        t.add("ramp", length=20, rise=3)
        t.add("gap", length=25 + 2 * d, drop=5)
        t.add("ramp", length=40, rise=-(10 + d - 2))
        t.straight(50)
        t.add("checkpoint")
    if d >= 6:
        t.add("nitro")
        t.add("ramp", length=40, rise=12)
        t.straight(35)
        t.add("ramp", length=20, rise=3)
        t.add("gap", length=28 + d, drop=5)
        t.add("ramp", length=40, rise=-10)
        t.straight(60)
    t.add("hurdle", offset=4, size=[2, 2, 1])
    t.straight(30)
    t.add("finish")
    t.straight(40)
    return t


def impossible(d):
    w = max(6.5, 9 - 0.3 * d)
    t = Track("IMPOSSIBLE %02d" % (d + 1), width=round(w, 1))
    t.flyers.append({"type": "plane", "height": 90, "radius": 220})
    t.straight(40)
    t.add("checkpoint")
    t.add("nitro")
    t.straight(30)
    t.add("ramp", length=12, rise=2)
    t.add("gap", length=8 + d, drop=2)
    t.straight(40)
    t.add("hurdle", offset=w / 2 - 1.5, size=[1.6, 1.5, 1], moveDistance=1.5, moveSeconds=2)
    t.straight(30)
    t.add("checkpoint")
    t.add("curve", radius=40 - d, angle=90, bank=6)
    t.straight(30)
    props(t, d)
    t.add("hurdle", offset=-(w / 2 - 1.5), size=[1.6, 1.5, 1], moveDistance=1.5, moveSeconds=1.5 + 0.1 * d)
    t.straight(30)
    t.add("ramp", length=15, rise=3)
    t.add("gap", length=10 + d, drop=3)
    t.straight(40)
    t.add("checkpoint")
    if d >= 3:
        t.add("curve", radius=38 - d, angle=-120, rise=4, bank=6)
        t.straight(25)
        t.add("hurdle", offset=w / 2 - 1.5, size=[1.6, 1.5, 1], moveDistance=1.5, moveSeconds=1.2)
        t.straight(30)
    if d >= 5:
        t.add("twist", length=50, roll=-(10 + 2 * d))
        t.straight(20)
        t.add("checkpoint")
        t.add("ramp", length=12, rise=2)
        t.add("gap", length=10 + d, drop=-1)
        t.straight(40)
    if d >= 7:
        t.add("curve", radius=35, angle=90, bank=6)
        t.straight(20)
        t.add("hurdle", offset=-(w / 2 - 1.5), size=[1.6, 1.5, 1], moveDistance=1.5, moveSeconds=1.0)
        t.straight(30)
    t.straight(20)
    t.add("finish")
    t.straight(30)
    return t


RACE_LANE = 4.5  # the opponents' lanes, either side of the middle the player starts in


def race(d):
    """A circuit of four sides and four right-hand bends, each side with its own hills, jumps and
    S-bends; opposite sides are laid to the same length (and the same S-bends, which undo each
    other's sideways step), so the lap closes where it began."""
    t = Track("RACE %02d" % (d + 1), width=18)
    t.closed = True
    # The opponents' route runs down the left lane; each opponent keeps its own lane from it
    # (OpponentCars::kLanes): left or right of the middle. The middle is the player's, and the
    # hurdle stands at the right edge, clear of every lane.
    t.flyers.append({"type": "birds" if d % 2 == 0 else "plane", "height": 35 + 2 * d, "radius": 150 + 10 * d})
    radius = 46 - d
    # Banked bends where the bend is wide enough for the bank's twist over a short part.
    bank = 0
    wp = -RACE_LANE
    bend_speed = round(0.8 * 3.6 * (9.81 * radius * (0.9 + 0.3 * (bank > 0))) ** 0.5)

    def straight(length):
        # Waypoints at most 30 apart down a straight.
        n = max(1, int(math.ceil(length / 30)))
        for _ in range(n):
            t.straight(round(length / n, 2))
            t.add("waypoint", offset=wp)

    def hill(h, top):
        t.add("ramp", length=30, rise=h)
        t.add("waypoint", offset=wp)
        straight(top)
        t.add("ramp", length=30, rise=-h)
        t.add("waypoint", offset=wp)

    def kicker(h, gap):
        # A run-up, a kicker into a short flight over a gap, and a long straight to land on at the
        # kicker's foot height. No waypoint on the run-up or the kicker: an opponent put back on
        # the route there would start the jump from too slow to clear it.
        t.straight(40)
        t.add("ramp", length=round(5 * h, 2), rise=h)
        t.add("gap", length=gap, drop=h)
        t.straight(45)
        t.add("waypoint", offset=wp)

    def chicane(angle):
        for a in (angle, -angle, -angle, angle):
            t.add("curve", radius=60, angle=a)
            t.add("waypoint", offset=wp)

    def turn():
        # Six parts with a waypoint after each, so that the opponents' route keeps to the bend.
        for _ in range(6):
            t.add("curve", radius=radius, angle=15, bank=bank) if bank else t.add("curve", radius=radius, angle=15)
            t.add("waypoint", offset=wp)

    def approach(extra=0):
        t.straight(round(30 + extra, 2))
        t.add("waypoint", offset=wp)
        t.add("brakeZone", length=30, targetSpeed=bend_speed)

    # What each side holds, by difficulty: hills from the second level, more jumps, S-bends.
    jump_h = round(2.5 + 0.1 * d, 2)
    jump_gap = round(8 + 0.5 * d, 2)
    hill_h = round(3 + 0.15 * d, 2)
    sides = [[], [], [], []]
    # The start side stays clear at first, so that the field spreads out before its first jump.
    sides[2].append(("jump",))
    if d >= 1:
        sides[1].append(("hill",))
    if d % 3 == 2 or d >= 9:
        sides[0].append(("chicane",))
        sides[2].append(("chicane",))
    if d >= 3:
        sides[3].append(("jump",))
    if d >= 5:
        sides[3].append(("hill",))
    if d >= 7:
        sides[1].append(("jump",))
    if d >= 11:
        sides[0].append(("jump",))
    if d >= 13:
        sides[2].append(("hill",))

    def feature_length(f):
        return {"jump": 40 + 5 * jump_h + jump_gap + 45, "hill": 60 + 20, "chicane": 4 * 60 * math.sin(math.radians(12)) * 0}[f[0]]

    # Horizontal run of a chicane: four arcs; along the side it covers the chord lengths.
    def chicane_run(angle):
        r = 60
        a = math.radians(angle)
        # Heading goes 0 -> a -> 0 -> -a -> 0: the forward run of each arc.
        return r * (math.sin(a) * 2 + math.sin(a) * 2)

    base = [170 + 10 * d, 90 + 6 * d]

    def run(side):
        total = 30 + 30  # the first straight (grid or exit) and the approach
        for f in side:
            total += chicane_run(12) if f[0] == "chicane" else feature_length(f) + 20
        return total

    lengths = []
    for i in range(2):
        lengths.append(max(base[i], run(sides[i]), run(sides[i + 2])))

    def lay(i, first):
        side = sides[i]
        want = lengths[i % 2]
        used = run(side)
        spare = want - used
        if first:
            # The grid on the first straight, ahead of the finish line, which closes the lap at the
            # track's start: the player in the middle at 20, two opponents ahead in their lanes (6
            # and 10 units on) and one in the left lane 22 behind.
            t.spawn_forward = 20
            t.straight(30)
            for off, back in [(RACE_LANE, 4), (-RACE_LANE, 0), (-RACE_LANE, 22)]:
                t.add("opponentSpawn", offset=off, back=back)
            t.add("checkpoint")
            t.add("nitro", offset=2)
            t.add("cameraZone")
        else:
            straight(30)
            t.add("checkpoint")
        pad = spare / (len(side) + 1)
        tail = 0
        if pad < 1:
            # Too little to lay between the pieces: the approach to the bend takes it.
            pad, tail = 0, spare
        for f in side:
            if pad > 0.01:
                straight(round(pad, 2))
            if f[0] == "jump":
                kicker(jump_h, jump_gap)
                t.straight(20)
            elif f[0] == "hill":
                hill(hill_h, 20)
                t.straight(20)
            else:
                chicane(12)
                continue
            t.add("waypoint", offset=wp)
        if pad > 0.01:
            straight(round(pad, 2))
        approach(tail)
        turn()

    lay(0, True)
    lay(1, False)
    props(t, d)
    t.add("hurdle", offset=7.5, size=[1.5, 1.5, 1])
    lay(2, False)
    lay(3, False)
    t.add("finish")
    t.lap = 2 * (lengths[0] + lengths[1]) + 4 * math.pi / 2 * radius
    return t


MODES = [("gt", gt, 10), ("mega", mega, 10), ("impossible", impossible, 10), ("race", race, 15)]
# One special level per mode, bought in level selection: the hardest design once more, a notch up.
SPECIAL_D = {"gt": 10, "mega": 10, "impossible": 10, "race": 15}
BASE = {"gt": (300, 60), "mega": (350, 70), "impossible": (400, 80), "race": (250, 25)}


def level_entry(folder, d, file, special=False, track=None):
    base, step = BASE[folder]
    e = {"layout": file, "winReward": base + step * d, "loseReward": 25 + 5 * d,
         "survivalChances": max(1, 4 - d // 3)}
    if folder == "race":
        # Fifteen races: the chances fall more slowly, and the loss pays a little less.
        e["loseReward"] = 25 + 2 * d
        e["survivalChances"] = max(2, 4 - d // 5)
    timed = (folder == "mega" and d % 2 == 1) or (folder == "impossible" and d >= 4) or folder == "race" or special
    if timed:
        limit = {"gt": 120, "mega": 80, "impossible": 90, "race": 100}[folder] + 8 * d
        if folder == "race" and track is not None:
            # A lap at a pace that rises with the level, and room for a revive or two.
            limit = int(round(track.lap / (12 + 0.3 * d) + 30))
        e.update({"isTimeBased": True, "timeInSeconds": limit, "timeReward": 100 + 10 * d, "failOnTimeUp": True})
    e["levelInstruction"] = {"gt": "Jump, climb the spiral and reach the finish",
                             "mega": "Take the mega ramp at full speed",
                             "impossible": "Stay on the narrow track and dodge the hurdles",
                             "race": "Beat every opponent to the finish"}[folder]
    if special:
        e["special"] = True
    return e


def main():
    for folder, design, count in MODES:
        entries = []
        for d in range(count):
            file = "%02d.json" % (d + 1)
            t = design(d)
            write(os.path.join(ROOT, "levels", folder, file), t.json())
            entries.append(level_entry(folder, d, file, track=t))
        sd = SPECIAL_D[folder]
        file = "special_01.json"
        t = design(sd)
        t.name = t.name.split(" ")[0] + " SPECIAL 1"
        write(os.path.join(ROOT, "levels", folder, file), t.json())
        entries.append(level_entry(folder, sd, file, special=True, track=t))
        write(os.path.join(ROOT, "levels", folder, "levels.json"), {"levels": entries})


if __name__ == "__main__":
    main()
