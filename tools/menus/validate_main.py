#!/usr/bin/env python3
"""Checks the cross-references of the menu scene that the menu's code relies on:

- every reference of the menu's components (the menu controller, the loading overlay, the settings
  panel, the tutorial's message box, scrolling lists, text fields, show-on-click helpers) and every
  button's target and object argument names an object of the scene;
- the menu controller's windows are all there; its avatar grid has seven cells, each with the avatar
  picture as child 0 and the price label as child 1; its avatar pictures and flag pictures exist;
  each flag of the flag list passes its own image and shows a picture of the flag list;
- the fade panel, the main page and the loading overlay have animators with the states and the event
  the code plays or waits for ("Close"/"Open", "Close", "LoadingWindowPlayed");
- every button gives a click sound, and every picture an image shows exists.

Other windows add their own checks to CHECKS. Usage: validate_main.py SCENE.json [--assets DIR].
Prints one line per problem and exits with 1 when there is any, 0 when the scene is sound.
"""
import argparse
import json
import os
import re
import sys

FLAG_DIR = "/usr/share/iso-flags-png-320x240"
WINDOWS = ("StartLogoWindow", "CheckInternetWindow", "StartMainWindow", "MainWindow", "SettingWindow",
           "SelectFlagWindow", "SelectAvatarWindow", "ShopWindow", "LeaderboardWindow", "MissionWindow",
           "RewardWindow")
# Fields that refer to scene objects, per component kind (Button's target and argument are checked apart).
REF_FIELDS = {
    "Qel_Main_Game": WINDOWS + ("NameInput", "FlagSelected", "FlagImageMain", "NicknameMain", "LevelMain",
                                "CoinMain", "CoinSelectAvatars", "GemsMain", "ExpBar", "LoadingBar", "MainAnim",
                                "LoadingAnim", "AvatarsImage", "AvatarGridImage", "BlackPanel", "dayManager"),
    "Qel_LoadingManager": ("StartLogo", "LoadingWindow", "BlackPanel", "mManager"),
    "Qel_Setting_Main_Manager": ("NickName", "FlagImage", "mManager", "SoundState", "SoundSwitch",
                                 "FullscreenState", "FullscreenSwitch"),
    "Qel_TutorialManager": ("TutorialText", "TutorialObj", "OtherObj"),
    "ScrollList": ("content",),
    "InputField": ("textComponent", "placeholder"),
    "ShowOnClick": ("Target",),
}


class Scene:
    def __init__(self, doc):
        self.roots = doc.get("objects", [])
        self.paths = {}
        for r in self.roots:
            self._index(r, r.get("name", ""))

    def _index(self, o, path):
        self.paths.setdefault(path, o)
        seen = {}
        for c in o.get("children", []):
            name = c.get("name", "")
            i = seen.get(name, 0)
            seen[name] = i + 1
            self._index(c, path + "/" + (name if i == 0 else "%s[%d]" % (name, i)))

    def find(self, path):
        return self.paths.get(re.sub(r"\[0\]", "", path)) if isinstance(path, str) else None

    def walk(self):
        return self.paths.items()


def comps(o, kind=None):
    return [c for c in o.get("components", []) if kind is None or c.get("type") == kind]


def load_controller(assets, name):
    try:
        return json.load(open(os.path.join(assets, "anim", name + ".json")))
    except (OSError, ValueError):
        return None


def states_of(ctrl):
    return {s.get("name") for s in ctrl.get("states", [])} if ctrl else set()


def events_of(ctrl):
    out = set()
    for s in (ctrl or {}).get("states", []):
        clip = s.get("clip")
        if isinstance(clip, dict):
            out.update(e.get("name") for e in clip.get("events", []))
    return out


def validate(doc, assets, label):
    problems = []

    def bad(path, what):
        problems.append("%s: %s: %s" % (label, path, what))

    scene = Scene(doc)
    try:
        art = set(json.load(open(os.path.join(assets, "art", "art.json"))))
    except (OSError, ValueError):
        art = None
    flags = {f[:-4] for f in os.listdir(FLAG_DIR) if f.endswith(".png")} if os.path.isdir(FLAG_DIR) else set()

    def picture_exists(name):
        return art is None or name in art or name in flags

    def ref(path, field, value):
        for v in value if isinstance(value, list) else [value]:
            if v is not None and scene.find(v) is None:
                bad(path, "field %s refers to \"%s\", which is no object of the scene" % (field, v))

    menu = None
    for path, o in scene.walk():
        for c in comps(o):
            kind = c.get("type")
            for field in REF_FIELDS.get(kind, ()):
                if field in c:
                    ref(path, field, c[field])
            if kind == "Qel_Main_Game":
                menu = (path, c)
            if kind == "Button":
                ref(path, "target", c.get("target"))
                arg = c.get("argument")
                if isinstance(arg, dict):
                    ref(path, "argument", arg.get("object"))
                if not comps(o, "ButtonSound"):
                    bad(path, "button gives no click sound (no ButtonSound)")
            if kind == "Image" and c.get("picture") and not picture_exists(c["picture"]):
                bad(path, "picture \"%s\" is neither in art.json nor a flag" % c["picture"])
            if kind == "Animator" and load_controller(assets, c.get("controller", "")) is None:
                bad(path, "animator controller \"%s\" has no file in anim/" % c.get("controller"))
    if menu is None:
        bad("(scene)", "no object carries a Qel_Main_Game")
        return problems
    mpath, m = menu
    for w in WINDOWS:
        if not m.get(w):
            bad(mpath, "field %s names no window" % w)
    check_avatars(scene, mpath, m, picture_exists, bad)
    check_flags(scene, mpath, m, picture_exists, bad)
    check_animators(scene, mpath, m, assets, bad)
    for check in CHECKS:
        check(scene, doc, assets, bad)
    return problems


