#!/usr/bin/env python3
"""Writes the track layouts and level lists of content/levels/ from the designs below.

Every GT, mega-ramp and impossible level is a layout of its own (a loop lane, a spiral tower, a
jump chain, ...), made of the elements below; difficulty rises through a mode: more elements,
longer gaps, tighter bends, faster hurdles, a narrower road, a tighter time limit. The race levels
rise with d = 0 .. 5. Run it again after changing a design; the validator (vorn_validate_content)
and the content tests check the result, and tools/level_table writes the table of docs/content.md.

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
        return self.add("straight", length=length) if length > 0 else self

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


# ---- Elements -------------------------------------------------------------------------------
# Each appends one element of a layout to the track. The levels below are sequences of them,
# one layout each; the validator rejects two layouts of a mode that share most of their sequence.

def jump(t, rise, gap, drop=None, landing=60, kicker=None):
    """A kicker ramp and its gap onto a long straight; `drop` defaults to the kicker's height, so
    the road beyond lies level with the kicker's foot."""
    t.add("ramp", length=kicker or rise * 5, rise=rise)
    t.add("gap", length=gap, drop=rise if drop is None else drop)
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


def loop(t, radius=7, run=140, after=50):
    """A loop a player sees coming at the end of a long straight: a revive point, a run-in long
    enough to pick up the speed it asks (8 g radius of speed squared at its foot, and more), the
    loop with its way out passed beside its way in, and a straight out of it."""
    t.add("checkpoint")
    t.straight(run)
    t.add("loop", radius=radius, shift=2 * t.width + 2)
    t.straight(after)


def beam(t, length, width=4):
    """A thin road with no curbs over the drop."""
    t.add("beam", length=length, width=width)


def spiral_step(t, radius, turns, rise, bank=0):
    """A full turn or more climbing (or, with a negative rise, dropping), with its spiral zones."""
    t.add("spiral", radius=radius, turns=turns, rise=rise, bank=bank)


def opening(t, run=80, rise=3, gap=10, landing=60, camera=True):
    """The start: a straight with nitro on it, then the first jump, dead ahead of the spawn, so a
    player holding the throttle and nitro from the start flies it and lands on the road beyond."""
    t.straight(45)
    t.add("nitro")
    t.straight(run - 45)
    t.add("checkpoint")
    t.add("triggerAnimation")
    if camera:
        t.add("cameraZone")
    jump(t, rise, gap, landing=landing)
    t.add("checkpoint")


def bend(t, radius, angle, bank=10, rise=0, after=30):
    if rise:
        t.add("curve", radius=radius, angle=angle, rise=rise, bank=bank)
    else:
        t.add("curve", radius=radius, angle=angle, bank=bank)
    if after:
        t.straight(after)


def spiral(t, radius, angle, rise, bank=8, after=50):
    t.add("spiralEnter")
    t.add("curve", radius=radius, angle=angle, rise=rise, bank=bank)
    t.add("spiralExit")
    if after:
        t.straight(after)


def twist(t, length, roll, after=20):
    t.add("twist", length=length, roll=roll)
    if after:
        t.straight(after)


def hurdle(t, offset, before=30, after=30, move=0, seconds=2, size=(2, 1.5, 1)):
    t.straight(before)
    if move:
        t.add("hurdle", offset=offset, size=list(size), moveDistance=move, moveSeconds=seconds)
    else:
        t.add("hurdle", offset=offset, size=list(size))
    t.straight(after)


def crest(t, length, rise, top=15):
    """A hump: up, a short top, and down again."""
    t.add("ramp", length=length, rise=rise)
    t.straight(top)
    t.add("ramp", length=length, rise=-rise)
    t.straight(20)


def finish(t, run=30):
    t.straight(run)
    t.add("finish")
    t.straight(40)


# ---- GT: jumps and spirals on a 10-unit road ------------------------------------------------

def gt_track(n, width=10):
    t = Track("GT %02d" % n, width=width)
    t.flyers.append({"type": "plane", "height": 70, "radius": 180})
    return t


def gt_first_flight():
    t = gt_track(1)
    opening(t)
    bend(t, 55, 90)
    hurdle(t, 3, before=0)
    spiral(t, 32, 360, 10)
    t.add("checkpoint")
    props(t, 0)
    finish(t)
    return t


def gt_hairpin_hill():
    t = gt_track(2)
    opening(t, run=70, rise=3, gap=11)
    crest(t, 30, 5)
    bend(t, 50, -90)
    hurdle(t, -3, before=0)
    t.add("checkpoint")
    spiral(t, 30, -360, 11)
    props(t, 1)
    bend(t, 52, 75, bank=12)
    finish(t)
    return t


