#!/usr/bin/env python3
"""Writes assets/scenes/Game.json (the battle on the island) from the layout in island.py. Run it after
changing either and commit the output with it.

It places templates that other generators write (the fighter, the bot, the weapons and pick-ups): run
those first; a missing one stops it with the file named.
"""
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))
import island  # noqa: E402
import navigator_map  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "player"))
from make_player import world_effects  # noqa: E402
from ui.builder import (Format, Key, Literal, RECT_KEYS_PIVOT_FIRST, key_role, national_flags,  # noqa: E402
                        nine_slice_document, write_json)
import weapons as weapon_table  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
PPU = 100.0  # sprite pixels per world unit
# Height of the walking surface. Fighters stand with their origin about 1.5 units above their feet and
# are placed at y = 0 (arrivals, spawned bots), so the ground lies a little lower than that.
GROUND = -1.55
GROUND_LAYER = 6  # "Ground" in assets/data/physics.json
# Heights of the climbs' tops above the ground. A fighter stands 2.76 tall and jumps about 2.7 (the
# fighter's template), so: a terrace is jumped onto from the ground; a ledge, 2.1 above the terrace
# beside it, leaves 3.3 of room under it to walk and jump; a higher ledge is 2.0 above the ledge beside
# it. tools/island/validate_scene.py checks both the room under every ledge and the reach of every top.
TERRACE = 1.5
LEVELS = [TERRACE, 3.6, 5.6]  # the view shows two climbing heights in full; areas use the first two
STEP_GAP = 0.7    # gap between the steps of a climb
LEDGE = 0.3       # thickness of a ledge

# The closed area's tint of the world: the match manager sets only its opacity.
ZONE_TINT = "#1838c000"

# Match tuning (scene values of the match manager).
FIGHTERS = 48   # false deaths alone take about 39 in the 472 s of the six waves; the player's kills the rest
COUNT_WAVE = 1

ART = json.load(open(os.path.join(ASSETS, "art", "art.json")))


# Loot by rarity: the pick-ups common, the first two weapons by loot place uncommon (the likeliest
# class), the rest rare; the match manager reads the same bands from the weapon table.
LOOTS = [name for name, _ in weapon_table.AMMO] + ["Kit", "Armor"] + weapon_table.LOOT


def template(name):
    """A reference to a template written by another generator; a missing one stops this one."""
    path = os.path.join(ASSETS, "templates", name + ".json")
    if not os.path.exists(path):
        sys.exit(f"{path}: missing; run the generator that writes it first (tools/player, tools/bots)")
    return "template:" + name


# ---------------------------------------------------------------- world objects

# This file's key order and rounding, kept so the scenes regenerate unchanged.
KIT = Format(rect_keys=RECT_KEYS_PIVOT_FIRST, rect_size=(100, 100), position_digits=3)
rect, text, stretch, image, ui = KIT.rect, KIT.text, KIT.stretch, KIT.image, KIT.ui
button, counter, fade_panel = KIT.button, KIT.counter, KIT.fade_panel


def sprite(name, picture, x, y, order=0, scale=None, flip=False, color=None, size=None):
    return KIT.sprite_obj(name, picture, (x, y), order, scale, flip, color, size)


def art_size(picture):
    a = ART[picture]
    return a["w"] / PPU, a["h"] / PPU


def floor_box(name, x, y, w, h, friction=None, layer=GROUND_LAYER):
    """A solid floor whose top is at y, on the fighters' ground layer unless told otherwise."""
    box = {"type": "BoxCollider2D", "size": [round(w, 3), round(h, 3)], "offset": [0, round(-h / 2, 3)]}
    if friction is not None:
        box["friction"] = friction
    return {"name": name, "tag": "Floor", "layer": layer, "position": [round(x, 3), round(y, 3)],
            "components": [box]}


def exit_object(name, x, kind, arrival_dx=0.0, tag=None, height=6.0):
    """An exit: a trigger box whose offset x tells its kind (-1 left end, +1 right end, 0 passage/door).
    Its first child is where a fighter coming through the exit back appears."""
    offset = {"left": -1, "right": 1, "passage": 0}[kind]
    comps = [{"type": "BoxCollider2D", "isTrigger": True, "offset": [offset, round(height / 2, 3)],
              "size": [2 if kind != "passage" else 1.6, height]}, {"type": "Qel_TravelTrigger"}]
    o = {"name": name, "position": [round(x, 3), 0], "components": comps,
         "children": [{"name": "Arrival", "position": [round(arrival_dx, 3), 0.2]}]}
    if tag:
        o["tag"] = tag
    return o


