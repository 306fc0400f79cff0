#!/usr/bin/env python3
"""Writes assets/scenes/Tutorial.json, the guided first match, from the layout in guided_island.py.

It shares the battle screen, the house, the exits and the navigator with the island's generator
(make_scenes.py) and adds what the guided match shows the player: the markers, the pointer hints and
the tutorial objects of the message box, in the order the script uses them:

  0 the house's marker in B1 (the player is told about the house when close to it)
  1 the pointer at the navigator, shown once the route to the house is drawn
  2 the pointer at the fire stick, shown on arrival in B2 where the pistol bot waits
  3 the med kit in the house, shown once the bat is in hand and the heal button is up
  4 the heal button itself, shown when the bat is taken (part of the fighter's screen controls)
  5 the heal button's pointer hint (part of the fighter's screen controls)
  6 the barricade before B2's east end, removed when the player is sent on
  7 the next point on the navigator map, in C2
  8 the shotgun bot, which steps out when the player reaches its post
  9 the shotgun bot's post in C2

Entries 4 and 5 live in the fighter's controls, which the fighter puts on screen when it is created,
so the scene names them by path in OtherObjPaths and the message box takes them up at its start.
Run it after changing the layout or the shared builders and commit the output with it.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import guided_island as land  # noqa: E402
import make_scenes as ms  # noqa: E402
import navigator_map  # noqa: E402
from make_scenes import (GROUND, art_size, button, exit_object, floor_box, image, rect, sprite, stretch,  # noqa: E402
                         text, ui)

FIGHTERS = 12  # the player, the two bots and the island's unseen rest: two kills never end the match
MARKER_GOLD = "#ffd54aff"
MAP_PATH = "Navigator/MiniMap/Window/Map"
HUD_BUTTONS = "Canvas/AllButtonsUi/Buttons/"
BIOME = {"1": ms.BIOMES["1"], "2": ms.BIOMES["2"]}


def find(obj, name):
    for child in obj.get("children", []):
        if child.get("name") == name:
            return child
    raise KeyError(name)


def marker(steps, bob=0.25):
    """A TutorialMarker: its children show only at the script's steps from..to, bobbing up and down."""
    return {"type": "TutorialMarker", "fromStep": steps[0], "toStep": steps[1], "bob": bob}


# ---------------------------------------------------------------- world

def wall(name, x):
    """A rock wall the fighters cannot pass: a tall solid box on the ground layer with rocks drawn over it."""
    w = 1.4
    body = floor_box("Collider", 0, 8.0, w, 8.0)
    kids = [sprite("Face", "white", 0, 3.0, -4, color="#6f6a64ff", size=[w, 6.0]),
            sprite("Cap", "rock", 0, 6.0, -3, scale=1.1),
            sprite("RockLow", "rock", -0.4, 0.3, -3, scale=1.4),
            sprite("RockHigh", "rock", 0.3, 2.6, -3, flip=True)]
    return {"name": name, "position": [round(x, 3), GROUND], "children": [body] + kids}