def gt_loop_lane():
    t = gt_track(3)
    opening(t, run=75, rise=3, gap=12)
    t.straight(40)
    crest(t, 25, 4)
    loop(t, radius=8)
    bend(t, 48, 90)
    hurdle(t, 3, before=10)
    spiral(t, 30, 360, 12)
    props(t, 2)
    finish(t)
    return t


def gt_spiral_tower():
    t = gt_track(4)
    opening(t, run=80, rise=3.5, gap=12)
    bend(t, 46, -90, after=20)
    hurdle(t, -3, before=0, after=25)
    t.add("checkpoint")
    # Two turns up round a tight core, then a leap off the top onto the road far below.
    spiral(t, 28, 720, 24, bank=10, after=30)
    t.add("checkpoint")
    props(t, 3)
    jump(t, 3.5, 16, drop=8, landing=70)
    finish(t)
    return t


def gt_twisting_ridge():
    t = gt_track(5)
    opening(t, run=70, rise=3.5, gap=13)
    twist(t, 60, 20)
    bend(t, 50, 60, bank=8)
    twist(t, 60, -24)
    t.add("checkpoint")
    t.straight(40)
    swing(t, -2.5, length=5, angle=30, seconds=3)
    t.straight(40)
    hurdle(t, 3, before=10)
    spiral(t, 29, -360, 12)
    props(t, 4)
    crest(t, 25, 4)
    finish(t)
    return t


def gt_jump_chain():
    t = gt_track(6)
    opening(t, run=80, rise=3.5, gap=13, landing=60)
    jump(t, 3.5, 13, landing=60)
    jump(t, 4, 14, landing=70)
    t.add("checkpoint")
    bend(t, 45, 90)
    hurdle(t, -3, before=0)
    spiral(t, 28, 360, 13)
    props(t, 5)
    # The last jump lands on a ramp sloped to its flight.
    t.straight(40)
    jump_element(t, 16, 3, ramp=15, landing=30, after=20)
    finish(t)
    return t


def gt_slalom_park():
    t = gt_track(7)
    opening(t, run=70, rise=3.5, gap=13)
    hurdle(t, 3, before=0, after=25)
    hurdle(t, -3, before=0, after=25)
    hurdle(t, 3, before=0, after=20)
    t.add("checkpoint")
    bend(t, 44, -70, bank=12, after=20)
    # A right-hand bend round a banked wall.
    halfpipe(t, 90, radius=6, sides="left", angle=70)
    t.straight(30)
    spiral(t, 28, -360, 14)
    props(t, 6)
    hurdle(t, -3, before=10)
    finish(t)
    return t


def gt_banked_bowl():
    t = gt_track(8)
    opening(t, run=80, rise=4, gap=14)
    bend(t, 40, 150, bank=20, after=30)
    t.add("checkpoint")
    hurdle(t, 3, before=0)
    t.straight(20)
    swing(t, 3, length=5, angle=25, seconds=2.5, deadly=True)
    t.straight(40)
    bend(t, 40, -150, bank=20, after=30)
    spiral(t, 27, 360, 14, bank=12)
    t.add("checkpoint")
    props(t, 7)
    t.add("nitro", offset=-2)
    jump(t, 4, 16, landing=60)
    finish(t)
    return t


def gt_corkscrew():
    t = gt_track(9)
    opening(t, run=80, rise=4, gap=15)
    # Rolls one way, then the other, then round a spiral and rolling again.
    twist(t, 70, 35, after=25)
    twist(t, 60, -30, after=25)
    t.add("checkpoint")
    hurdle(t, -3, before=10)
    spiral(t, 27, -360, 15)
    props(t, 8)
    twist(t, 60, 28)
    finish(t)
    return t


def gt_double_loop():
    t = gt_track(10)
    opening(t, run=80, rise=4, gap=15)
    t.straight(30)
    crest(t, 25, 4)
    t.add("checkpoint")
    t.straight(40)
    crest(t, 30, 5)
    bend(t, 42, -90, bank=12)
    hurdle(t, 3, before=0)
    t.add("checkpoint")
    spiral(t, 26, -360, 15)
    props(t, 9)
    jump(t, 4, 17, landing=60)
    finish(t)
    return t


def gt_sky_spiral():
    t = gt_track(11)
    opening(t, run=80, rise=4, gap=16)
    bend(t, 42, 90, bank=12, after=20)
    hurdle(t, -3, before=0, after=25)
    t.add("checkpoint")
    spiral(t, 26, 1080, 36, bank=10, after=30)
    t.add("checkpoint")
    props(t, 10)
    jump(t, 4, 18, drop=9, landing=70)
    bend(t, 45, -90, bank=12)
    hurdle(t, 3, before=0)
    finish(t)
    return t