def check_avatars(scene, mpath, m, picture_exists, bad):
    pictures = m.get("AllAvatars", [])
    if len(pictures) != 7:
        bad(mpath, "AllAvatars must hold the seven avatar pictures, holds %d" % len(pictures))
    for p in pictures:
        if not picture_exists(p):
            bad(mpath, "avatar picture \"%s\" is not in art.json" % p)
    cells = m.get("AvatarGridImage", [])
    if len(cells) != 7:
        bad(mpath, "AvatarGridImage must hold seven cells, holds %d" % len(cells))
    for path in cells:
        cell = scene.find(path)
        if cell is None:
            continue
        kids = cell.get("children", [])
        if not comps(cell, "Image"):
            bad(path, "an avatar cell's own image is its selection frame; it has none")
        if len(kids) < 2 or not comps(kids[0], "Image") or kids[1].get("name") != "Price":
            bad(path, "an avatar cell needs the avatar picture as child 0 and the price label as child 1")


def check_flags(scene, mpath, m, picture_exists, bad):
    codes = m.get("AllFalgSprite", [])
    if not codes or codes[0] != "us":
        bad(mpath, "AllFalgSprite must start with \"us\", the flag of a new profile")
    for code in codes:
        if not picture_exists(code):
            bad(mpath, "flag picture \"%s\" does not exist" % code)
    known = set(codes)
    for path, o in scene.walk():
        for b in comps(o, "Button"):
            if b.get("operation") != "SelectFlag":
                continue
            arg = b.get("argument")
            own = arg.get("object") if isinstance(arg, dict) else None
            if scene.find(own) is not o:
                bad(path, "a flag passes its own image: argument {\"object\": \"%s\"}" % path)
            pics = [c.get("picture") for c in comps(o, "Image")]
            if not pics or pics[0] not in known:
                bad(path, "the flag's picture is not one of AllFalgSprite")


def check_animators(scene, mpath, m, assets, bad):
    def animator(path):
        o = scene.find(path) if isinstance(path, str) else None
        a = comps(o, "Animator") if o else []
        return load_controller(assets, a[0].get("controller", "")) if a else None

    for field, needed in (("BlackPanel", {"Close", "Open"}), ("MainAnim", {"Close"})):
        missing = needed - states_of(animator(m.get(field)))
        if missing:
            bad(mpath, "the animator of %s needs the states %s" % (field, sorted(missing)))
    overlay = scene.find(m.get("CheckInternetWindow"))
    if overlay is not None:
        if not comps(overlay, "Qel_LoadingManager"):
            bad(m["CheckInternetWindow"], "the loading overlay carries no Qel_LoadingManager")
        if "LoadingWindowPlayed" not in events_of(animator(m["CheckInternetWindow"])):
            bad(m["CheckInternetWindow"], "no animation event \"LoadingWindowPlayed\" ends the loading window")


# Checks added by other windows: functions (scene, doc, assets, bad).
CHECKS = []


# ---- shop, leaderboard, level-up reward and UI particles

REF_FIELDS.update({
    "Qel_Shop_Manager": ("ShopWindow", "ButtonSelectedImage", "ConfimSkin", "SkinsCases", "Coin", "Gems"),
    "Qel_Leaderboard_manager": ("Player", "AllOtherPlayers"),
    "Qel_StartMainWindow": ("LevelRewardWindow", "ParticleCoin"),
})
# Highest argument + 1 of the shop's buttons, by operation.
SHOP_ARGUMENTS = {"SelectWindow": 3, "SelectedSkin": 10, "BuySkinCoin": 5, "BuySkinGems": 10, "BuyCoinInGems": 4}


def _child(o, *indexes):
    for i in indexes:
        kids = o.get("children", []) if o else []
        o = kids[i] if i < len(kids) else None
    return o


def _has(o, kind):
    return o is not None and bool(comps(o, kind))


