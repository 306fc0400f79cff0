#!/usr/bin/env python3
"""Writes assets/scenes/Main.json, the menu scene, and the menu's animation controllers
(assets/anim/menu_*.json). The canvas holds, bottom to top: the background, the main page, one module
per window from windows/, the profile editor, settings, flag list and avatar grid, the match loading
screen, the launch logo, the loading overlay, the tutorial's message box, the host's panels (the
rewarded clip, the promotion, the quit question) and the black fade panel.
Run it after changing it or a window module and commit the output with it.

A window module in windows/ exposes `build(ui, parent) -> dict`: `ui` is the scene's `Tree`
(tools/ui/builder.py), `parent` the path to build under; the returned dict holds the paths the
controllers need, at least "window". It may also name how the main page's entry for it opens it:
"entry": {"button": key of the main page's entry, "target": path, "operation": name, "argument": value}.
Results of the modules built before are in `ui.refs` by module name (the main page's in
`ui.refs["main_page"]`), the menu controller's object path in `ui.refs["controller"]`.
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
from ui.builder import DEFAULT as F, Tree, national_flags, nine_slice, write_json  # noqa: E402
from windows import loading, logo, main_page, profile_editor, promo_panel, settings, tutorial_box, tutorial_tour  # noqa: E402

OUT = os.path.join(ROOT, "assets", "scenes", "Main.json")
ANIM = os.path.join(ROOT, "assets", "anim")
CONTROLLER = "MainGame"  # the object carrying the menu controller
TUTORIAL = "Tutorial"    # the object carrying the tutorial's message box (it stays active)

# The windows opened from the main page, drawn above it in this order; one line per module of
# tools/menus/windows/ (its build(ui, parent) returns the window's paths and, when a main-page entry
# opens it, that entry's wiring).
WINDOWS = ["shop", "leaderboard", "missions", "owned_chests", "chests", "daily_reward", "video_panel", "erase_question",
           "levelup"]


def flags():
    """Every national flag, "us" first (the flag of a new profile)."""
    return national_flags()


def module(name):
    """A window's module in tools/menus/windows/; a missing one stops the generator with its name."""
    try:
        return importlib.import_module("windows." + name)
    except ModuleNotFoundError as e:
        if e.name != "windows." + name:
            raise
        sys.exit(f"tools/menus/windows/{name}.py: missing (named in WINDOWS)")


def wire_entry(ui, button, target, operation, argument=None):
    comp = next(c for c in ui.node(button)["components"] if c["type"] == "Button")
    comp.update(target=target, operation=operation, argument=argument)


def build_windows(ui, parent):
    entries = ui.refs["main_page"]["entries"]
    for name in WINDOWS:
        result = module(name).build(ui, parent)
        e = result.get("entry")
        if e:
            wire_entry(ui, entries[e["button"]], e["target"], e["operation"], e.get("argument"))
        ui.refs[name] = result


def notice(ui, parent):
    """A line of words over every window for a few seconds (what a price is missing). It stands along
    the bottom, under the shop's cards and the skin preview, where it hides no tab, title or price."""
    holder = ui.add(parent, "Notice", F.rect((0.5, 0), pos=(0, 60), size=(620, 64)))
    panel = ui.add(holder, "Panel", F.stretch(), [F.image("panel_dark", "#000000d0", raycast=False)], active=False)
    label = ui.text(panel, "Text", F.stretch(12), "", 28, bold=True, wrap=False)
    ui.component(holder, {"type": "MenuNotice", "Panel": panel, "Label": label})
    return holder


def save_notice(ui, parent):
    """The strip that says progress is not being saved; above every window, from the logo on."""
    holder = ui.add(parent, "SaveNotice", F.stretch())
    banner = ui.image(holder, "Banner", F.rect((0, 1), (1, 1), size=(0, 64), pivot=(0.5, 1)), None, "#a02818e8")
    ui.hide(banner)
    label = ui.text(banner, "Text", F.stretch(8), "", size=24, color="#ffffff", wrap=True)
    ui.component(holder, {"type": "SaveNotice", "Banner": banner, "Label": label})
    return holder