def gt_zigzag():
    t = gt_track(12)
    opening(t, run=80, rise=4, gap=16)
    bend(t, 44, 60, bank=12, after=25)
    bend(t, 44, -60, bank=12, after=25)
    hurdle(t, 3, before=0, after=20)
    bend(t, 44, -60, bank=12, after=25)
    bend(t, 44, 60, bank=12, after=25)
    t.add("checkpoint")
    hurdle(t, -3, before=0, after=20)
    spiral(t, 25, 360, 16)
    props(t, 11)
    t.add("nitro", offset=2)
    jump(t, 4.5, 18, landing=60)
    finish(t)
    return t


def gt_canyon_run():
    t = gt_track(13)
    opening(t, run=80, rise=4.5, gap=17)
    crest(t, 30, 6)
    jump(t, 4, 15, drop=8, landing=60)
    t.add("checkpoint")
    twist(t, 60, -32)
    bend(t, 40, 100, bank=14)
    hurdle(t, 3, before=0, after=25)
    spiral(t, 25, -360, 17)
    t.add("checkpoint")
    props(t, 12)
    jump(t, 4, 18, drop=10, landing=60)
    hurdle(t, -3, before=0)
    finish(t)
    return t


def gt_grand_tour():
    t = gt_track(14)
    opening(t, run=80, rise=4.5, gap=18)
    t.straight(30)
    crest(t, 30, 5)
    t.add("checkpoint")
    twist(t, 70, 38)
    bend(t, 38, -120, bank=16)
    hurdle(t, -3, before=0, after=25)
    spiral(t, 24, 720, 26, bank=10)
    t.add("checkpoint")
    props(t, 13)
    jump(t, 4, 19, drop=9, landing=60)
    bend(t, 40, 90, bank=14)
    hurdle(t, 3, before=0)
    finish(t)
    return t


def gt_finale():
    t = gt_track(15)
    opening(t, run=80, rise=5, gap=19)
    t.add("nitro", offset=-2)
    jump(t, 4.5, 19, landing=50)
    t.add("checkpoint")
    t.straight(30)
    crest(t, 30, 5)
    bend(t, 36, 90, bank=16, after=20)
    hurdle(t, 3, before=0, after=20)
    twist(t, 70, -40)
    t.add("checkpoint")
    spiral(t, 24, -720, 28, bank=10)
    props(t, 14)
    jump(t, 4, 19, drop=10, landing=60)
    bend(t, 38, -80, bank=14, after=20)
    hurdle(t, -3, before=0)
    finish(t)
    return t


def gt_special():
    t = gt_track(16)
    opening(t, run=80, rise=5, gap=20)
    t.straight(30)
    crest(t, 32, 5.5)
    t.add("checkpoint")
    spiral(t, 24, 1080, 38, bank=10)
    t.add("checkpoint")
    props(t, 15)
    jump(t, 4, 20, drop=10, landing=70)
    twist(t, 70, 42)
    bend(t, 36, -100, bank=16)
    hurdle(t, -3, before=0, after=20)
    t.straight(20)
    crest(t, 27, 4.5)
    bend(t, 38, 90, bank=14, after=20)
    hurdle(t, 3, before=0)
    finish(t)
    return t


GT = [gt_first_flight, gt_hairpin_hill, gt_loop_lane, gt_spiral_tower, gt_twisting_ridge, gt_jump_chain,
      gt_slalom_park, gt_banked_bowl, gt_corkscrew, gt_double_loop, gt_sky_spiral, gt_zigzag, gt_canyon_run,
      gt_grand_tour, gt_finale]


# ---- Mega ramp: long steep climbs and big drops on a 12-unit road ----------------------------

def mega_track(n, width=14):
    t = Track("MEGA %02d" % n, width=width)
    t.flyers.append({"type": "birds", "height": 40, "radius": 120})
    return t