BIOMES = {
    "1": {"ground": "ground_snow", "trees": ["tree_b_snow"], "extras": ["rock"], "platform": "platform_stone_snow",
          "tint": None, "soil": "#8a98a8ff", "hills": "_snow"},
    "2": {"ground": "ground_grass", "trees": ["tree_a", "tree_b"], "extras": ["bush", "rock"],
          "platform": "platform_wood", "tint": None, "soil": "#7a5a3cff"},
    "3": {"ground": "ground_grass", "trees": ["tree_a"], "extras": ["bush", "fence"],
          "platform": "platform_wood", "tint": None, "soil": "#7a5a3cff"},
    "4": {"ground": "ground_sand", "trees": ["tree_a"], "extras": ["rock", "bush"], "platform": "platform_stone",
          "tint": "#fff2d8ff", "soil": "#c99a5cff"},
}


def platform_layout(rng, half, levels, doors, plank):
    """Climbs spread along the area, kept off the edge exits, doors and passages. Each climb is a terrace
    standing on the ground (jumped onto from the ground), in some a ledge beside it (jumped onto from the
    terrace, with room to walk and jump under it) and, where the area has three heights, a higher ledge
    beside that one. Returns (x, top, planks) per platform, in order along the area."""
    out = []
    x = -half + 7
    while x < half - 7:
        steps = 1 + (rng.random() < 0.75)
        side = rng.choice((-1, 1))  # which way the climb rises
        widths = [rng.choice([1, 1, 2])] + [rng.choice([1, 2, 2])] * (steps - 1)
        span = sum(w * plank for w in widths) + STEP_GAP * (steps - 1)
        if x + span > half - 7:
            break
        if any(x - 3.0 < d < x + span + 3.0 for d in doors):
            x += 3.0
            continue
        cursor = x
        climb = []
        for k, w in enumerate(widths):
            climb.append((round(cursor + w * plank / 2, 2), LEVELS[k], w))
            cursor += w * plank + STEP_GAP
        out.extend(climb if side > 0 else [(round(2 * x + span - cx, 2), h, w) for cx, h, w in climb])
        x += span + rng.uniform(4.0, 8.0)
    return sorted(out)