def scene():
    canvas = F.canvas("Canvas")
    ui = Tree(canvas)
    ui.refs = {"controller": CONTROLLER, "tutorial": TUTORIAL}
    c = "Canvas"
    ui.image(c, "Background", F.stretch(), "sky", coverAspect=True)  # keeps its shape at every window shape
    ui.image(c, "Hills", F.rect((0, 0), (1, 0), size=(0, 240), pivot=(0.5, 0)), "hills_far", "#ffffffd0")
    page = ui.refs["main_page"] = main_page.build(ui, c)
    build_windows(ui, c)
    promo_panel.entry(ui, c)
    tour = tutorial_tour.build(ui, page)
    edit = profile_editor.editor(ui, c, CONTROLLER)
    sets = settings.build(ui, c)
    flag_codes = flags()
    flag_list = profile_editor.flag_list(ui, c, CONTROLLER, flag_codes)
    grid = profile_editor.avatar_grid(ui, c, CONTROLLER)
    match = loading.match_screen(ui, c)
    start_logo = logo.build(ui, c)
    over = loading.overlay(ui, c, start_logo["window"])
    box = tutorial_box.build(ui, c, TUTORIAL)
    notice(ui, c)
    save_notice(ui, c)
    # The host's panels (the quit question among them) stand above every window.
    ui.refs["promo_panel"] = promo_panel.build(ui, c)
    fade = ui.fade_panel(c)
    nine_slice(canvas)
    ui.refs.update(profile_editor=edit, settings=sets, flag_list=flag_list, avatar_grid=grid, loading=match,
                   logo=start_logo, overlay=over, tutorial_box=box)
    r = ui.refs
    menu = {
        "type": "Qel_Main_Game",
        "isTest": False,
        "StartLogoWindow": start_logo["window"],
        "CheckInternetWindow": over["window"],
        "StartMainWindow": edit["window"],
        "MainWindow": page["window"],
        "SettingWindow": sets["window"],
        "SelectFlagWindow": flag_list["window"],
        "SelectAvatarWindow": grid["window"],
        "ShopWindow": r["shop"]["window"],
        "LeaderboardWindow": r["leaderboard"]["window"],
        "MissionWindow": r["missions"]["window"],
        "RewardWindow": r["owned_chests"]["window"],
        "NameInput": edit["input"],
        "FlagSelected": edit["flag"],
        "AllFalgSprite": flag_codes,
        "FlagImageMain": page["flag"],
        "NicknameMain": page["nickname"],
        "LevelMain": page["level"],
        "CoinMain": page["coins"],
        "CoinSelectAvatars": grid["coins"],
        "GemsMain": page["gems"],
        "ExpBar": page["exp"],
        "LoadingBar": match["bar"],
        "MainAnim": page["anim"],
        "LoadingAnim": match["screen"],
        "AllAvatars": ["avatar%d" % i for i in range(7)],
        "AvatarsImage": [page["avatar"], edit["avatar"], r["leaderboard"]["player_avatar"]],
        "AvatarGridImage": grid["cells"],
        "dayManager": r["daily_reward"]["controller"],
        "BlackPanel": fade,
        "EraseWindow": r["erase_question"]["window"],
    }
    ui.component(over["window"], {"type": "Qel_LoadingManager", "StartLogo": start_logo["window"],
                                  "LoadingWindow": over["loading_window"], "BlackPanel": fade})
    tutorial = {"type": "Qel_TutorialManager", "TutorialText": box["text"], "TutorialObj": box["box"],
                "OtherObj": tour["other"]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        canvas,
        {"name": TUTORIAL, "components": [tutorial]},
        {"name": CONTROLLER, "components": [menu]},
    ]}


# ------------------------------------------------------------------ animation controllers

def scale_curve(path, keys):
    return {"path": path, "property": "scale", "keys": keys}


def field_curve(path, component, field, keys, channel=None):
    d = {"path": path, "component": component, "field": field, "keys": keys}
    if channel:
        d["channel"] = channel
    return d


LOADING_WINDOW_SECONDS = 2.6  # how long the first visit's loading window plays


def controllers():
    return {
        "menu_main_page": {"defaultState": "Open", "states": [
            {"name": "Open", "loop": False, "clip": {"length": 0.25, "curves": [
                scale_curve("", [[0, [0.96, 0.96]], [0.25, [1, 1]]])]}},
            {"name": "Close", "loop": False, "clip": {"length": 0.3, "curves": [
                scale_curve("", [[0, [1, 1]], [0.1, [1.02, 1.02]], [0.3, [0.9, 0.9]]])]}},
        ]},
        "menu_loading_window": {"defaultState": "Play", "states": [
            {"name": "Play", "loop": False, "clip": {
                "length": LOADING_WINDOW_SECONDS,
                "curves": [
                    field_curve("LoadingWindow/Bar/Fill", "Image", "fillAmount",
                                [[0, 0], [0.6, 0.35], [1.4, 0.6], [2.3, 1]]),
                    scale_curve("LoadingWindow/Title", [[0, [0.9, 0.9]], [0.35, [1.04, 1.04]], [0.6, [1, 1]]]),
                ],
                "events": [{"time": LOADING_WINDOW_SECONDS - 0.05, "name": "LoadingWindowPlayed"}]}},
        ]},
        "menu_loading_screen": {"defaultState": "Open", "states": [
            {"name": "Open", "loop": False, "clip": {"length": 0.4, "curves": [
                scale_curve("Title", [[0, [0.7, 0.7]], [0.25, [1.06, 1.06]], [0.4, [1, 1]]])]}},
        ]},
        "menu_logo": {"defaultState": "Open", "states": [
            {"name": "Open", "loop": False, "clip": {"length": 0.6, "curves": [
                scale_curve("", [[0, [0.5, 0.5]], [0.35, [1.08, 1.08]], [0.6, [1, 1]]]),
                field_curve("Title", "Text", "color", [[0, 0], [0.3, 1]], "a")]}},
        ]},
    }


def main():
    write_json(OUT, scene())
    for name, doc in controllers().items():
        write_json(os.path.join(ANIM, name + ".json"), doc)


if __name__ == "__main__":
    main()