def mega_ramp(t, top, gap, drop, climb=None, kick=4, flat=50, land=None, hurdle_at=None, camera=False):
    """The mega ramp: a long steep climb to `top` (with a hurdle before it when asked), a flat top
    long enough to line up on, a kicker and a flight down onto a long landing slope that runs out
    on the flat, `drop` below the lip where the flight meets it."""
    # A revive puts the car at the foot of the climb, with the whole run-up to the kicker ahead.
    t.add("checkpoint")
    t.straight(40)
    # The climb eases onto the top, so that a fast car stays on its wheels over the crest.
    length = climb or max(40, top * 4.5)
    t.add("ramp", length=length, rise=top - 2)
    t.add("ramp", length=20, rise=2)
    t.straight(max(flat, 50))
    if camera:
        t.add("cameraZone")
    t.add("ramp", length=20, rise=kick)
    t.add("gap", length=gap, drop=drop)
    down = top + kick - drop
    t.add("ramp", length=land or max(60, down * 6), rise=-down)
    t.straight(70)
    if hurdle_at is not None:
        t.add("hurdle", offset=hurdle_at, size=[2, 2, 1])
        t.straight(30)


def mega_start(t, run=60):
    t.straight(40)
    t.add("nitro")
    t.straight(run - 40)
    t.add("checkpoint")
    t.add("triggerAnimation")


def mega_first_drop():
    t = mega_track(1)
    mega_start(t)
    mega_ramp(t, 12, 26, 8, hurdle_at=-4, camera=True)
    t.add("checkpoint")
    props(t, 0)
    bend(t, 60, 90)
    hurdle(t, 4, before=0)
    finish(t)
    return t


def mega_twin_peaks():
    t = mega_track(2)
    mega_start(t)
    mega_ramp(t, 12, 27, 8, camera=True)
    t.add("checkpoint")
    props(t, 1)
    hurdle(t, -4, before=0)
    mega_ramp(t, 10, 25, 7, flat=30)
    finish(t)
    return t


def mega_long_fall():
    t = mega_track(3)
    mega_start(t, run=70)
    mega_ramp(t, 16, 30, 12, camera=True, hurdle_at=4)
    t.add("checkpoint")
    props(t, 2)
    bend(t, 60, -90)
    crest(t, 30, 5)
    hurdle(t, -4, before=0)
    finish(t)
    return t


def mega_loop_drop():
    t = mega_track(4)
    mega_start(t)
    mega_ramp(t, 14, 28, 10, camera=True)
    t.add("checkpoint")
    twist(t, 60, 18, after=30)
    props(t, 3)
    hurdle(t, 4, before=0)
    bend(t, 55, -60, bank=12)
    crest(t, 30, 5)
    twist(t, 60, -16, after=30)
    bend(t, 55, 60, bank=12)
    finish(t)
    return t


def mega_canyon():
    t = mega_track(5)
    t.straight(30)
    boost(t, speed=110)
    mega_start(t)
    mega_ramp(t, 18, 32, 14, camera=True)
    t.add("checkpoint")
    bend(t, 55, 90, bank=12)
    hurdle(t, -4, before=0)
    props(t, 4)
    t.straight(30)
    jump(t, 4, 20, drop=8, landing=60)
    bend(t, 55, -90, bank=12)
    finish(t)
    return t


def mega_spiral_climb():
    t = mega_track(6)
    mega_start(t)
    mega_ramp(t, 12, 26, 8, camera=True)
    t.add("ramp", length=50, rise=10)
    t.straight(20)
    spiral(t, 34, 360, 12, bank=8, after=40)
    t.add("checkpoint")
    t.add("cameraZone")
    t.add("hurdle", offset=-4, size=[2, 2, 1])
    t.straight(25)
    t.add("ramp", length=20, rise=4)
    t.add("gap", length=34, drop=16)
    t.add("ramp", length=40, rise=-10)
    t.straight(60)
    t.add("checkpoint")
    props(t, 5)
    bend(t, 60, -90)
    hurdle(t, 4, before=0)
    finish(t)
    return t


def mega_stairs():
    t = mega_track(7)
    mega_start(t)
    mega_ramp(t, 14, 28, 9, camera=True)
    t.add("checkpoint")
    props(t, 6)
    t.straight(30)
    swing(t, 4, length=6, angle=30, seconds=3, deadly=True)
    t.straight(40)
    t.add("nitro")
    mega_ramp(t, 12, 28, 9, flat=30, hurdle_at=4)
    t.add("checkpoint")
    bend(t, 55, 90, bank=12)
    mega_ramp(t, 12, 30, 10, flat=30)
    hurdle(t, -4, before=0)
    finish(t)
    return t


def mega_twister():
    t = mega_track(8)
    mega_start(t)
    mega_ramp(t, 16, 32, 12, camera=True)
    t.add("checkpoint")
    twist(t, 70, 25)
    bend(t, 50, -90, bank=12)
    props(t, 7)
    hurdle(t, 4, before=0)
    mega_ramp(t, 14, 30, 11, flat=35)
    t.add("checkpoint")
    twist(t, 60, -22)
    finish(t)
    return t


