#!/usr/bin/env python3
"""Writes assets/scenes/Main.json, the menu scene: the canvas, the screens of the menu itself (main page,
profile editor, settings, match loading screen, loading overlay, logo), one module per window from
windows/, the tutorial message box and the black fade panel on top, and the objects carrying the
controllers. Run it after changing it or a window module and commit the output with it.

A window module in windows/ exposes `build(ui, parent) -> dict`: `ui` is the scene's `Tree`
(tools/ui/builder.py), `parent` the path to build under; the returned dict holds the paths the
controllers need, at least "window". Results of the modules built before are in `ui.refs` by module
name, the menu controller's object path in `ui.refs["controller"]`.
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
from ui.builder import DEFAULT as F, Tree, write_json  # noqa: E402

OUT = os.path.join(ROOT, "assets", "scenes", "Main.json")
CONTROLLER = "MainGame"  # the object carrying the menu controller

# The windows opened from the main page, drawn above it in this order; one line per module. A module
# not written yet stands as its named, empty, hidden window so the main page's buttons still work.
WINDOWS = [
    ("shop", "ShopWindow"),
    ("leaderboard", "LeaderboardWindow"),
    ("missions", "MissionWindow"),
    ("owned_chests", "RewardWindow"),
    ("chests", "OpenedChestPanel"),
    ("daily_reward", "CalendarWindow"),
    ("video_panel", "RewardedVideoWindow"),
    ("promo_panel", "PromoWindow"),
    ("levelup", "LevelRewardWindow"),
]


def module(name):
    try:
        return importlib.import_module("windows." + name)
    except ModuleNotFoundError as e:
        if e.name != "windows." + name:
            raise
        return None


def build_window(ui, parent, name, object_name):
    m = module(name)
    if m is not None:
        return m.build(ui, parent)
    return {"window": ui.add(parent, object_name, active=False)}


def scene():
    canvas = F.canvas("Canvas")
    ui = Tree(canvas)
    ui.refs = {"controller": CONTROLLER}
    c = "Canvas"
    ui.image(c, "Background", F.stretch(), "sky")
    ui.refs["main_page"] = module("main_page").build(ui, c)
    for name, object_name in WINDOWS:
        ui.refs[name] = build_window(ui, c, name, object_name)
    ui.refs["loading"] = module("loading").build(ui, c)
    fade = ui.fade_panel(c)
    page = ui.refs["main_page"]
    screen = {"type": "StartScreen", "BlackPanel": fade, **page["screen"],
              "LoadingBar": ui.refs["loading"]["bar"], "LoadingScreen": ui.refs["loading"]["screen"]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        canvas,
        {"name": CONTROLLER, "components": [screen]},
    ]}


def main():
    write_json(OUT, scene())


if __name__ == "__main__":
    main()
