#!/usr/bin/env python3
"""Writes assets/scenes/Sandbox.json: the engine showcase (physics, trigger, animated rig, text, button,
masked list, particles). Run it after changing it and commit both."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from ui.builder import Format, Literal, TEXT_KEYS_COLOR_FIRST, write_json  # noqa: E402

MASK = 3
OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "Sandbox.json"


# This file's key order, kept so the scene regenerates unchanged.
KIT = Format(text_keys=TEXT_KEYS_COLOR_FIRST, text_raycast=None, text_size=32, text_color="#ffffff",
             text_align="center", position_digits=None)
obj, sprite, rect = KIT.obj, KIT.sprite, KIT.rect


def text(value, size=32, color="#ffffff", align="center"):
    # The showcase draws its own words, in no particular language.
    return KIT.text(Literal(value), size, align, color)


def image(picture, color="#ffffff"):
    return KIT.image(picture, color)


def limb(name, pos, picture, order, children=()):
    return obj(name, pos, [sprite(picture, order)], children)


def stickman(name, x):
    # Bones: hips at the object's origin; lengths follow the rig pictures at 100 px per unit.
    arm = lambda side, order: limb("Arm" + side, (0, 0.48), "upper_arm", order, [
        limb("Forearm" + side, (0, -0.30), "forearm", order, [limb("Hand" + side, (0, -0.28), "hand", order)]
             + ([obj("Weapon", (0, -0.28))] if side == "R" else []))])
    leg = lambda side, order: limb("Leg" + side, (0, 0), "thigh", order, [
        limb("Shin" + side, (0, -0.38), "shin", order, [limb("Foot" + side, (0, -0.36), "foot", order)])])
    body = obj("Body", (0, 0), children=[
        leg("L", 1), leg("R", 3),
        limb("Torso", (0, 0), "torso", 2, [arm("L", 1), limb("Head", (0, 0.54), "head", 4), arm("R", 5)]),
    ])
    return obj(name, (x, -2.1), [{"type": "Animator", "controller": "stickman"}], [body])


def crate(i):
    x = -5.5 + i * 0.9
    return obj(f"Crate{i}", (x, 1.5 + (i % 3) * 1.3), [
        sprite(["ammo_pistol", "ammo_shotgun", "ammo_ak47", "ammo_sniper"][i % 4], 6, size=(0.6, 0.45)),
        {"type": "Rigidbody2D", "bodyType": "dynamic", "mass": 1},
        {"type": "BoxCollider2D", "size": [0.6, 0.45]},
    ], rotation=(i * 17) % 40 - 20)


def world():
    ground = [obj(f"Ground{i}", (-8 + i * 2.56, 0.5), [sprite("ground_grass", 5)]) for i in range(7)]
    return [
        obj("Camera", (0, 0), [{"type": "Camera", "orthographicSize": 3.6, "backgroundColor": "#8fd3ff"}],
            tag="MainCamera"),
        obj("Sky", (0, 0), [sprite("sky", -30, size=(12.8, 7.2))]),
        obj("HillsFar", (-12.8, -0.4), [sprite("hills_far", -20)]),
        obj("HillsNear", (-12.8, -1.2), [sprite("hills_near", -15)]),
        obj("TreeA", (4.6, -2.6), [sprite("tree_a", -5)]),
        obj("TreeB", (-3.2, -2.6), [sprite("tree_b", -6)]),
        obj("Floor", (0, -3.1), [{"type": "BoxCollider2D", "size": [18, 1.0]}], ground, tag="Floor"),
        obj("Ledge", (-4.3, -0.3), [sprite("platform_wood", 4, size=(2.56, 0.44)),
                                    {"type": "BoxCollider2D", "size": [2.5, 0.3], "offset": [0, 0.05]}]),
        *[crate(i) for i in range(6)],
        obj("TriggerZone", (-1.2, -2.0), [
            sprite("white", 3, color=[0.3, 0.6, 1.0, 0.35], size=(1.6, 1.2)),
            {"type": "BoxCollider2D", "size": [1.6, 1.2], "isTrigger": True},
            {"type": "ShowcaseTint"},
        ]),
        obj("Dropper", (-1.2, 3.0), [
            sprite("kit", 6, size=(0.5, 0.4)),
            {"type": "Rigidbody2D", "bodyType": "dynamic", "mass": 0.5},
            {"type": "BoxCollider2D", "size": [0.5, 0.4]},
        ]),
        stickman("Stickman", 2.2),
        obj("Sparks", (2.2, -0.5), [
            {"type": "ParticleSystem", "duration": 1.5, "loop": True, "startLifetime": [0.5, 1.0],
             "startSpeed": [1.5, 3.5], "startSize": [0.15, 0.3], "startColor": "#ffd166",
             "gravityModifier": 0.4, "rateOverTime": 0, "bursts": [[0, 30]], "shape": "cone", "shapeAngle": 35,
             "shapeDirection": 90, "maxParticles": 200,
             "colorOverLifetime": [[0, "#fff3b0"], [0.6, "#ff8c42"], [1, "#ff8c4200"]]},
            {"type": "ParticleRenderer", "picture": "spark", "sortingOrder": 20},
        ]),
    ]


def canvas():
    rows = [obj(f"Row{i}", components=[rect((0, 1), (1, 1), size=(0, 56), pivot=(0.5, 1)),
                                       image("panel_dark", "#ffffffd0")],
                children=[obj("Label", components=[rect((0, 0), (1, 1)),
                                                   text(["Bat", "Pistol", "Shotgun", "AK47", "Sniper rifle",
                                                         "Armour", "Med kit", "Ammunition", "得到奖励"][i], 26)])])
            for i in range(9)]
    return obj("Canvas", components=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
        rect((0, 0), (1, 1)),
    ], children=[
        obj("Title", components=[rect((0.5, 1), (0.5, 1), (0, -20), (900, 70), (0.5, 1)),
                                 text("Redazev engine sandbox", 46, "#1d1d24")]),
        obj("Reward", components=[rect((0.5, 1), (0.5, 1), (0, -92), (600, 60), (0.5, 1)),
                                  text("得到奖励 — Get reward", 38, "#b5179e")]),
        obj("Counter", components=[{"type": "ShowcaseCounter", "label": "Canvas/Counter/Label",
                                    "burst": "Sparks"}],
            children=[obj("Label", components=[rect((1, 1), (1, 1), (-150, -180), (260, 50)),
                                               text("Taps: 0", 30, "#1d1d24")])]),
        obj("Button", components=[rect((1, 1), (1, 1), (-150, -250), (240, 88)), image("button"),
                                  {"type": "Button", "target": "Canvas/Counter", "operation": "Add",
                                   "argument": 1}],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("Tap me", 34)])]),
        obj("List", components=[rect((0, 1), (0, 1), (30, -170), (300, 300), (0, 1)), image("panel"),
                                {"type": "Mask", "showMaskGraphic": True}][:MASK],
            children=[obj("Content", components=[rect((0, 1), (1, 1), (0, -10), (-20, 560), (0.5, 1)),
                                                 {"type": "VerticalLayoutGroup", "spacing": 6,
                                                  "padding": [8, 8, 0, 0], "childControlWidth": True}],
                          children=rows)]),
    ])


def main():
    doc = {"objects": world() + [canvas()]}
    write_json(str(OUT), doc)


if __name__ == "__main__":
    main()