def mega_sky_bridge():
    t = mega_track(9)
    mega_start(t, run=70)
    mega_ramp(t, 22, 36, 16, camera=True, hurdle_at=-4)
    t.add("checkpoint")
    props(t, 8)
    bend(t, 55, 90, bank=12)
    crest(t, 30, 6)
    mega_ramp(t, 16, 34, 13, flat=30)
    t.add("checkpoint")
    hurdle(t, 4, before=0)
    finish(t)
    return t


def mega_loop_and_leap():
    t = mega_track(10)
    mega_start(t)
    mega_ramp(t, 16, 32, 12, camera=True)
    t.add("checkpoint")
    t.straight(20)
    crest(t, 30, 5)
    bend(t, 50, -90, bank=12)
    hurdle(t, -4, before=0)
    props(t, 9)
    mega_ramp(t, 18, 36, 14, flat=30)
    t.add("checkpoint")
    t.straight(20)
    crest(t, 32, 5.5)
    finish(t)
    return t


def mega_switchback():
    t = mega_track(11)
    mega_start(t)
    mega_ramp(t, 18, 34, 13, camera=True)
    t.add("checkpoint")
    halfpipe(t, 60, radius=5)
    t.straight(30)
    bend(t, 48, 120, bank=14, after=20)
    hurdle(t, 4, before=0, after=20)
    bend(t, 48, -120, bank=14, after=30)
    props(t, 10)
    mega_ramp(t, 16, 34, 13, flat=30, hurdle_at=-4)
    t.add("checkpoint")
    jump(t, 4, 22, drop=10, landing=60)
    finish(t)
    return t


def mega_tower_leap():
    t = mega_track(12)
    mega_start(t)
    mega_ramp(t, 14, 30, 10, camera=True)
    t.add("ramp", length=50, rise=10)
    t.straight(20)
    spiral(t, 32, 720, 24, bank=8, after=40)
    t.add("checkpoint")
    t.add("cameraZone")
    t.add("hurdle", offset=4, size=[2, 2, 1])
    t.straight(25)
    t.add("ramp", length=20, rise=4)
    t.add("gap", length=40, drop=24)
    t.add("ramp", length=50, rise=-14)
    t.straight(60)
    t.add("checkpoint")
    props(t, 11)
    twist(t, 60, 24)
    bend(t, 55, 90, bank=12)
    hurdle(t, -4, before=0)
    finish(t)
    return t


def mega_triple():
    t = mega_track(13)
    mega_start(t)
    mega_ramp(t, 16, 34, 13, camera=True)
    t.add("checkpoint")
    props(t, 12)
    t.add("nitro")
    mega_ramp(t, 18, 36, 14, flat=30, hurdle_at=4)
    t.add("checkpoint")
    twist(t, 60, 20)
    spiral(t, 34, -360, 10, bank=8, after=40)
    mega_ramp(t, 20, 38, 15, flat=30)
    t.add("checkpoint")
    hurdle(t, -4, before=0)
    finish(t)
    return t


def mega_gauntlet():
    t = mega_track(14)
    mega_start(t)
    mega_ramp(t, 20, 38, 15, camera=True, hurdle_at=-4)
    t.add("checkpoint")
    t.straight(20)
    crest(t, 30, 5)
    twist(t, 70, -28)
    bend(t, 46, 90, bank=14)
    props(t, 13)
    hurdle(t, 4, before=0)
    mega_ramp(t, 20, 40, 16, flat=30)
    t.add("checkpoint")
    bend(t, 46, -90, bank=14)
    jump(t, 4, 24, drop=12, landing=60)
    finish(t)
    return t


def mega_summit():
    t = mega_track(15)
    mega_start(t, run=70)
    mega_ramp(t, 24, 40, 18, camera=True)
    t.add("checkpoint")
    twist(t, 70, 30)
    bend(t, 46, -100, bank=14)
    hurdle(t, -4, before=0)
    props(t, 14)
    t.add("ramp", length=50, rise=10)
    t.straight(20)
    spiral(t, 32, 360, 14, bank=8, after=40)
    mega_ramp(t, 14, 34, 13, flat=50)
    t.straight(20)
    crest(t, 32, 5.5)
    hurdle(t, 4, before=0)
    finish(t)
    return t


def mega_special():
    t = mega_track(16)
    mega_start(t, run=70)
    mega_ramp(t, 26, 42, 20, camera=True, hurdle_at=4)
    t.add("checkpoint")
    t.straight(20)
    crest(t, 35, 6)
    bend(t, 44, 110, bank=16)
    props(t, 15)
    twist(t, 70, -32)
    mega_ramp(t, 22, 42, 17, flat=30)
    t.add("checkpoint")
    bend(t, 46, -90, bank=14)
    hurdle(t, -4, before=0)
    mega_ramp(t, 18, 40, 16, flat=30)
    finish(t)
    return t