def _texts_below(o):
    return _has(o, "Text") or any(_texts_below(c) for c in (o or {}).get("children", []))


def _components(scene, kind):
    return [(path, o, c) for path, o in scene.walk() for c in comps(o, kind)]


def check_shop(scene, doc, assets, bad):
    for path, o, shop in _components(scene, "Qel_Shop_Manager"):
        if len(shop.get("ShopWindow", [])) != 3 or len(shop.get("ButtonSelectedImage", [])) != 3:
            bad(path, "the shop needs three tabs and three tab highlights")
        for h in shop.get("ButtonSelectedImage", []):
            if scene.find(h) is not None and not _has(scene.find(h), "Image"):
                bad(h, "a tab highlight needs an Image")
        cards = shop.get("SkinsCases", [])
        if len(cards) != 10:
            bad(path, "SkinsCases must hold the ten skin cards, holds %d" % len(cards))
        for card_path in cards:
            card = scene.find(card_path)
            if card is None:
                continue
            if _child(card, 1) is None or _child(card, 0, 3) is None or _child(card, 0, 2, 1) is None:
                bad(card_path, "a skin card needs child 1 (worn), child 0/3 (lock) and child 0/2/0, 0/2/1 "
                               "(price and use buttons)")
            elif not _texts_below(_child(card, 0, 2, 1)):
                bad(card_path, "the use button of a skin card has no text for its label")
        preview = scene.find(shop.get("ConfimSkin"))
        if preview is not None and len(preview.get("children", [])) < 10:
            bad(shop["ConfimSkin"], "the preview needs one child per skin, 0 to 9")
    shops = {p for p, _, _ in _components(scene, "Qel_Shop_Manager")}
    for path, o, b in _components(scene, "Button"):
        limit = SHOP_ARGUMENTS.get(b.get("operation"))
        if limit is None or b.get("target") not in shops:
            continue
        arg = b.get("argument")
        if not isinstance(arg, int) or not 0 <= arg < limit:
            bad(path, "%s takes a whole number 0 to %d, the button passes %r" % (b["operation"], limit - 1, arg))


def check_leaderboard(scene, doc, assets, bad):
    for path, o, board in _components(scene, "Qel_Leaderboard_manager"):
        player = scene.find(board.get("Player"))
        if player is not None and not all(_has(_child(player, i), k) for i, k in
                                          ((1, "Text"), (2, "Image"), (3, "Text"), (4, "Image"), (5, "Text"))):
            bad(board["Player"], "the player's row needs rank, avatar, name, flag and kills as children 1 to 5")
        for row_path in board.get("AllOtherPlayers", []):
            row = scene.find(row_path)
            if row is None:
                continue
            if not all(_has(_child(row, i), k) for i, k in ((1, "Image"), (2, "Text"), (3, "Image"), (4, "Text"))):
                bad(row_path, "a row needs avatar, name, flag and kills as children 1 to 4")
            elif not re.fullmatch(r"-?\d+", comps(_child(row, 4), "Text")[0].get("text", "")):
                bad(row_path, "a row's kills text must be a whole number")


def check_level_reward(scene, doc, assets, bad):
    for path, o, c in _components(scene, "Qel_StartMainWindow"):
        window = scene.find(c.get("LevelRewardWindow"))
        if window is not None:
            if not _has(_child(window, 0, 0, 2), "Text"):
                bad(c["LevelRewardWindow"], "child 0/0/2 of the level-up window must be the level text")
            anims = comps(window, "Animator") or comps(_child(window, 0) or {}, "Animator")
            ctrl = load_controller(assets, anims[0].get("controller", "")) if anims else None
            if "Close" not in states_of(ctrl):
                bad(c["LevelRewardWindow"], "the level-up window's animator needs a \"Close\" state")
        burst = scene.find(c.get("ParticleCoin"))
        if burst is not None and not _has(burst, "ParticleSystem"):
            bad(c["ParticleCoin"], "the coin burst needs a ParticleSystem")
    for path, o, c in _components(scene, "Qel_UIParticleSystem"):
        if not _has(o, "ParticleSystem"):
            bad(path, "a UI particle graphic needs a ParticleSystem on its own object")


CHECKS += [check_shop, check_leaderboard, check_level_reward]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("scene")
    ap.add_argument("--assets", default=None)
    args = ap.parse_args()
    assets = args.assets or os.path.dirname(os.path.dirname(os.path.abspath(args.scene)))
    try:
        doc = json.load(open(args.scene, encoding="utf-8"))
    except (OSError, ValueError) as e:
        print("%s: cannot read: %s" % (args.scene, e))
        return 1
    problems = validate(doc, assets, os.path.basename(args.scene))
    for p in problems:
        print(p)
    if not problems:
        print("%s: the menu's windows, references, pictures and animations agree" % os.path.basename(args.scene))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