def backdrop(area, half, row):
    biome = BIOME[row]
    kids = []
    for i in range(int((2 * half + 10) // 25.6) + 1):
        kids.append(sprite("HillsFar%d" % i, "hills_far", -half - 5 + i * 25.6, -0.3, -40, color=biome["tint"]))
    for i in range(int((2 * half + 10) // 25.6) + 1):
        kids.append(sprite("HillsNear%d" % i, "hills_near", -half - 3 + i * 25.6, -0.3, -35))
    for i, cx in enumerate((-0.6 * half, 0.1 * half, 0.7 * half)):
        kids.append(sprite("Cloud%d" % i, "cloud", cx, 7.0 + i % 2, -45))
    tile_w = art_size(biome["ground"])[0]
    x, i = -half - 6, 0
    while x < half + 6:
        kids.append(sprite("Ground%d" % i, biome["ground"], x, 0, -5))
        x += tile_w
        i += 1
    kids.append(sprite("Soil", "white", 0, -4.0, -6, color=biome["soil"], size=[2 * half + 14, 6]))
    kids.append(floor_box("Floor", 0, 0, 2 * half + 14, 4))
    return kids


def scenery(spots, row):
    biome = BIOME[row]
    out = []
    for i, (x, pic) in enumerate(spots):
        pic = pic or biome["trees"][i % len(biome["trees"])]
        tree = pic.startswith("tree")
        out.append(sprite("Scenery%d" % i, pic, x, 0.02, -20 if tree else -12, flip=i % 2 == 1))
    return out


def house_marker(x):
    """Tutorial object 0: a gold arrow bobbing over the house door, with the glow of a point of interest."""
    return {"name": "HouseMarker", "position": [x, 0.0],
            "components": [marker((0, 3))],
            "children": [{"name": "Bob", "position": [0, 2.9], "children": [
                sprite("Glow", "loot_glow", 0, 0, 20, scale=1.6, color="#ffd54a90"),
                # The picture points right: turned a quarter clockwise it points down at the door.
                dict(sprite("Arrow", "icon_arrow", 0, 0, 21, color=MARKER_GOLD), rotation=-90),
            ]}]}


def barricade(x):
    """Tutorial object 6: planks across the way east, solid until the script removes them."""
    kids = [floor_box("Collider", 0, 6.0, 1.2, 6.0)]
    for i in range(3):
        kids.append(dict(sprite("Plank%d" % i, "fence", 0, 0.5 + i * 0.9, -4, scale=0.6), rotation=90 if i == 1 else 0))
    kids.append(sprite("Post", "white", 0, 1.4, -5, color="#5a3e26ff", size=[0.3, 2.8]))
    return {"name": "Barricade", "position": [x, GROUND], "children": kids}


def bot(name, x, active=True):
    o = {"name": name, "template": "Bot", "position": [x, 0.2]}
    if not active:
        o["active"] = False
    return o


def guard_post(x):
    """Tutorial object 9: the shotgun bot's post, sandbags and a lookout flag."""
    # It stands at a fighter's height, so "near" is measured as between two fighters.
    return {"name": "GuardPost", "position": [x, 0], "children": [
        sprite("Sandbags", "rock", 0, GROUND + 0.3, -8, scale=1.5, color="#b39a6cff"),
        sprite("Pole", "white", 0.9, GROUND + 1.6, -9, color="#4a3a2aff", size=[0.12, 3.2]),
        sprite("Banner", "white", 1.25, GROUND + 2.9, -9, color="#c0392bff", size=[0.7, 0.45]),
    ]}


def area(name, content, extra):
    """An area: its content first, its edge exits first and last among the colliders, walls before
    every edge the player may not use."""
    half = land.HALF_LENGTH[name]
    row = name[1]
    kids = [{"name": "Content", "position": [0, GROUND], "children": backdrop(name, half, row) + content}]
    left = exit_object(land.WEST[name], -half, "left", arrival_dx=3.0)
    left["children"].append(sprite("Sign", "exit_sign", 0, GROUND, -8, flip=True))
    kids.append(left)
    if (name, "west") not in land.OPEN_EDGES:
        kids.append(wall("WallWest", -half + land.WALL_INSET))
    for to, px in land.PASSAGES[name]:
        p = exit_object(to, px, "passage")
        p["children"].append(sprite("Door", "door", 0, GROUND, -9, color="#c8b89aff"))
        p["children"].append(sprite("Sign", "exit_sign", 1.0, GROUND, -8))
        kids.append(p)
    kids += extra
    if (name, "east") not in land.OPEN_EDGES:
        kids.append(wall("WallEast", half - land.WALL_INSET))
    right = exit_object(land.EAST[name], half, "right", arrival_dx=-3.0)
    right["children"].append(sprite("Sign", "exit_sign", 0, GROUND, -8))
    kids.append(right)
    return {"name": name, "active": name == land.START, "children": kids}


def areas():
    home, door_x, onward = land.HOUSE
    out = []
    # B1: the landing, the house and a gate on to B2 beside it.
    b1_extra = [
        {"name": "HouseFront", "position": [door_x, GROUND],
         "components": [{"type": "SpriteRenderer", "picture": "house_outside", "sortingOrder": -10}]},
        dict(exit_object("0", door_x, "passage", tag="Travel house trigger", height=2.4)),
        house_marker(door_x),
    ]
    out.append(area("B1", scenery([(-15.5, None), (-11.5, "bush"), (1.0, None), (12.0, "rock"), (15.0, None)], "1"),
                    b1_extra))
    # C1: rounds the map off; never visited.
    out.append(area("C1", scenery([(-8.0, None), (0.0, "rock"), (9.0, None)], "1"), []))
    # B2: the pistol bot; the player comes out of the house's back door at its west end.
    back_door = {"name": "house", "position": [land.HOUSE_EXIT_X, 0],
                 "children": [{"name": "Arrival", "position": [1.5, 0.2]},
                              sprite("HouseBack", "house_outside", 0, GROUND, -10, flip=True)]}
    half = land.HALF_LENGTH["B2"]
    b2_extra = [back_door, bot("PistolBot", 6.0), barricade(half - 4.0)]
    out.append(area("B2", scenery([(-6.0, None), (2.0, "bush"), (11.0, None), (14.5, "fence")], "2"), b2_extra))
    # C2: the shotgun bot's area.
    c2_extra = [guard_post(-2.0), bot("ShotgunBot", 5.0, active=False)]
    out.append(area("C2", scenery([(-17.0, None), (-9.0, "bush"), (9.0, None), (16.0, "rock")], "2"), c2_extra))
    return out


def house():
    """The house: the room and its exit as on the island, a bat lying by the wall and the med kit that
    appears once the bat is in hand. Its exit is the back door on to B2."""
    home, door_x, onward = land.HOUSE
    h = ms.house_object(onward, door_x)
    room_x = door_x - 5.0  # where the player stands after stepping in
    h["children"].append({"name": "Bat", "template": "Bat", "position": [room_x + 3.0, GROUND + 0.6]})
    # The kit appears as the bat is taken, just past where the bat lay, a step ahead of the player. The
    # view leads on ahead, so the kit stands between the left stick and the slot buttons on a wide
    # screen and inside the narrow view of an upright one; further on it would stand behind the slot
    # buttons, or out of an upright view.
    # The marker rides on the kit, so it goes when the kit is taken.
    kit = {"name": "KitSpot", "active": False, "position": [room_x + 3.2, GROUND], "children": [
        {"name": "Kit", "template": "Kit", "position": [0, 0.6], "children": [
            {"name": "Marker", "position": [0, 0], "components": [marker((3, 3))], "children": [
                {"name": "Bob", "position": [0, 1.0], "children": [
                    sprite("Glow", "loot_glow", 0, 0, 20, color="#7cff7a90"),
                    dict(sprite("Arrow", "icon_arrow", 0, 0, 21, color="#7cff7aff"), rotation=-90)]}]}]},
    ]}
    h["children"].append(kit)
    return h


# ---------------------------------------------------------------- screen

def pointer(name, anchor, pos, label, steps, turn):
    """A pointer hint on the battle screen: a bobbing hand turned towards a control, and a label."""
    return ui(name, rect(anchor, pos=pos, size=(320, 120)), [marker(steps, bob=10)], [
        ui("Bob", rect((0.5, 0.5), size=(320, 120)), [], [
            dict(ui("Hand", rect((0.5, 0.5), pos=(0, 20), size=(72, 72)), [image("icon_hand", MARKER_GOLD, raycast=False)]),
                 rotation=turn),
            # Wide enough for its words on one line in both languages.
            ui("Label", rect((0.5, 0.5), pos=(0, -38), size=(400, 40)), [image("panel_dark", "#000000a0", raycast=False)], [
                ui("Text", stretch(), [text(label, 22, bold=True)])]),
        ]),
    ], active=False)


def hud():
    canvas = ms.game_hud()
    kids = canvas["children"]
    # The exit mark stands in the world (it marks the house), so the screen keeps only the two arrows.
    kids.remove(find(canvas, "ExitMark"))
    # The guided match ends for good: the game-over window leads back to the menu only.
    panel = find(find(canvas, "GameOverWindow"), "Panel")
    panel["children"].remove(find(panel, "Replay"))
    menu = find(panel, "Main")
    menu["components"][0]["anchoredPosition"] = [0, 60]
    # Pointer hints, over the controls and under the windows.
    at = kids.index(find(canvas, "SettingWindow"))
    kids[at:at] = [
        pointer("NavigatorHint", (1, 1), (-300, -290), "tutorial.navigator", (2, 3), -35),
        pointer("FireHint", (1, 0), (-210, 380), "tutorial.stick_aim", (4, 4), 180),
    ]
    return canvas


def exit_mark():
    return {"name": "ExitMark", "active": False, "position": [0, 0], "children": [
        {"name": "Bob", "position": [0, 4.6], "children": [
            dict(sprite("Arrow", "icon_arrow", 0, 0, 22, color="#ffffffff", scale=0.8), rotation=-90)]}]}


def next_point():
    """Tutorial object 7: the next point on the navigator map, on C2's box."""
    x, y = navigator_map.COLUMN_X["C"], navigator_map.ROW_Y["2"]
    return ui("NextPoint", rect((0.5, 0.5), pos=(x + 60, y), size=(56, 56)),
              [image("icon_skull", "#ff5a4aff", raycast=False)])


# ---------------------------------------------------------------- scene

def tutorial_scene():
    c = "Canvas/"
    canvas = hud()
    levels = areas()
    manager = {
        "type": "Qel_GameManager",
        "GeneralCountPlayers": FIGHTERS,
        "CountWave": 1,
        "AllLevels": ["Levels/" + a for a in land.AREAS],
        "AllHouses": ["Houses/house"],
        "AllFlags": ms.flags(),
        **ms.hud_refs(c, "ExitMark"),
        "BotObj": "template:Bot",
    }
    other = [
        "Levels/B1/HouseMarker",
        c + "NavigatorHint",
        c + "FireHint",
        "Houses/house/KitSpot",
        None,
        None,
        "Levels/B2/Barricade",
        MAP_PATH + "/NextPoint",
        "Levels/C2/ShotgunBot",
        "Levels/C2/GuardPost",
    ]
    late = ["", "", "", "", HUD_BUTTONS + "HealButton", HUD_BUTTONS + "HealButton/Hint", "", "", "", ""]
    tutorial = {"type": "Qel_TutorialManager", "TutorialText": c + "TutorialBox/Text", "TutorialObj": c + "TutorialBox",
                "OtherObj": other, "OtherObjPaths": late}
    player = ms.player_object()
    player["position"] = [land.PLAYER_X, 0.2]
    ms.over_the_map(canvas)
    objects = [
        {"name": "CameraRig", "position": [land.PLAYER_X, GROUND + 3.0, -10], "components": [{"type": "Qel_CameraManager"}],
         "children": [{"name": "Main Camera", "tag": "MainCamera",
                       "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#9fd4f5ff"}],
                       "children": [sprite("Sky", "sky", 0, 0, -100, size=[32, 12])]}]},
        {"name": "Levels", "children": levels},
        {"name": "Houses", "children": [house()]},
        exit_mark(),
        player,
        ms.world_effects(ms.ZONE_TINT),
        canvas,
        ms.keys_of_its_own(navigator_map.navigator(rect, ui, image, button, text, land=land, marks=[next_point()])),
        {"name": "Tutorial", "components": [tutorial]},
        {"name": "GameManager", "components": [manager]},
    ]
    return {"objects": objects}


def main():
    ms.write_json(os.path.join(ms.ASSETS, "scenes", "Tutorial.json"), ms.nine_slice_document(tutorial_scene()))


if __name__ == "__main__":
    main()
