#!/usr/bin/env python3
"""Writes the animation controllers in assets/anim: the stickman rig, the window pop and the fade panel.

Run it after changing it and commit both it and its output. Angles are degrees in the rig's own frame
(it faces +x): a limb hanging straight down is 0, positive swings it forward (counter-clockwise), the
torso stands at 0 and leans forward with negative angles, knees bend with negative shin angles.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "anim"))

BONES = {
    "Body": "Body",
    "Torso": "Body/Torso",
    "Head": "Body/Torso/Head",
    "ArmL": "Body/Torso/ArmL",
    "ForearmL": "Body/Torso/ArmL/ForearmL",
    "ArmR": "Body/Torso/ArmR",
    "ForearmR": "Body/Torso/ArmR/ForearmR",
    "Weapon": "Body/Torso/ArmR/ForearmR/Weapon",
    "LegL": "Body/LegL",
    "ShinL": "Body/LegL/ShinL",
    "LegR": "Body/LegR",
    "ShinR": "Body/LegR/ShinR",
}
ROTATED = ["Torso", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR", "LegL", "ShinL", "LegR", "ShinR"]

# The stance every pose starts from; a pose names only what differs.
REST = {"Torso": 0, "Head": 0, "ArmL": 6, "ForearmL": 12, "ArmR": -4, "ForearmR": 10,
        "LegL": 5, "ShinL": -3, "LegR": -5, "ShinR": -3, "lift": 0, "aim": 0}


def pose(**kw):
    p = dict(REST)
    p.update(kw)
    return p


def r1(v):
    return round(v, 2)


def clip(keys, loop=True, length=None, events=()):
    """keys: [(time, pose)]. Every bone is keyed in every clip, so a state never inherits a stray angle.
    `aim` is the weapon's angle against the figure (0 = level forward); the Weapon bone counters the
    arm so the weapon keeps that angle. `lift` moves the hips up or down from where the rig has them."""
    curves = []
    for bone in ROTATED:
        curves.append({"path": BONES[bone], "property": "rotation",
                       "keys": [[r1(t), r1(p[bone])] for t, p in keys]})
    curves.append({"path": BONES["Weapon"], "property": "rotation",
                   "keys": [[r1(t), r1(p["aim"] - p["ArmR"] - p["ForearmR"] - p["Torso"])] for t, p in keys]})
    curves.append({"path": BONES["Body"], "property": "position.y", "relative": True,
                   "keys": [[r1(t), round(p["lift"], 3)] for t, p in keys]})
    c = {"loop": loop, "curves": curves}
    if length is not None:
        c["length"] = length
    if events:
        c["events"] = [{"time": t, "name": "Shot"} for t in events]
    return c


# ---- running legs and arms, as functions of the cycle phase 0..1 ----

def thigh(ph, amp=40, centre=5):
    return centre + amp * math.cos(2 * math.pi * ph)


def shin(ph, fold=95):
    # Stance (0..0.5): a small give as the foot takes the weight; swing (0.5..1): the knee folds and opens.
    if ph < 0.5:
        return -(8 + 14 * math.sin(math.pi * ph / 0.5))
    return -(8 + fold * math.sin(math.pi * (ph - 0.5) / 0.5) ** 1.5)


def run_pose(ph, arms=True, amp=40, fold=95, lean=-12):
    p = pose(Torso=lean, Head=-lean * 0.6,
             LegL=thigh(ph, amp), ShinL=shin(ph, fold),
             LegR=thigh(ph + 0.5, amp), ShinR=shin((ph + 0.5) % 1, fold),
             lift=0.035 * math.cos(4 * math.pi * ph) - 0.02)
    if arms:  # each arm swings with the opposite leg, elbows bent
        p.update(ArmL=5 + 45 * math.cos(2 * math.pi * (ph + 0.5)), ForearmL=75 + 20 * math.cos(2 * math.pi * (ph + 0.5)),
                 ArmR=5 + 45 * math.cos(2 * math.pi * ph), ForearmR=75 + 20 * math.cos(2 * math.pi * ph))
    return p


def cycle(length, steps, make):
    return [(length * i / steps, make(i / steps)) for i in range(steps + 1)]


# ---- upper-body holds ----

PISTOL_AIM = {"ArmR": 90, "ForearmR": 0, "ArmL": 14, "ForearmL": 24}
RIFLE_AIM = {"ArmR": 42, "ForearmR": 52, "ArmL": 78, "ForearmL": 16, "Torso": -3}
CROUCH_LEGS = {"LegL": 72, "ShinL": -122, "LegR": 58, "ShinR": -112, "lift": -0.36, "Torso": -14}


def with_(base, **kw):
    p = dict(base)
    p.update(kw)
    return p


def shoot_clip(aim, kick, length, run, shot=0.02):
    """A shot: the arm kicks up and settles; the shot leaves at `shot` seconds."""
    def at(t, k):
        legs = run_pose((t / 0.5) % 1, arms=False, amp=30, fold=80, lean=-6) if run else pose()
        p = with_(legs, **aim)
        p["ArmR"] = aim["ArmR"] + k
        p["Torso"] = aim.get("Torso", 0) + (legs["Torso"] if run else 0) + k * 0.15
        p["aim"] = k * 0.6
        return p
    times = [0, 0.04, 0.1, length * 0.6, length]
    kicks = [0, kick, kick * 0.4, 0, 0]
    return clip([(t, at(t, k)) for t, k in zip(times, kicks)], loop=False, length=length, events=[shot])


def build_stickman():
    clips = {}
    clips["idle"] = clip([(0, pose()), (0.8, pose(Torso=-2, Head=2, ArmL=9, ArmR=-1, lift=-0.012)), (1.6, pose())])
    clips["run"] = clip(cycle(0.5, 8, run_pose))
    clips["run back"] = clip(cycle(0.6, 8, lambda ph: with_(run_pose(1 - ph, arms=False, amp=26, fold=60, lean=4), **PISTOL_AIM)))
    clips["air"] = clip([(0, pose(LegL=30, ShinL=-40, LegR=-10, ShinR=-30, ArmL=40, ForearmL=40, ArmR=30, ForearmR=30)),
                         (0.3, pose(LegL=55, ShinL=-80, LegR=12, ShinR=-60, ArmL=60, ForearmL=50, ArmR=45, ForearmR=35,
                                    Torso=-6))], loop=False)
    crouch = with_(pose(), **CROUCH_LEGS, ArmL=40, ForearmL=60, ArmR=60, ForearmR=30)
    clips["crouch"] = clip([(0, crouch), (0.7, with_(crouch, lift=-0.375, Torso=-16)), (1.4, crouch)])
    clips["pistol"] = clip([(0, pose(**PISTOL_AIM)), (0.7, pose(**with_(PISTOL_AIM, ArmR=92, ArmL=16), lift=-0.01)),
                            (1.4, pose(**PISTOL_AIM))])
    clips["avtomat"] = clip([(0, pose(**RIFLE_AIM)), (0.7, pose(**with_(RIFLE_AIM, ArmR=44), lift=-0.01)),
                             (1.4, pose(**RIFLE_AIM))])
    clips["pistol Shoot"] = shoot_clip(PISTOL_AIM, 14, 0.3, run=False)
    clips["pistol Shoot run"] = shoot_clip(PISTOL_AIM, 14, 0.3, run=True)
    clips["avtomat Shoot"] = shoot_clip(RIFLE_AIM, 7, 0.2, run=False)
    clips["avtomat Shoot run"] = shoot_clip(RIFLE_AIM, 7, 0.2, run=True)
    stance = dict(LegL=18, ShinL=-8, LegR=-14, ShinR=-6)
    clips["Hit"] = clip([
        (0, pose(**stance, ArmR=10, ForearmR=60, ArmL=30, ForearmL=100)),
        (0.1, pose(**stance, ArmR=-30, ForearmR=105, ArmL=40, ForearmL=110, Torso=4)),   # wind up
        (0.18, pose(**stance, ArmR=92, ForearmR=2, ArmL=20, ForearmL=115, Torso=-12, Head=6)),  # the blow lands
        (0.28, pose(**stance, ArmR=80, ForearmR=10, ArmL=25, ForearmL=110, Torso=-10, Head=5)),
        (0.45, pose(**stance, ArmR=15, ForearmR=50, ArmL=30, ForearmL=100)),
    ], loop=False, length=0.45, events=[0.18])
    clips["Hit weapon"] = clip([
        (0, pose(**stance, ArmR=20, ForearmR=40, ArmL=20, ForearmL=50, aim=60)),
        (0.15, pose(**stance, ArmR=150, ForearmR=40, ArmL=120, ForearmL=40, Torso=8, aim=150)),  # bat up behind
        (0.25, pose(**stance, ArmR=75, ForearmR=-5, ArmL=70, ForearmL=0, Torso=-14, Head=6, aim=0)),  # contact
        (0.35, pose(**stance, ArmR=25, ForearmR=-10, ArmL=30, ForearmL=-5, Torso=-16, aim=-60)),  # follow through
        (0.5, pose(**stance, ArmR=20, ForearmR=40, ArmL=20, ForearmL=50, aim=60)),
    ], loop=False, length=0.5, events=[0.25])
    clips["Damage"] = clip([
        (0, pose()),
        (0.08, pose(Torso=16, Head=18, ArmL=-25, ForearmL=30, ArmR=-30, ForearmR=35, LegL=-4, LegR=-14, lift=-0.03)),
        (0.3, pose()),
    ], loop=False, length=0.3)
    reload_hold = dict(ArmR=48, ForearmR=40, aim=35)
    clips["Reload"] = clip([
        (0, pose(**reload_hold, ArmL=40, ForearmL=80)),
        (0.25, pose(**reload_hold, ArmL=20, ForearmL=60)),    # magazine out
        (0.55, pose(**reload_hold, ArmL=62, ForearmL=95)),    # new one in
        (0.7, pose(**reload_hold, ArmL=55, ForearmL=90)),
        (1.0, pose(**reload_hold, ArmL=45, ForearmL=80)),
    ], loop=False, length=1.0)

    params = [
        {"name": "speed move", "type": "float"},
        {"name": "isBack", "type": "bool"},
        {"name": "isFire", "type": "bool"},
        {"name": "weapon type", "type": "int"},
        {"name": "Wait", "type": "bool"},
        {"name": "isSit", "type": "bool"},
        {"name": "isGround", "type": "bool", "default": True},
    ]

    def c(param, op, value=None):
        d = {"param": param, "op": op}
        if value is not None:
            d["value"] = value
        return d

    NEG = {"true": "false", "false": "true", "greater": "less", "less": "greater", "equals": "notEqual"}

    def neg(cond):
        return dict(cond, op=NEG[cond["op"]])

    # Where the figure settles, by priority: the first whose conditions hold wins.
    settle = [
        ("air", [c("isGround", "false")]),
        ("crouch", [c("isSit", "true")]),
        ("run back", [c("isBack", "true"), c("speed move", "greater", 0.5)]),
        ("run", [c("speed move", "greater", 0.5)]),
        ("pistol", [c("weapon type", "equals", 1), c("Wait", "true")]),
        ("avtomat", [c("weapon type", "equals", 2), c("Wait", "true")]),
        ("idle", []),
    ]
    transitions = []
    # Steady states move between each other as the parameters change.
    for i, (state, own) in enumerate(settle):
        for j, (target, conds) in enumerate(settle):
            if target == state:
                continue
            if j < i:
                transitions.append({"from": state, "to": target, "conditions": conds, "duration": 0.08})
            else:  # lower priority: only once the state's own conditions stop holding
                for o in own:
                    transitions.append({"from": state, "to": target, "conditions": [neg(o)] + conds, "duration": 0.08})
    # One-shot states (played by the game) return to wherever the figure should be at their end.
    one_shots = ["pistol Shoot", "pistol Shoot run", "avtomat Shoot", "avtomat Shoot run", "Hit", "Hit weapon", "Damage"]
    for target, conds in settle:
        transitions.append({"from": one_shots, "to": target, "conditions": conds, "hasExitTime": True,
                            "exitTime": 1, "duration": 0.1})
    # A reload holds its pose until the weapon ends it, unless the figure leaves the ground.
    transitions.append({"from": "Reload", "to": "air", "conditions": [c("isGround", "false")], "duration": 0.08})

    states = [{"name": n, "clip": n} for n in clips]
    return {"parameters": params, "defaultState": "idle", "states": states,
            "transitions": transitions, "clips": clips}


def self_curve(component, field, keys, channel=None):
    d = {"path": "", "component": component, "field": field, "keys": keys}
    if channel:
        d["channel"] = channel
    return d


def build_window():
    scale = lambda keys: {"path": "", "property": "scale", "keys": keys}
    return {"defaultState": "Open", "states": [
        {"name": "Open", "loop": False, "clip": {"length": 0.25, "curves": [
            scale([[0, [0.6, 0.6]], [0.16, [1.06, 1.06]], [0.25, [1, 1]]])]}},
        {"name": "Close", "loop": False, "clip": {"length": 0.25, "curves": [
            scale([[0, [1, 1]], [0.08, [1.06, 1.06]], [0.25, [0, 0]]])]}},
        {"name": "Click", "loop": False, "clip": {"length": 0.2, "curves": [
            scale([[0, [1, 1]], [0.08, [0.92, 0.92]], [0.2, [1, 1]]])]}},
    ]}


def build_fade():
    alpha = lambda keys: self_curve("Image", "color", keys, "a")
    return {"defaultState": "Open", "states": [
        {"name": "Open", "loop": False, "clip": {"length": 0.5, "curves": [alpha([[0, 1], [0.5, 0]])]}},
        {"name": "Close", "loop": False, "clip": {"length": 0.5, "curves": [alpha([[0, 0], [0.5, 1]])]}},
    ]}


def build_chest_card():
    """A reward card of the chest window: face down until "Open" flips it over to show its face."""
    scale_x = lambda keys: {"path": "", "property": "scale.x", "keys": keys}
    face = lambda keys: {"path": "Face", "property": "active", "keys": keys}
    return {"defaultState": "Closed", "states": [
        {"name": "Closed", "loop": False, "clip": {"length": 0.1, "curves": [
            scale_x([[0, 1], [0.1, 1]]), face([[0, 0], [0.1, 0]])]}},
        {"name": "Open", "loop": False, "clip": {"length": 0.36, "curves": [
            scale_x([[0, 1], [0.16, 0], [0.3, 1.08], [0.36, 1]]), face([[0, 0], [0.16, 1]])]}},
    ]}


def build_chest_window():
    """The chest window: pops open, its chest bursts away before the cards ("Close"), and the whole
    window folds up when the player leaves ("Back")."""
    scale = lambda path, keys: {"path": path, "property": "scale", "keys": keys}
    return {"defaultState": "Open", "states": [
        {"name": "Open", "loop": False, "clip": {"length": 0.25, "curves": [
            scale("", [[0, [0.6, 0.6]], [0.16, [1.06, 1.06]], [0.25, [1, 1]]]), scale("Chest", [[0, [1, 1]]])]}},
        {"name": "Close", "loop": False, "clip": {"length": 0.5, "curves": [
            scale("Chest", [[0, [1, 1]], [0.2, [1.25, 1.25]], [0.5, [0, 0]]])]}},
        {"name": "Back", "loop": False, "clip": {"length": 0.3, "curves": [
            scale("", [[0, [1, 1]], [0.1, [1.06, 1.06]], [0.3, [0, 0]]])]}},
    ]}


def build_reward_button():
    """The timed reward's button on the main page: still while its countdown runs, beating gently once
    the reward is ready ("isComplite")."""
    scale = lambda keys: {"path": "", "property": "scale", "keys": keys}
    ready = {"param": "isComplite", "op": "true"}
    waiting = {"param": "isComplite", "op": "false"}
    return {"parameters": [{"name": "isComplite", "type": "bool"}], "defaultState": "Waiting", "states": [
        {"name": "Waiting", "loop": False, "clip": {"length": 0.1, "curves": [scale([[0, [1, 1]], [0.1, [1, 1]]])]}},
        {"name": "Ready", "loop": True, "clip": {"length": 0.9, "curves": [
            scale([[0, [1, 1]], [0.3, [1.1, 1.1]], [0.45, [0.98, 0.98]], [0.6, [1.05, 1.05]], [0.9, [1, 1]]])]}},
    ], "transitions": [{"from": "Waiting", "to": "Ready", "conditions": [ready], "duration": 0},
                       {"from": "Ready", "to": "Waiting", "conditions": [waiting], "duration": 0}]}


def write(name, doc):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("stickman", build_stickman())
    write("ui_window", build_window())
    write("fade", build_fade())
    write("chest_card", build_chest_card())
    write("chest_window", build_chest_window())
    write("reward_button", build_reward_button())