MEGA = [mega_first_drop, mega_twin_peaks, mega_long_fall, mega_loop_drop, mega_canyon, mega_spiral_climb,
        mega_stairs, mega_twister, mega_sky_bridge, mega_loop_and_leap, mega_switchback, mega_tower_leap,
        mega_triple, mega_gauntlet, mega_summit]


# ---- Impossible: a narrow road, small gaps and moving hurdles --------------------------------

def imp_track(n, width):
    t = Track("IMPOSSIBLE %02d" % n, width=width)
    t.flyers.append({"type": "plane", "height": 90, "radius": 220})
    return t


def imp_start(t, rise=2, gap=8, run=70):
    t.straight(40)
    t.add("checkpoint")
    t.add("nitro")
    t.straight(run - 40)
    jump(t, rise, gap, kicker=rise * 6, landing=60)


def mover(t, side, move=1.5, seconds=2, before=30, after=40, size=(1.6, 1.5, 1)):
    """A hurdle sliding back and forth along one edge of the road, leaving the other side free."""
    hurdle(t, side * (t.width / 2 - 1.5), before=before, after=after, move=move, seconds=seconds, size=size)


def imp_first_steps():
    t = imp_track(1, 9)
    imp_start(t)
    mover(t, 1, before=0)
    t.add("checkpoint")
    bend(t, 40, 90, bank=6)
    props(t, 0)
    jump(t, 3, 10, landing=45)
    t.add("checkpoint")
    finish(t, run=20)
    return t


def imp_tightrope():
    t = imp_track(2, 8.5)
    imp_start(t, gap=9)
    t.straight(40)
    mover(t, -1, before=0)
    t.add("checkpoint")
    props(t, 1)
    jump(t, 2, 9, landing=45)
    mover(t, 1, before=0, seconds=1.8)
    finish(t, run=10)
    return t


def imp_hop_scotch():
    t = imp_track(3, 8.5)
    imp_start(t)
    jump(t, 2, 8, landing=40)
    jump(t, 2, 9, landing=40)
    t.add("checkpoint")
    mover(t, 1, before=0)
    bend(t, 38, -90, bank=6)
    props(t, 2)
    jump(t, 3, 11, landing=45)
    finish(t, run=20)
    return t


def imp_narrow_spiral():
    t = imp_track(4, 8)
    imp_start(t, gap=9)
    mover(t, -1, before=0)
    t.add("checkpoint")
    # Up a long slope, then round and down again.
    t.add("ramp", length=60, rise=8)
    t.straight(30)
    spiral_step(t, 30, -1, -8, bank=6)
    t.straight(30)
    props(t, 3)
    jump(t, 3, 11, landing=45)
    t.add("checkpoint")
    mover(t, 1, before=0, seconds=1.6)
    finish(t, run=10)
    return t


def imp_wobble_bridge():
    t = imp_track(5, 8)
    imp_start(t, gap=10)
    twist(t, 50, -12)
    mover(t, 1, before=10, seconds=1.8)
    t.add("checkpoint")
    bend(t, 36, 90, bank=6)
    props(t, 4)
    twist(t, 50, 14)
    jump(t, 3, 12, landing=45)
    finish(t, run=20)
    return t


def imp_twisted_needle():
    t = imp_track(6, 8)
    imp_start(t, gap=10)
    twist(t, 50, 12)
    mover(t, -1, before=10, seconds=1.7)
    t.add("checkpoint")
    twist(t, 50, -14)
    bend(t, 40, 60, bank=6)
    props(t, 5)
    jump(t, 3, 12, drop=6, landing=45)
    mover(t, 1, before=0, seconds=1.5)
    finish(t, run=10)
    return t


def imp_stepping_stones():
    t = imp_track(7, 7.8)
    imp_start(t, gap=10)
    jump(t, 2, 10, drop=3, landing=35)
    jump(t, 2, 10, drop=3, landing=35)
    jump(t, 2, 10, drop=3, landing=45)
    t.add("checkpoint")
    mover(t, 1, before=0, seconds=1.6)
    props(t, 6)
    bend(t, 36, 90, bank=6)
    jump(t, 3, 12, landing=45)
    finish(t, run=20)
    return t


