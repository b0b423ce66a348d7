#!/usr/bin/env python3
"""Writes the track layouts and level lists of content/levels/ from the designs below.

Each mode's levels rise in difficulty with d = 0 .. 9 (race: 0 .. 5): longer gaps, tighter and
steeper bends, more and moving hurdles, narrower road. Run it again after changing a design; the
validator (vorn_validate_content) and the content tests check the result.

    tools/make_levels.py [content-dir]
"""
import json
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


def race(d):
    t = Track("RACE %02d" % (d + 1), width=14)
    t.closed = True
    # The route's waypoints run down the left lane, the outside of the right-hand bends; each
    # opponent keeps its own lane from them (OpponentCars::kLanes), so the field spreads over the
    # road. The racing line keeps to the middle.
    t.flyers.append({"type": "birds", "height": 35, "radius": 150})
    long_side = 160 + 20 * d
    short_side = 70 + 10 * d
    radius = 40 - 3 * d

    def side(length, first=False):
        n = max(2, int(length // 40))
        seg = length / n
        for i in range(n):
            t.straight(seg)
            t.add("waypoint", offset=-3.5)
            if first and i == 0:
                t.add("cameraZone")
            if i == n - 1:
                t.add("brakeZone", length=min(30, seg), targetSpeed=round(0.8 * 3.6 * (9.81 * radius * 0.9) ** 0.5))

    def turn():
        # Three parts with a waypoint after each, so that the opponents' route follows the bend.
        for _ in range(3):
            t.add("curve", radius=radius, angle=30)
            t.add("waypoint", offset=-3.5)

    # Start: the grid on the first straight, ahead of the finish line, which closes the lap at the
    # track's start. The player in the middle at 20; staggered slots in the opponents' lanes, two
    # ahead on either side (6 and 10 units on) and one on the left 12 behind: the player's way
    # ahead is free and nobody starts within reach of another car.
    t.spawn_forward = 20
    t.straight(30)
    for off, back in [(3.5, 4), (-3.5, 0), (-3.5, 22)]:
        t.add("opponentSpawn", offset=off, back=back)
    t.add("checkpoint")
    t.add("nitro", offset=2)
    side(long_side - 30, first=True)
    turn()
    side(short_side)
    t.add("checkpoint")
    turn()
    props(t, d)
    t.add("hurdle", offset=0, size=[1.5, 1.5, 1])
    side(long_side)
    turn()
    side(short_side)
    t.add("checkpoint")
    turn()
    t.add("finish")
    return t


MODES = [("gt", gt, 10), ("mega", mega, 10), ("impossible", impossible, 10), ("race", race, 6)]
# One special level per mode, bought in level selection: the hardest design once more, a notch up.
SPECIAL_D = {"gt": 10, "mega": 10, "impossible": 10, "race": 6}
BASE = {"gt": (300, 60), "mega": (350, 70), "impossible": (400, 80), "race": (600, 120)}


def level_entry(folder, d, file, special=False):
    base, step = BASE[folder]
    e = {"layout": file, "winReward": base + step * d, "loseReward": 25 + 5 * d,
         "survivalChances": max(1, 4 - d // 3)}
    timed = (folder == "mega" and d % 2 == 1) or (folder == "impossible" and d >= 4) or folder == "race" or special
    if timed:
        limit = {"gt": 120, "mega": 80, "impossible": 90, "race": 100}[folder] + 8 * d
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
            write(os.path.join(ROOT, "levels", folder, file), design(d).json())
            entries.append(level_entry(folder, d, file))
        sd = SPECIAL_D[folder]
        file = "special_01.json"
        t = design(sd)
        t.name = t.name.split(" ")[0] + " SPECIAL 1"
        write(os.path.join(ROOT, "levels", folder, file), t.json())
        entries.append(level_entry(folder, sd, file, special=True))
        write(os.path.join(ROOT, "levels", folder, "levels.json"), {"levels": entries})


if __name__ == "__main__":
    main()