def area_content(name, half, house_x, passage_xs):
    rng = random.Random("area-" + name)
    biome = BIOMES[name[1]]
    children = []
    # Backdrop: far and near hills, tinted a little per area.
    tint = biome["tint"]
    for i in range(int((2 * half + 10) // 25.6) + 1):
        children.append(sprite("HillsFar%d" % i, "hills_far" + biome.get("hills", ""), -half - 5 + i * 25.6, -0.3, -40,
                               color=tint))
    shift = 8 * rng.random()
    for i in range(int((2 * half + 10 + shift) // 25.6) + 1):
        children.append(sprite("HillsNear%d" % i, "hills_near" + biome.get("hills", ""), -half - 5 - shift + i * 25.6, -0.3, -35))
    for i in range(rng.randint(2, 4)):
        children.append(sprite("Cloud%d" % i, "cloud", rng.uniform(-half, half), rng.uniform(6.0, 8.5), -45,
                               scale=round(rng.uniform(0.7, 1.3), 2)))
    # Ground tiles and the one floor under the whole area.
    tile_w = art_size(biome["ground"])[0]
    x = -half - 6
    i = 0
    while x < half + 6:
        children.append(sprite("Ground%d" % i, biome["ground"], x, 0, -5))
        x += tile_w
        i += 1
    children.append(sprite("Soil", "white", 0, -4.0, -6, color=biome["soil"], size=[2 * half + 14, 6]))
    children.append(floor_box("Floor", 0, 0, 2 * half + 14, 4))
    # Trees and scenery, kept clear of doors and passages.
    busy = [house_x] if house_x is not None else []
    busy += passage_xs
    placed = 0
    tries = 0
    while placed < rng.randint(5, 8) and tries < 60:
        tries += 1
        tx = rng.uniform(-half + 3, half - 3)
        if any(abs(tx - b) < 4.5 for b in busy):
            continue
        pic = rng.choice(biome["trees"] + biome["extras"])
        order = -20 if pic.startswith("tree") else -12
        s = round(rng.uniform(0.85, 1.25), 2) if pic.startswith("tree") else None
        children.append(sprite("Scenery%d" % placed, pic, tx, 0.02, order, scale=s, flip=rng.random() < 0.5))
        busy.append(tx)
        placed += 1
    # Platforms.
    levels = 3 if (ord(name[0]) + int(name[1])) % 2 else 2
    # The match starts at the middle of its first area: no climb stands there.
    doors = ([house_x] if house_x is not None else []) + passage_xs + [0.0]
    for j, (px, py, width) in enumerate(platform_layout(rng, half, levels, doors, art_size(biome["platform"])[0])):
        group = {"name": "Platform%d" % j, "position": [px, py], "children": []}
        pw = art_size(biome["platform"])[0]
        if py == TERRACE:
            group["children"].append(sprite("Body", "white", 0, -py / 2, -3, color=biome["soil"],
                                            size=[round(width * pw - 0.1, 2), py]))
        for k in range(width):
            group["children"].append(sprite("Plank%d" % k, biome["platform"], (k - (width - 1) / 2) * pw, 0, -2))
        group["children"].append(floor_box("Floor", 0, 0, width * pw, LEDGE))
        if py == TERRACE:
            # The block under a terrace's top has slippery sides, so a fighter running into it and
            # jumping is not held back by rubbing against the wall, and it is no ground to the feet, so
            # a fighter that jumps into its side drops out of it instead of standing inside.
            group["children"].append(floor_box("Side", 0, -LEDGE, width * pw, py - LEDGE, friction=0, layer=0))
        children.append(group)
    # Loot points: on the ground and on some platforms.
    points = []
    terraces = [(c["position"][0], c["children"][-2]["components"][0]["size"][0] / 2 + 0.6)
                for c in children if c["name"].startswith("Platform") and c["position"][1] == TERRACE]
    for k in range(rng.randint(3, 5)):
        lx = rng.uniform(-half + 4, half - 4)
        while any(abs(lx - tx) < tw for tx, tw in terraces):  # not inside a terrace's block
            lx = rng.uniform(-half + 4, half - 4)
        points.append({"name": "Point%d" % k, "position": [round(lx, 2), 0.4]})
    plats = [c for c in children if c["name"].startswith("Platform")]
    # Items lie on the ground and on terraces, where every fighter can reach them.
    plats = [p for p in plats if p["position"][1] == TERRACE]
    for k, p in enumerate(rng.sample(plats, min(2, len(plats)))):
        points.append({"name": "Point%d" % (len(points)), "position": [p["position"][0], p["position"][1] + 0.4]})
    children.append({"name": "LootPoints", "children": points})
    return {"name": "Content", "position": [0, GROUND], "children": children}


def area_object(name, house_index):
    half = island.HALF_LENGTH[name]
    house_x = None
    for i, (a, hx) in enumerate(island.HOUSES):
        if a == name:
            house_x = hx
    passage_list = island.passages(name)
    # Passages stand at a third of the way in from each end: north on the left, south on the right.
    passage_xs = []
    for to in passage_list:
        north = to[1] < name[1]
        px = -half * 0.45 if north else half * 0.45
        if house_x is not None and abs(px - house_x) < 6:
            px += 7 if px > house_x else -7
        passage_xs.append(round(px, 2))
    children = [area_content(name, half, house_x, passage_xs)]
    left = exit_object(island.west_of(name), -half, "left", arrival_dx=3.0)
    left["children"].append(sprite("Sign", "exit_sign", 0, GROUND, -8, flip=True))
    children.append(left)
    if house_x is not None:
        art = {"name": "HouseFront", "position": [house_x, GROUND],
               "components": [{"type": "SpriteRenderer", "picture": "house_outside", "sortingOrder": -10}]}
        children.append(art)
        door = exit_object(str(house_index[name]), house_x, "passage", tag="Travel house trigger", height=2.4)
        children.append(door)
    for to, px in zip(passage_list, passage_xs):
        p = exit_object(to, px, "passage")
        p["children"].append(sprite("Door", "door", 0, GROUND, -9, color="#c8b89aff"))
        p["children"].append(sprite("Sign", "exit_sign", 1.0, GROUND, -8))
        children.append(p)
    right = exit_object(island.east_of(name), half, "right", arrival_dx=-3.0)
    right["children"].append(sprite("Sign", "exit_sign", 0, GROUND, -8))
    children.append(right)
    return {"name": name, "active": False, "children": children}


# The room inside a house: walls this far either side of its middle (the door it is entered by), and
# its wall strip repeated this far either side, so a view of any shape the room may be seen in is
# filled by the room (the camera stays between the walls, or centres a room narrower than the view).
ROOM_HALF = 13.0
ROOM_REACH = 40.0


def room_pieces():
    strip_w = 2.56  # the strip repeats at 256 px; its picture is 2 px wider, so neighbours overlap
    kids = []
    n = int(2 * ROOM_REACH // strip_w) + 1
    for i in range(n):
        kids.append(sprite("Wall%d" % i, "room_wall", round(-ROOM_REACH + i * strip_w, 2), 0, -30))
    end_w = art_size("room_end")[0]
    kids.append(sprite("EndLeft", "room_end", -ROOM_HALF - end_w / 2, 0, -28))
    kids.append(sprite("EndRight", "room_end", ROOM_HALF + end_w / 2, 0, -28))
    kids.append(sprite("Shelf", "room_shelf", -10.4, 0, -27))
    kids.append(sprite("FrameA", "room_frame_a", -7.6, 3.4, -27))
    kids.append(sprite("Window", "room_window", 1.5, 2.4, -27))
    kids.append(sprite("FrameB", "room_frame_b", 8.2, 3.5, -27))
    kids.append(sprite("LampA", "room_lamp", -2.2, 7.0, -26))
    kids.append(sprite("LampB", "room_lamp", 6.2, 7.0, -26))
    return kids


def room_wall(name, x):
    """A solid wall that ends a room: fighters stop against it and the camera keeps the view inside it."""
    return {"name": name, "layer": GROUND_LAYER, "position": [round(x, 3), 0],
            "components": [{"type": "BoxCollider2D", "size": [1, 14], "offset": [0, 4], "friction": 0}]}


def house_object(area, door_x):
    loot_world = (door_x + 2.0, GROUND + 0.4)
    return {
        "name": "house", "active": False, "position": [0, 0],
        "children": [
            {"name": "Room", "position": [door_x, GROUND], "children": room_pieces() + [
                floor_box("Floor", 0, 0, 2 * ROOM_REACH, 4),
            ]},
            # Loot laid here is placed at this point's world position with a scale of 30, so the point
            # itself is scaled down by that much.
            {"name": "LootPoint", "position": [loot_world[0], loot_world[1]], "scale": [1 / 30, 1 / 30, 1]},
            dict(exit_object(area, door_x - 4.0, "passage"),
                 children=[{"name": "Arrival", "position": [0, 0.2]},
                           sprite("Door", "door", 0, GROUND, -25)]),
            room_wall("WallLeft", door_x - ROOM_HALF - 0.5),
            room_wall("WallRight", door_x + ROOM_HALF + 0.5),
        ],
    }


# ---------------------------------------------------------------- user interface

def game_hud():
    top_left = (0, 1)
    kids = [
        # The settings button opens the top left corner, so the mini map can stand in the top right one,
        # clear of the fighter at 4:3 as well.
        button("SettingsButton", rect(top_left, pos=(54, -54), size=(72, 72)), "icon_settings", None,
               "Canvas", "Open"),
        counter("PlayersLeft", top_left, (104, -20), "icon_players", str(FIGHTERS), size=(124, 60)),
        counter("Kills", top_left, (240, -20), "icon_kills", "0", size=(124, 60)),
        ui("NicknameRow", rect(top_left, pos=(24, -92), size=(312, 40), pivot=(0, 1)),
           # On a dark chip like the counters, so the white name reads over a cloud or snow as well.
           [image("panel_dark", "#000000a0"),
            {"type": "NameTag", "Name": "Canvas/NicknameRow/Nickname", "MaxWidth": 250, "Place": False}], [
            ui("Flag", rect((0, 0.5), pos=(24, 0), size=(48, 36)), [image("us", raycast=False)]),
            ui("Nickname", rect((0, 0), (1, 1), pos=(30, 0), size=(-60, 0)), [dict(text(Literal("Player"), 26, "left", bold=True), wrap=False)]),
        ]),
        ui("Clock", rect((0.5, 1), pos=(0, -20), size=(170, 60), pivot=(0.5, 1)), [image("panel_dark", "#000000a0")], [
            ui("Icon", rect((0, 0.5), pos=(34, 0), size=(40, 40)), [image("icon_clock", raycast=False)]),
            ui("Time", rect((0, 0), (1, 1), pos=(22, 0), size=(-50, 0)), [text("2:00", 32, "center", bold=True),
                                                                        {"type": "Animator", "controller": "zone_clock"}]),
        ]),
        # The zone's words under the clock: which areas close and when, or that the player's own area
        # is closing or closed. Hidden while there is nothing to say.
        ui("ZoneNotice", rect((0.5, 1), pos=(0, -86), size=(460, 44), pivot=(0.5, 1)),
           [{"type": "ZoneNotice", "Panel": "Canvas/ZoneNotice/Panel", "Label": "Canvas/ZoneNotice/Panel/Text"}], [
            ui("Panel", stretch(), [image("panel_dark", "#000000b0")], [
                ui("Text", stretch(), [dict(text("", 24, "center", color="#ffd54aff", bold=True), wrap=False)]),
            ], active=False),
        ]),
        # The kill feed sits left of the jump and crouch column of the right edge.
        ui("DeadInfo", rect((1, 1), pos=(-150, -250), size=(300, 56), pivot=(1, 1)), [image("panel_dark", "#000000b0")], [
            ui("Entry", stretch(), [], [
                ui("Flag", rect((0, 0.5), pos=(36, 0), size=(48, 34)), [image("us", raycast=False)]),
                ui("Nickname", rect((0, 0), (1, 1), pos=(30, 0), size=(-110, 0)), [dict(text("", 26, "left"), wrap=False)]),
                ui("Skull", rect((1, 0.5), pos=(-30, 0), size=(40, 40)), [image("icon_skull", raycast=False)]),
            ]),
        ], active=False),
        # The fighter's controls are put here by the fighter's own interface.
        ui("InputPlayer", stretch(), []),
        ui("AllButtonsUi", stretch(), []),
        # Under the clock, clear of the controls at the bottom.
        ui("TravelButtons", rect((0.5, 1), pos=(0, -130), size=(240, 80)), [], [
            button("TravelButton", stretch(), "button_blue", "match.go", "GameManager", "TravelButtonDown",
                   active=False, icon="icon_arrow"),
            button("TravelButtonHouse", stretch(), "button", "match.enter", "GameManager", "TravelHouseButtonDown",
                   active=False, icon="icon_hand"),
        ], active=False),
        # The guidance arrows at mid height, clear of the mini map and the kill feed above them.
        ui("ArrowLeft", rect((0, 0.5), pos=(240, 0), size=(80, 80)),
           [image("icon_arrow", "#ffd54aff", raycast=False)], active=False),
        ui("ArrowRight", rect((1, 0.5), pos=(-240, 0), size=(80, 80)),
           [image("icon_arrow", "#ffd54aff", raycast=False)], active=False),
        ui("ExitMark", rect((0.5, 0.5), pos=(0, 120), size=(70, 70)),
           [image("icon_arrow", "#ffd54aff", raycast=False)], active=False),
    ]
    # The screen's controls have keys of their own (the fighter's bindings), so the keyboard's focus
    # only ever lands on the windows.
    for kid in kids:
        if kid["name"] in KEYS_OF_THEIR_OWN:
            kid["components"].append({"type": "NoKeyFocus"})
    kids.append(settings_window())
    kids.append(controls_help("Canvas/ControlsHelp"))
    kids.append(game_over_window())
    kids.append(tutorial_box())
    kids.append(fade_panel())
    return {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": "overlay",
                                              "referenceResolution": [1280, 720], "matchWidthOrHeight": 1,
                                              "fitWhole": True},
                                             {"type": "MatchSettings", "Window": "Canvas/SettingWindow",
                                              "HelpWindow": "Canvas/ControlsHelp",
                                              "SoundLabel": "Canvas/SettingWindow/Panel/Sound/Label"}],
            "children": kids}


KEYS_OF_THEIR_OWN = ("SettingsButton", "InputPlayer", "AllButtonsUi", "TravelButtons")


def settings_window():
    # The window opens while the match is paused, so its animation runs on real time.
    return ui("SettingWindow", stretch(), [image("white", "#00000080"),
                                           {"type": "Animator", "controller": "ui_window", "unscaledTime": True}], [
        ui("Panel", rect((0.5, 0.5), size=(560, 380)), [image("panel")], [
            ui("Title", rect((0.5, 1), pos=(0, -56), size=(480, 60)), [text("match.settings", 40, color="#3a3a4aff", bold=True)]),
            ui("Paused", rect((0.5, 1), pos=(0, -104), size=(480, 36)), [text("match.paused", 24, color="#6a6a7aff")]),
            button("Sound", rect((0.5, 0.5), pos=(0, 30), size=(300, 72)), "button_blue", "match.sound_on", "Canvas",
                   "ToggleSound", None, 26),
            button("Controls", rect((0.5, 0.5), pos=(0, -40), size=(300, 56)), "button_blue", "settings.controls",
                   "Canvas/SettingWindow/Panel/Controls", "Show", None, 24,
                   extra=[{"type": "ShowOnClick", "Target": "Canvas/ControlsHelp"}]),
            button("Main", rect((0.5, 0), pos=(-130, 70), size=(220, 80)), "button_red", "common.menu", "Canvas",
                   "Menu", None, 28),
            key_role(button("Close", rect((0.5, 0), pos=(130, 70), size=(220, 80)), "button", "match.resume", "Canvas",
                            "Close", None, 28), main=True, closes=True),
        ]),
    ], active=False)


def controls_help(path):
    """The desktop controls' help over the settings: the game writes its three columns from the table its
    controls read."""
    ink, columns = "#3a3a4aff", []
    for col, x, width, head in (("Actions", -290, 300, "controls.action"), ("Keys", 40, 300, "controls.keyboard"),
                                ("Pads", 330, 330, "controls.gamepad")):
        columns.append(ui(col + "Head", rect((0.5, 1), pos=(x, -130), size=(width, 34)),
                          [text(head, 20, "left", color="#e0a020ff", bold=True, wrap=False)]))
        columns.append(ui(col, rect((0.5, 1), pos=(x, -320), size=(width, 320)),
                          [text("", 24, "upper-left", color=ink, wrap=False)]))
    return ui("ControlsHelp", stretch(), [image("white", "#00000080"),
                                          {"type": "ControlsHelp", "Actions": path + "/Panel/Actions",
                                           "Keys": path + "/Panel/Keys", "Pads": path + "/Panel/Pads"}], [
        ui("Panel", rect((0.5, 0.5), size=(1060, 480)), [image("panel")], [
            ui("Title", rect((0.5, 1), pos=(0, -50), size=(700, 56)), [text("match.controls", 40, color=ink, bold=True)]),
            # Two lines at most, inside the panel in either language.
            ui("Hint", rect((0.5, 1), pos=(0, -90), size=(900, 48)),
               [text("controls.hint_short", 18, color="#8a8f9aff", wrap=True)]),
            *columns,
            key_role(button("Close", rect((1, 1), pos=(-30, -30), size=(74, 74)), "icon_close", None, path, "Hide"),
                     main=True, closes=True),
        ]),
    ], active=False)


def game_over_window():
    dark = "#3a3a4aff"
    return ui("GameOverWindow", stretch(), [image("white", "#000000a0")], [
        ui("Panel", rect((0.5, 0.5), size=(640, 600)), [image("panel")], [
            # The picture of the placing: the winner's cup, the top ten's medal, everyone else's clover.
            ui("Trophy", rect((0.5, 1), pos=(0, -72), size=(108, 108)), [
                image("result_win", raycast=False),
                {"type": "GameOverTrophy", "Win": "result_win", "TopTen": "result_top", "Rest": "result_rest"}]),
            # One line for every title in either language.
            ui("Title", rect((0.5, 1), pos=(0, -150), size=(600, 56)), [text("", 34, color=dark, bold=True)]),
            ui("NumberTop", rect((0.5, 1), pos=(0, -220), size=(300, 80)), [text("#1", 64, color="#e0a020ff", bold=True)]),
            ui("Kills", rect((0.5, 1), pos=(0, -290), size=(400, 44)), [], [
                ui("Icon", rect((0, 0.5), pos=(80, 0), size=(40, 40)), [image("icon_kills", "#3a3a4aff", raycast=False)]),
                ui("CountKills", stretch(), [text(Key("match.kills", 0), 30, color=dark)]),
            ]),
            ui("Reward", rect((0.5, 1), pos=(0, -345), size=(300, 56)), [], [
                ui("Coin", rect((0, 0.5), pos=(70, 0), size=(52, 52)), [image("icon_coin", raycast=False)]),
                ui("RewardCoin", stretch(), [text("0", 40, color=dark, bold=True)]),
            ]),
            button("VideoRewarded", rect((0.5, 0), pos=(0, 160), size=(300, 80)), "button_blue", "common.x2", "GameManager",
                   "isRewardedVideoADS", None, 34, icon="icon_video"),
            button("Main", rect((0.5, 0), pos=(-150, 60), size=(260, 84)), "button_red", "common.menu", "GameManager",
                   "Buttons", "Main", 30),
            key_role(button("Replay", rect((0.5, 0), pos=(150, 60), size=(260, 84)), "button", "match.replay",
                            "GameManager", "Buttons", "Replay", 30), main=True),
        ]),
    ], active=False)


def tutorial_box():
    """The message box of a battle: at the top, under the name, health and armour chips' line and the
    zone's words under the clock, left of the mini map, the navigator's pointer and the kill feed, and
    above the fighter's name; so clear of the fighter, the doors, the loot on the ground and the buttons
    along the bottom as well. The screen is at least 1280 canvas pixels wide at every shape, so the box
    keeps these places at all of them. Its picture and words stay inside it, clear of its close button."""
    return ui("TutorialBox", rect((0.5, 1), pos=(-110, -136), size=(580, 170), pivot=(0.5, 1)), [], [
        ui("Panel", stretch(), [image("panel")]),
        # From the top down, so even three lines end above the close button's keyboard ring.
        ui("Text", rect((0, 0), (1, 1), pos=(42, 26), size=(-124, -76)), [text("", 22, "upper-center", color="#3a3a4aff")]),
        ui("Picture", rect((0, 1), pos=(56, -56), size=(72, 72)), [image("icon_star", raycast=False)]),
        key_role(button("Close", rect((1, 0), pos=(-110, 32), size=(180, 48)), "button", "common.ok", "Tutorial",
                        "CloseTutorial", label_size=22), main=True, closes=True),
    ], active=False)


# ---------------------------------------------------------------- scenes

def flags():
    return national_flags()


def player_object():
    return {"name": "Player", "template": template("Player")[len("template:"):], "position": [0, 0.2]}


def hud_refs(c, exit_mark):
    """The match manager's references into the battle HUD under canvas path `c` (same for every island)."""
    return {
        "BlackPanel": c + "BlackPanel",
        "BluePanel": "WorldEffects/BluePanel",
        "CountKillsText": c + "Kills/Value",
        "GeneralCountPlayersText": c + "PlayersLeft/Value",
        "UiTimer": c + "Clock/Time",
        "Nickname": c + "NicknameRow/Nickname",
        "DeadInfoObj": c + "DeadInfo",
        "InputPlayer": c + "InputPlayer",
        "AllButtonsUi": c + "AllButtonsUi",
        "TravelButton": c + "TravelButtons/TravelButton",
        "TravelButtonHouse": c + "TravelButtons/TravelButtonHouse",
        "ArrowsPath": [c + "ArrowLeft", c + "ArrowRight", exit_mark],
        "GameOverWindow": c + "GameOverWindow",
        "SettingWindows": c + "SettingWindow",
        "Title": c + "GameOverWindow/Panel/Title",
        "NumberTop": c + "GameOverWindow/Panel/NumberTop",
        "CountKillsGameOver": c + "GameOverWindow/Panel/Kills/CountKills",
        "RewardCoin": c + "GameOverWindow/Panel/Reward/RewardCoin",
        "VideoRewardedButton": c + "GameOverWindow/Panel/VideoRewarded",
    }


# What the screen shows over the open full map: the windows, the tutorial's message, the map's own fade
# and the match's black fade. Each is a layer of its own above the navigator's canvas; the rest of the
# HUD (sticks, buttons, clock, kill feed, arrows) stays under it.
OVER_MAP = ("SettingWindow", "ControlsHelp", "GameOverWindow", "TutorialBox", "GrayPanel", "BlackPanel")
OVER_MAP_ORDER = 10  # the navigator's canvas draws at 5, the HUD's at 0


# The panels at the top of the battle screen that the fighters' tags keep clear of, so that a jumping
# fighter's tag never slips under them (the mini map marks itself in the navigator).
TAGS_KEEP_CLEAR = ("PlayersLeft", "Kills", "Clock", "DeadInfo")


def over_the_map(hud):
    """Adds the map's fade to the battle HUD (over the screen, under the black fade), lifts the windows
    above the navigator and marks the panels that tags keep clear of."""
    kids = hud["children"]
    kids.insert(len(kids) - 1, navigator_map.gray_panel(ui, image, stretch))
    for kid in kids:
        if kid["name"] in OVER_MAP:
            kid["components"].append({"type": "Canvas", "overrideSorting": True, "sortingOrder": OVER_MAP_ORDER})
        if kid["name"] in TAGS_KEEP_CLEAR:
            kid["components"].append({"type": "NameTagKeepOut"})


def keys_of_its_own(o):
    """The navigator's map opens and closes with keys of its own (the map key, the back key)."""
    o.setdefault("components", []).append({"type": "NoKeyFocus"})
    return o


def game_scene():
    house_index = {area: i for i, (area, _) in enumerate(island.HOUSES)}
    areas = [area_object(a, house_index) for a in island.AREAS]
    houses = [house_object(a, x) for a, x in island.HOUSES]
    hud = game_hud()
    c = "Canvas/"
    manager = {
        "type": "Qel_GameManager",
        "GeneralCountPlayers": FIGHTERS,
        "CountWave": COUNT_WAVE,
        "AllLevels": ["Levels/" + a for a in island.AREAS],
        "AllHouses": ["Houses/house[%d]" % i if i else "Houses/house" for i in range(len(houses))],
        "AllFlags": flags(),
        **hud_refs(c, c + "ExitMark"),
    }
    manager["BotObj"] = template("Bot")
    manager["Loots"] = [template(name) for name in LOOTS]
    # The message box hides itself, so its component lives on an object that stays active.
    tutorial = {"type": "Qel_TutorialManager", "TutorialText": c + "TutorialBox/Text", "TutorialObj": c + "TutorialBox"}
    objects = [
        # The ground line sits a third of the way up the view, above the sticks and the weapon bar.
        {"name": "CameraRig", "position": [0, GROUND + 2.0, -10], "components": [{"type": "Qel_CameraManager"}],
         "children": [{"name": "Main Camera", "tag": "MainCamera",
                       "components": [{"type": "Camera", "orthographicSize": 5.5, "backgroundColor": "#9fd4f5ff"}],
                       "children": [sprite("Sky", "sky", 0, 0, -100, size=[32, 12])]}]},
        {"name": "Levels", "children": areas},
        {"name": "Houses", "children": houses},
        player_object(),
        world_effects(ZONE_TINT),
        hud,
    ]
    objects.append(keys_of_its_own(navigator_map.navigator(rect, ui, image, button, text)))
    over_the_map(hud)
    objects += [
        {"name": "Tutorial", "components": [tutorial]},
        {"name": "GameManager", "components": [manager]},
    ]
    return {"objects": objects}


def main():
    write_json(os.path.join(ASSETS, "scenes", "Game.json"), nine_slice_document(game_scene()))


if __name__ == "__main__":
    main()