def imp_climbing_s():
    t = imp_track(8, 7.6)
    imp_start(t, gap=11)
    bend(t, 36, -90, bank=6, rise=4, after=25)
    mover(t, 1, before=0, seconds=1.5)
    bend(t, 36, 90, bank=6, rise=4, after=25)
    t.add("checkpoint")
    props(t, 7)
    jump(t, 3, 12, landing=45)
    mover(t, -1, before=0, seconds=1.4)
    t.add("checkpoint")
    twist(t, 50, -16)
    finish(t)
    return t


def imp_hurdle_alley():
    t = imp_track(9, 7.6)
    imp_start(t, gap=11)
    mover(t, 1, before=0, after=40, seconds=1.8)
    mover(t, -1, before=0, after=40, seconds=1.6)
    mover(t, 1, before=0, after=40, seconds=1.4)
    t.add("checkpoint")
    bend(t, 36, -100, bank=6)
    props(t, 8)
    jump(t, 3, 13, landing=45)
    t.add("checkpoint")
    mover(t, -1, before=0, seconds=1.2)
    finish(t, run=10)
    return t


def imp_corkscrew_needle():
    t = imp_track(10, 7.4)
    imp_start(t, gap=11)
    twist(t, 60, 20)
    t.add("checkpoint")
    t.straight(30)
    crest(t, 25, 4)
    mover(t, -1, before=0, seconds=1.4)
    props(t, 9)
    bend(t, 34, 90, bank=6)
    twist(t, 50, -20)
    jump(t, 3, 13, landing=45)
    t.add("checkpoint")
    mover(t, 1, before=0, seconds=1.3)
    finish(t, run=10)
    return t


def imp_high_wire():
    t = imp_track(11, 7.2)
    imp_start(t, gap=12)
    t.add("ramp", length=40, rise=6)
    t.straight(20)
    spiral(t, 30, -360, 12, bank=6, after=30)
    t.add("checkpoint")
    # Across on a beam.
    beam(t, 50, width=4)
    t.straight(30)
    mover(t, 1, before=0, seconds=1.3)
    props(t, 9)
    jump(t, 3, 13, drop=10, landing=45)
    t.add("checkpoint")
    mover(t, -1, before=0, seconds=1.2)
    finish(t, run=10)
    return t


def imp_leap_of_faith():
    t = imp_track(12, 7.2)
    imp_start(t, gap=12)
    jump(t, 3, 14, drop=6, landing=45)
    t.add("checkpoint")
    mover(t, -1, before=0, seconds=1.3)
    bend(t, 34, 100, bank=6, after=25)
    jump(t, 3, 14, drop=6, landing=45)
    props(t, 11)
    mover(t, 1, before=0, seconds=1.2)
    t.add("checkpoint")
    jump(t, 3, 15, drop=8, landing=45)
    finish(t)
    return t


def imp_serpent():
    t = imp_track(13, 7)
    imp_start(t, gap=12)
    bend(t, 38, 60, bank=6, after=25)
    bend(t, 38, -60, bank=6, after=30)
    mover(t, 1, before=0, seconds=1.2)
    t.add("checkpoint")
    platform(t, 24, 3, seconds=4)
    t.straight(30)
    bend(t, 38, -60, bank=6, after=25)
    bend(t, 38, 60, bank=6, after=30)
    props(t, 12)
    mover(t, -1, before=0, seconds=1.1)
    jump(t, 3, 14, landing=45)
    t.add("checkpoint")
    twist(t, 50, 18)
    finish(t)
    return t


def imp_gauntlet():
    t = imp_track(14, 7)
    imp_start(t, gap=13)
    t.straight(30)
    crest(t, 25, 4)
    mover(t, 1, before=0, seconds=1.2)
    t.add("checkpoint")
    twist(t, 60, -22)
    jump(t, 3, 14, landing=45)
    mover(t, -1, before=0, seconds=1.1)
    props(t, 13)
    bend(t, 34, 90, bank=6, rise=4)
    t.add("checkpoint")
    jump(t, 3, 15, drop=6, landing=45)
    mover(t, 1, before=0, seconds=1.0)
    finish(t, run=10)
    return t


def imp_last_stand():
    t = imp_track(15, 7)
    imp_start(t, gap=13)
    jump(t, 3, 14, landing=40)
    mover(t, -1, before=0, seconds=1.1)
    t.add("checkpoint")
    spiral(t, 30, 360, 12, bank=6, after=25)
    mover(t, 1, before=0, seconds=1.0)
    props(t, 14)
    t.straight(25)
    crest(t, 25, 4)
    twist(t, 60, 22)
    t.add("checkpoint")
    bend(t, 34, -90, bank=6)
    jump(t, 3, 15, drop=8, landing=45)
    mover(t, -1, before=0, seconds=1.0)
    finish(t, run=10)
    return t


def imp_special():
    t = imp_track(16, 7)
    imp_start(t, gap=13)
    twist(t, 60, -24)
    mover(t, 1, before=0, seconds=1.0)
    t.add("checkpoint")
    t.straight(25)
    crest(t, 27, 4.5)
    bend(t, 34, 100, bank=6, rise=5)
    mover(t, -1, before=0, seconds=1.0)
    props(t, 15)
    jump(t, 3, 15, drop=6, landing=45)
    t.add("checkpoint")
    spiral(t, 30, -360, 12, bank=6, after=25)
    mover(t, 1, before=0, seconds=0.9)
    jump(t, 3, 15, drop=8, landing=45)
    finish(t, run=10)
    return t


IMPOSSIBLE = [imp_first_steps, imp_tightrope, imp_hop_scotch, imp_narrow_spiral, imp_wobble_bridge, imp_twisted_needle,
              imp_stepping_stones, imp_climbing_s, imp_hurdle_alley, imp_corkscrew_needle, imp_high_wire,
              imp_leap_of_faith, imp_serpent, imp_gauntlet, imp_last_stand]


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


def race_designs():
    return [lambda d=d: race(d) for d in range(15)]


# mode folder, its levels in order, its special level.
MODES = [("gt", GT, gt_special), ("mega", MEGA, mega_special), ("impossible", IMPOSSIBLE, imp_special),
         ("race", race_designs(), lambda: race(15))]
BASE = {"gt": (300, 30), "mega": (320, 34), "impossible": (350, 38), "race": (250, 25)}
# Seconds a level may take, where it is timed: what a careful player needs, with less of a margin
# as a mode goes on (the content table shows each against the autopilot's time).
# Set from the time the road-eyes driver (tests/game/scenes/RoadEyesDriveTest.cpp) takes, revives
# included: 1.5 times it (and 10 s) on a mode's first level, down to 1.2 times on its special.
LIMITS = {
    "gt": {"09.json": 93, "10.json": 128, "11.json": 110, "12.json": 88, "13.json": 99, "14.json": 116,
            "15.json": 116, "special_01.json": 133},
    "mega": {"02.json": 83, "04.json": 93, "06.json": 139, "08.json": 120, "10.json": 104, "12.json": 157,
            "13.json": 111, "14.json": 118, "15.json": 127, "special_01.json": 138},
    "impossible": {"05.json": 64, "06.json": 66, "07.json": 61, "08.json": 69, "09.json": 59, "10.json": 126,
            "11.json": 73, "12.json": 63, "13.json": 79, "14.json": 80, "15.json": 101,
            "special_01.json": 102},
}
INSTRUCTIONS = {"gt": "Jump, climb the spiral and reach the finish",
                "mega": "Take the mega ramp at full speed",
                "impossible": "Stay on the narrow track and dodge the hurdles",
                "race": "Beat every opponent to the finish"}


def level_entry(folder, d, file, special=False, track=None):
    base, step = BASE[folder]
    e = {"layout": file, "winReward": base + step * d, "loseReward": 25 + 5 * min(d, 10),
         "survivalChances": max(1, 4 - d // 4)}
    if folder == "race":
        # Fifteen races: the chances fall more slowly, and the loss pays a little less.
        e["loseReward"] = 25 + 2 * d
        e["survivalChances"] = max(2, 4 - d // 5)
        # A lap at a pace that rises with the level, and room for a revive or two.
        timed, limit = True, int(round(track.lap / (12 + 0.3 * d) + 30))
    else:
        limit = LIMITS[folder].get(file)
        timed = limit is not None
    if timed:
        bonus = 100 + 10 * (d if folder == "race" else min(d, 10))
        e.update({"isTimeBased": True, "timeInSeconds": limit, "timeReward": bonus, "failOnTimeUp": True})
    e["levelInstruction"] = INSTRUCTIONS[folder]
    if special:
        e["special"] = True
    return e


def main():
    for folder, designs, special in MODES:
        entries = []
        for d, design in enumerate(designs):
            file = "%02d.json" % (d + 1)
            t = design()
            write(os.path.join(ROOT, "levels", folder, file), t.json())
            entries.append(level_entry(folder, d, file, track=t))
        file = "special_01.json"
        t = special()
        t.name = t.name.split(" ")[0] + " SPECIAL 1"
        write(os.path.join(ROOT, "levels", folder, file), t.json())
        entries.append(level_entry(folder, len(designs), file, special=True, track=t))
        write(os.path.join(ROOT, "levels", folder, "levels.json"), {"levels": entries})


if __name__ == "__main__":
    main()
