#!/usr/bin/env python3
"""Writes the fighter's content: the player template (rig, skins, armour, held weapons, holsters, corpse,
head canvas), its screen controls, the lying weapon items with their tuning, the pick-ups, projectiles,
blasts, blood, the pick-up popup, the layer table and the small animation controllers (camera shake,
damage flash, popup). Run it after changing it and commit the output with it."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from ui.builder import Format, nine_slice_document, write_json  # noqa: E402
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
ART = json.load(open(os.path.join(ASSETS, "art", "art.json")))
PPU = 100.0
RIG = 1.5          # the rig's pictures are drawn 1.5 times their pixel size, to fill the body collider
BASE = 100         # sorting order of the fighter's back arm; other parts stack above it

# Layers (see assets/data/physics.json).
L_GROUND, L_WEAPON, L_PLAYER, L_ENEMY, L_PICKUP, L_CORPSE, L_ATTACK = 6, 8, 9, 10, 11, 12, 13


def mask(*layers):
    return sum(1 << l for l in layers)


# ------------------------------------------------------------------ weapons and their tuning

# The weapon kinds and their tuning: assets/data/weapons.json, one row a kind.
from weapons import AMMO, KINDS, WEAPONS as WEAPON_ROWS  # noqa: E402
WEAPONS = {w["name"]: (w["picture"], w["class"], w["damage"], w["shootDelay"], w["magazine"], w["automatic"],
                       w["reload"], w["reserve"], w["sound"]) for w in WEAPON_ROWS}
# Bag indicator: low, middle, high fill.
BAG_SPRITES = [p if p in ART else "icon_bullets" for p in ("bag_low", "bag_middle", "bag_high")]
# The fighters' bodies: with the jump's push of 800 for one physics step of 0.02 s, a body of 1.5
# leaves the ground at 10.7 units per second and climbs about 2.8 units under the gravity of 20, enough
# for a terrace from the ground and for a ledge from the terrace beside it.
BODY_MASS = 1.5
JUMP_FORCE = 800
FIST_DAMAGE = [8, 13]
BAT_DAMAGE = [22, 34]

# Pick-ups: object name (a template takes its file's name, and items are known by name), picture.
PICKUPS = AMMO + [("Armor", "armor_pickup"), ("Kit", "kit")]


# The fighter's texts are bold and never wrap.
KIT = Format(text_bold=True, text_wrap=False)
obj, sprite, rect, text, image, ui = KIT.obj, KIT.sprite, KIT.rect, KIT.text, KIT.image, KIT.ui


def art_size(picture, scale=1.0):
    a = ART[picture]
    return a["w"] / PPU * scale, a["h"] / PPU * scale


def point(picture, key):
    """Offset in units (at pixel size) from the picture's pivot to one of its named points."""
    a = ART[picture]
    px, py = a["pivot"]
    mx, my = a[key]
    return (mx - px) * a["w"] / PPU, (py - my) * a["h"] / PPU


# ------------------------------------------------------------------ the player's figure

def held_weapon(kind, order):
    pic, cls, dmg, delay, mag, auto, reload, _, sound = WEAPONS[kind]
    mx, my = point(pic, "muzzle")
    flash = obj("Flash", (mx, my), [sprite("muzzle_flash", order + 1, color=[1, 1, 1, 0])])
    firepos = obj("Firepos", (mx, my))
    # Held pictures sit in the rig, which already draws them 1.5 times larger.
    grip = (0, -0.06)
    comps = [sprite(pic, order),
             {"type": "Qel_WeaponManager", "WeaponType": cls, "Damage": dmg, "ShootDelay": delay,
              "MaxAmmoCase": mag, "isAvtomatic": auto, "ReloadDelay": reload, "Firepos": f"{WEAPON_PATH}/{kind}/Firepos",
              "pController": ".", "isEqipid": True, "anim": ".", "AmmoCount": 0, "isPlayerWeapon": True,
              "ShotSound": sound}]
    return obj(kind, grip, comps, [flash, firepos], active=False)


WEAPON_PATH = "Body/Torso/ArmR/ForearmR/Weapon"


def limb(name, pos, picture, order, children=(), skins=None, extra=()):
    comps = [sprite(picture, order)]
    kids = list(extra)
    for skin_name, skin_pic, skin_order, scale in (skins or []):
        s = obj(skin_name, (0, 0), [sprite(skin_pic, skin_order)], active=False)
        if scale != 1:
            s["scale"] = [scale, scale, 1]
        kids.append(s)
    return obj(name, pos, comps, kids + list(children))


def skin_pieces(part, order, pic_part, scale=1.0):
    return [(f"Skin{i}", f"skin{i}_{pic_part}", order + 2, scale) for i in range(10)]


def rig():
    o_arm_l, o_leg_l, o_torso, o_leg_r, o_head, o_arm_r = (BASE + 10 * i for i in range(6))

    def arm(side, order):
        forearm_kids = [limb("Hand" + side, (0, -0.28), "hand", order)]
        if side == "R":
            forearm_kids.append(obj("Weapon", (0, -0.28), children=[held_weapon(k, order - 3) for k in KINDS]))
        forearm = limb("Forearm" + side, (0, -0.30), "forearm", order, forearm_kids,
                       skins=skin_pieces("forearm", order, "upper_arm", 0.9))
        return limb("Arm" + side, (0, 0.48), "upper_arm", order, [forearm], skins=skin_pieces("arm", order, "upper_arm"))

    def leg(side, order):
        shin = limb("Shin" + side, (0, -0.38), "shin", order, [limb("Foot" + side, (0, -0.36), "foot", order)],
                    skins=skin_pieces("shin", order, "thigh", 0.92))
        return limb("Leg" + side, (0, 0), "thigh", order, [shin], skins=skin_pieces("leg", order, "thigh"))

    eyes = obj("Eyes", (0.1, 0.2), [sprite("white", o_head + 1, color="#ffffffff", size=(0.07, 0.07))])
    helmet = obj("Helmet", (0, 0), [sprite("armor_helmet", o_head + 4)], active=False)
    head = limb("Head", (0, 0.54), "head", o_head, skins=skin_pieces("head", o_head, "head"), extra=[eyes, helmet])
    vest = obj("Vest", (0, 0), [sprite("armor_vest", o_torso + 4)], active=False)
    # Holsters: long guns across the back, pistols and melee weapons at the hip.
    back = obj("Back", (-0.08, 0.3), children=[
        obj(k, (0, 0), [sprite(WEAPONS[k][0], o_arm_l - 2)], rotation=-60, active=False)
        for k in KINDS if WEAPONS[k][1] == 2])
    hip = obj("Hip", (0.02, 0.02), children=[
        obj(k, (0, 0), [sprite(WEAPONS[k][0], o_leg_r + 3)], rotation=-90, active=False)
        for k in KINDS if WEAPONS[k][1] == 1] + [
        obj(k, (-0.05, 0), [sprite(WEAPONS[k][0], o_leg_l - 1)], rotation=-110, active=False)
        for k in KINDS if WEAPONS[k][1] == 0])
    torso = limb("Torso", (0, 0), "torso", o_torso, [arm("L", o_arm_l), head, arm("R", o_arm_r), back],
                 skins=skin_pieces("torso", o_torso, "torso"), extra=[vest])
    body = obj("Body", (0, -0.2), children=[leg("L", o_leg_l), leg("R", o_leg_r), torso, hip])
    body["scale"] = [-RIG, RIG, 1]   # the pictures face right; the fighter faces left at scale +1
    return body


def corpse():
    """The ragdoll: a torso thrown by the death, head, arms and legs pinned to it (rig units, scaled)."""
    def part(name, pos, picture, mass, collider, order, joint=False, limits=None, extra=()):
        comps = [sprite(picture, order), {"type": "Rigidbody2D", "mass": mass, "angularDamping": 0.5}, collider]
        if joint:
            j = {"type": "HingeJoint2D", "connectedBody": "PhisicsBody/Torso", "anchor": [0, 0],
                 "autoConnectedAnchor": True}
            if limits:
                j.update({"useLimits": True, "lowerAngle": limits[0], "upperAngle": limits[1]})
            comps.append(j)
        return obj(name, pos, comps, list(extra), layer=L_CORPSE)

    def capsule(w, h, off):
        return {"type": "CapsuleCollider2D", "size": [w, h], "offset": [0, off]}

    def arm(side, order):
        return part("Arm" + side, (0, 0.48), "upper_arm", 0.75, capsule(0.12, 0.6, -0.28), order, joint=True,
                    extra=[obj("Forearm", (0, -0.30), [sprite("forearm", order)],
                               [obj("Hand", (0, -0.28), [sprite("hand", order)])])])

    def leg(side, order):
        return part("Leg" + side, (0, 0), "thigh", 1.25, capsule(0.14, 0.8, -0.38), order, joint=True,
                    limits=[-80, 80], extra=[obj("Shin", (0, -0.38), [sprite("shin", order)],
                                                 [obj("Foot", (0, -0.36), [sprite("foot", order)])])])

    kids = [
        part("Torso", (0, 0), "torso", 3, capsule(0.16, 0.6, 0.27), BASE + 20),
        part("Head", (0, 0.54), "head", 1, {"type": "CircleCollider2D", "radius": 0.2, "offset": [0, 0.2]},
             BASE + 40, joint=True, limits=[-40, 40]),
        arm("L", BASE), arm("R", BASE + 50), leg("L", BASE + 10), leg("R", BASE + 30),
    ]
    dead = {"type": "Qel_DeadScript", "rBody": "PhisicsBody/Torso", "Legs": ["PhisicsBody/LegL", "PhisicsBody/LegR"]}
    return obj("PhisicsBody", (0, -0.2), [dead], kids, active=False, layer=L_CORPSE, scale=[RIG, RIG, 1])


def head_canvas(name_color="#ffffffff"):
    """Name, flag and the reload bar over the head; the controller flips it to stay readable."""
    def rect(pos, size, amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5)):
        return KIT.rect(amin, amax, pos, size, pivot)
    name = obj("Name", (0, 0), [rect((4, 3), (60, 10)), {"type": "Text", "text": "Player", "fontSize": 7,
                                                      "bold": True, "color": name_color, "wrap": False,
                                                      "raycastTarget": False}])
    flag = obj("Flag", (0, 0), [rect((-24, 3), (9, 6.5)), {"type": "Image", "picture": "us", "raycastTarget": False}])
    fill = obj("Fill", (0, 0), [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                                {"type": "Image", "picture": "bar_fill", "color": "#ffd54aff", "fillMethod": "horizontal",
                                 "raycastTarget": False}])
    reload = obj("ReloadPanel", (0, 0), [rect((0, -5), (34, 4)), {"type": "Image", "picture": "bar_bg",
                                                               "raycastTarget": False}], [fill], active=False)
    info = obj("Info", (0, 0), [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                                {"type": "NameTag", "Name": "Canvas/Info/Name", "Flag": "Canvas/Info/Flag", "MaxWidth": 56}],
               [name, reload, flag])
    return obj("Canvas", (0, 1.75), [{"type": "Canvas", "renderMode": "world", "sortingOrder": 5},
                                      rect((0, 1.75), (70, 24))], [info], scale=[0.05, 0.05, 1])


# The rig's ten skinned parts: controller field -> bone path (the bot's template uses the same rig).
SKIN_PATHS = {
    "HeadSkin": "Body/Torso/Head", "BodySkin": "Body/Torso",
    "RightHandSkin": "Body/Torso/ArmR", "RightHandmSkin": "Body/Torso/ArmR/ForearmR",
    "LeftHandSkin": "Body/Torso/ArmL", "LeftHandmSkin": "Body/Torso/ArmL/ForearmL",
    "RightLegSkin": "Body/LegR", "RightLegmSkin": "Body/LegR/ShinR",
    "LeftLegSkin": "Body/LegL", "LeftLegmSkin": "Body/LegL/ShinL",
}


# The player's own fighter stands out among the bots: a gold ring glows at its feet (it goes with the
# living body, so a corpse has none) and its name reads in gold.
PLAYER_GOLD = "#ffd54aff"


def marked(body):
    feet = round((-1.5 - body["position"][1]) / RIG, 3)  # the feet, in the body's own scale
    body["children"].insert(0, obj("Mark", (0, feet), [sprite("player_ring", BASE - 5)]))
    return body


def player():
    skin_paths = SKIN_PATHS
    controller = {
        "type": "Qel_PlayerController",
        "PlayerName": "Canvas/Info/Name", "FlagImage": "Canvas/Info/Flag",
        "TriggerGround": "TriggerGround", "WatsIsGround": mask(L_GROUND),
        "CanvasTransform": "Canvas",
        "Weapons": [f"{WEAPON_PATH}/Bat", f"{WEAPON_PATH}/Pistol", f"{WEAPON_PATH}/Ak47"],
        "WeaponsCase": [f"{WEAPON_PATH}/{k}" for k in KINDS],
        "PrefabWeapons": [f"template:{k}" for k in KINDS],
        "Bags": ["Body/Torso/Back", "Body/Hip"],
        "TriggerWeapon": "TriggerWeapon", "WatsIsWeapon": mask(L_WEAPON), "WatsIsAmmo": mask(L_PICKUP),
        "BagSprites": BAG_SPRITES,
        "UIEqipAmmoObj": "template:AmmoPopup",
        "ammoSprite": [pic for _, pic in PICKUPS],
        "ReloadPanel": "Canvas/Info/ReloadPanel",
        "Bullet": "template:Bullet", "BulletShotgun": "template:ShotgunBlast",
        "HitCollider": "HitFist", "HitWeaponCollider": "HitBat",
        "Health": 100, "Armor": 0,
        "Armors": ["Body/Torso/Vest", "Body/Torso/Head/Helmet"],
        "ParticleBlood": "template:BloodHit", "ParticleExtraBlood": "template:BloodKill",
        "Body": "Body", "PhisicsBody": "PhisicsBody",
        "EyesObj": "Body/Torso/Head/Eyes",
        "JumpForce": JUMP_FORCE, "BulletSpeed": 30,
    }
    for field, path in skin_paths.items():
        controller[field] = [f"{path}/Skin{i}" for i in range(10)]

    def volume(name, damage, sound, x):
        return obj(name, (x, 0.1), [{"type": "CircleCollider2D", "radius": 0.45, "isTrigger": True, "enabled": False},
                                    {"type": "Qel_HitManager", "Damage": damage, "isPlayer": True, "Sound": sound}],
                   layer=L_ATTACK)

    return obj("Player", (0, 0), [
        {"type": "Rigidbody2D", "mass": BODY_MASS, "gravityScale": 1, "fixedRotation": True},
        {"type": "CapsuleCollider2D", "size": [0.5, 2.76], "offset": [0, -0.12], "friction": 0.6},
        {"type": "Animator", "controller": "stickman"},
        controller,
        {"type": "PlayerHudSpawner", "Hud": "template:PlayerHud"},
        {"type": "PlayerDesktopControls"},
    ], [
        marked(rig()), corpse(), head_canvas(PLAYER_GOLD),
        obj("TriggerGround", (0, -1.5)),
        obj("TriggerWeapon", (0, -1.0)),
        # Melee volumes reach in front of the fighter (it faces -x at scale +1).
        volume("HitFist", FIST_DAMAGE, "punch", -0.75),
        volume("HitBat", BAT_DAMAGE, "bat", -0.95),
    ], tag="Player", layer=L_PLAYER)


# ------------------------------------------------------------------ screen controls

def round_button(name, anchor, pos, size, icon, operation, argument=None, active=True, children=()):
    comps = [image("button_round"), {"type": "Button", "target": "PlayerHud", "operation": operation,
                                      "argument": argument}]
    kids = list(children) + [ui("Icon", rect((0.5, 0.5), pos=(0, 0), size=(size * 0.55, size * 0.55)),
                                [image(icon, raycast=False)])]
    return ui(name, rect(anchor, pos=pos, size=(size, size)), comps, kids, active)


def stick(name, anchor, pos, right):
    knob = ui("Knob", rect((0.5, 0.5), size=(92, 92)), [image("stick_knob", raycast=False)])
    return ui(name, rect(anchor, pos=pos, size=(200, 200), pivot=(0.375, 0.375)),
              [image("stick_base", "#ffffffc8"), {"type": "Qel_VirtualJoystick", "isRightJoystick": right}], [knob])


def weapon_case(name, picture, firearm, active=False):
    kids = [ui("Picture", rect((0.5, 0.5), pos=(0, 8), size=(96, 48)),
               [image(picture, raycast=False, preserveAspect=True)])]
    if firearm:
        kids.append(ui("Ammo", rect((0.5, 0), pos=(0, 18), size=(110, 28)), [text("0/0", 22)]))
    return ui(name, rect((0.5, 0.5), size=(104, 104)), [image("weapon_case")], kids, active)


def hud():
    # The layout keeps the middle of the screen, where the camera frames the fighter (up to 216 reference
    # pixels either side of the centre, from the ground line at a third of the height up), free at
    # 4:3 (960 wide) to 19.5:9 (1560 wide): sticks in the bottom corners, the weapon bar and the
    # buttons for the weapon in hand at the bottom centre under the ground line, heal over the move
    # stick at the left edge, jump and crouch over the attack stick at the right edge.
    controls = ui("Controls", rect((0, 0), (1, 1)), [], [
        stick("MoveStick", (0, 0), (150, 130), False),
        stick("AttackStick", (1, 0), (-200, 130), True),
    ])
    buttons = ui("Buttons", rect((0, 0), (1, 1)), [], [
        round_button("JumpButton", (1, 0), (-78, 430), 104, "icon_jump", "Jump"),
        round_button("CrouchButton", (1, 0), (-78, 310), 92, "icon_crouch", "SitButton"),
        round_button("ReloadButton", (0.5, 0), (-120, 192), 76, "icon_reload", "ReloadWeapon", active=False),
        round_button("PickUpButton", (0.5, 0), (120, 192), 84, "icon_hand", "EquipObjButton", active=False),
        round_button("HealButton", (0, 0), (78, 330), 96, "icon_kit", "HealthButton", active=False, children=[
            ui("Hint", rect((0.5, 1), pos=(0, 50), size=(64, 64)), [image("icon_arrow", "#ffd54aff", raycast=False)],
               active=False),
            # How many kits the bag holds: a dark chip on the button's top right corner, inside the screen.
            ui("KitCount", rect((1, 1), pos=(-10, -12), size=(36, 32)), [image("panel_dark", "#000000c0", raycast=False), text("0", 22, bold=True)]),
        ]),
        ui("SlotButtons", rect((0.5, 0), pos=(0, 0), size=(0, 0)), [], [
            ui("Slot1", rect((0.5, 0), pos=(-40, 192), size=(56, 56)),
               [image("button_blue"), {"type": "Button", "target": "PlayerHud", "operation": "ChangeWeapon", "argument": 0}],
               [ui("Label", rect((0, 0), (1, 1)), [text("1", 28)])]),
            ui("Slot2", rect((0.5, 0), pos=(40, 192), size=(56, 56)),
               [image("button_blue"), {"type": "Button", "target": "PlayerHud", "operation": "ChangeWeapon", "argument": 1}],
               [ui("Label", rect((0, 0), (1, 1)), [text("2", 28)])], active=False),
        ]),
    ])
    cases = [weapon_case("EmptyHand", "hand", False, active=True)] + [
        weapon_case(k, WEAPONS[k][0], WEAPONS[k][1] != 0) for k in KINDS]
    bar = ui("WeaponBar", rect((0.5, 0), pos=(0, 76), size=(0, 0)), [{"type": "WeaponBarLayout", "spacing": 110}], cases)

    def stat(name, y, icon, value):
        return ui(name, rect((0, 1), pos=(24, y), size=(150, 50), pivot=(0, 1)), [image("panel_dark", "#000000a0")], [
            ui("Icon", rect((0, 0.5), pos=(28, 0), size=(38, 38)), [image(icon, raycast=False)]),
            ui("Value", rect((0, 0), (1, 1), pos=(24, 0), size=(-56, 0)), [text(value, 28, "left")]),
        ])
    # The heal's countdown joins the health and armour chips at the left edge, off the fighter.
    heal_panel = ui("HealPanel", rect((0, 1), pos=(24, -264), size=(210, 38), pivot=(0, 1)), [image("bar_bg")], [
        ui("Bar", rect((0, 0), (1, 1), size=(-8, -8)),
           [image("bar_fill", "#5ad16aff", raycast=False, fillMethod="horizontal")], [
            ui("Group", rect((0, 0), (1, 1)), [], [ui("Seconds", rect((0, 0), (1, 1)), [text("5.5", 24)])]),
        ]),
    ], active=False)
    panel = ui("Panel", rect((0, 0), (1, 1)), [], [
        stat("Health", -150, "icon_heart", "100"),
        stat("Armour", -206, "icon_shield", "0"),
        ui("Bag", rect((0, 1), pos=(184, -150), size=(50, 50), pivot=(0, 1)), [image(BAG_SPRITES[0], raycast=False,
                                                                                         preserveAspect=True)]),
        bar, heal_panel,
    ])
    p = "PlayerHud/"
    link = {"type": "PlayerHudLink",
            "DragButton": p + "Buttons/PickUpButton", "BagImage": p + "Panel/Bag",
            "ArmorText": p + "Panel/Armour/Value",
            "WeaponsCasesUI": [p + "Panel/WeaponBar/" + n for n in ["EmptyHand"] + KINDS],
            "ButtonsChangeWeapon": [p + "Buttons/SlotButtons/Slot1", p + "Buttons/SlotButtons/Slot2"],
            "ReloadButton": p + "Buttons/ReloadButton",
            "HealthText": p + "Panel/Health/Value", "ButtonHealth": p + "Buttons/HealButton",
            "KitCountText": p + "Buttons/HealButton/KitCount", "PanelHealth": p + "Panel/HealPanel",
            "PanelHealthText": p + "Panel/HealPanel/Bar/Group/Seconds",
            "JumpButton": p + "Buttons/JumpButton", "CrouchButton": p + "Buttons/CrouchButton"}
    # References in a template start at its root, which is named PlayerHud.
    link = {k: (v.replace(p, "", 1) if isinstance(v, str) else [x.replace(p, "", 1) for x in v]) if k != "type" else v
            for k, v in link.items()}
    # The desktop keys press these controls themselves, so the keyboard's focus leaves them alone.
    root = ui("PlayerHud", rect((0, 0), (1, 1)), [link, {"type": "NoKeyFocus"}], [panel, controls, buttons])
    for b in walk(root):
        for c in b.get("components", []):
            if c.get("type") == "Button" and c.get("target") == "PlayerHud":
                c["target"] = "."
    return root


def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)


def ammo_popup():
    return ui("AmmoPopup", rect((0.5, 0.5), size=(150, 56)), [{"type": "Animator", "controller": "ammo_popup"}], [
        ui("Icon", rect((0, 0.5), pos=(30, 0), size=(52, 44)), [image("ammo_pistol", raycast=False, preserveAspect=True)]),
        ui("Text", rect((0, 0), (1, 1), pos=(30, 0), size=(-60, 0)), [text("+30", 30, "left", "#ffe066ff")]),
    ])


# ------------------------------------------------------------------ items, shots and effects

def weapon_item(kind):
    pic, cls, dmg, delay, mag, auto, reload, reserve, sound = WEAPONS[kind]
    w, h = art_size(pic, RIG)
    return obj(kind, (0, 0), [
        sprite(pic, BASE - 10, size=(w, h)),
        {"type": "Rigidbody2D", "mass": 1, "angularDamping": 1},
        {"type": "BoxCollider2D", "size": [round(w * 0.9, 3), round(max(h, 0.2), 3)], "friction": 0.8},
        {"type": "Qel_WeaponManager", "WeaponType": cls, "Damage": dmg, "ShootDelay": delay, "MaxAmmoCase": mag,
         "isAvtomatic": auto, "ReloadDelay": reload, "AmmoCount": reserve, "ShotSound": sound},
    ], [obj("Glow", (0, 0), [sprite("loot_glow", BASE - 12, color="#ffe9a0b0", size=(w * 1.2, w * 1.2))])],
        layer=L_WEAPON)


def pickup(name, picture):
    w, h = art_size(picture, 1.2)
    return obj(name, (0, 0), [
        sprite(picture, BASE - 10, size=(w, h)),
        {"type": "Rigidbody2D", "mass": 0.5, "fixedRotation": True},
        {"type": "BoxCollider2D", "size": [round(w, 3), round(h, 3)], "offset": [0, round(h / 2, 3)]},
    ], [obj("Glow", (0, h / 2), [sprite("loot_glow", BASE - 12, color="#ffe9a090", size=(w * 1.5, w * 1.5))])],
        layer=L_PICKUP)


def projectile(name, radius, length):
    return obj(name, (0, 0), [
        {"type": "Rigidbody2D", "mass": 0.05, "gravityScale": 0, "fixedRotation": True},
        {"type": "CircleCollider2D", "radius": radius, "isTrigger": True},
        {"type": "Qel_BulletManager"},
    ], [obj("Tracer", (0, 0), [sprite("bullet", BASE + 70, size=(length, length / 4))])], layer=L_ATTACK)


def blast():
    w, h = art_size("shell_blast", 1.2)
    # The puff points left at scale +1, the way a fighter faces at +1.
    puff = obj("Puff", (0, 0), [sprite("shell_blast", BASE + 70, color="#ffffffd0", size=(w, h), flip=True)])
    return obj("ShotgunBlast", (0, 0), [{"type": "Qel_Bullet", "Bullet": "template:Pellet"}], [puff], layer=L_ATTACK)


def blood(name, count, speed, size):
    return obj(name, (0, 0), [
        {"type": "ParticleSystem", "duration": 0.5, "loop": False, "startLifetime": [0.35, 0.8],
         "startSpeed": speed, "startSize": size, "startColor": "#b3121cff", "gravityModifier": 1.2,
         "rateOverTime": 0, "bursts": [[0, count]], "shape": "circle", "maxParticles": 80,
         "simulationSpace": "world", "colorOverLifetime": [[0, "#d0202aff"], [0.7, "#8a0b12ff"], [1, "#8a0b1200"]]},
        {"type": "ParticleRenderer", "picture": "blood", "sortingOrder": BASE + 80},
    ])


# ------------------------------------------------------------------ animation controllers

def controllers():
    shake = {
        "parameters": [],
        "defaultState": "Still",
        "states": [
            {"name": "Still", "clip": {"length": 0.1, "loop": True, "curves": []}},
            {"name": "Shake", "loop": False, "clip": {"length": 0.16, "loop": False, "curves": [
                {"path": "", "property": "position.x", "relative": True,
                 "keys": [[0, 0], [0.03, 0.06], [0.07, -0.05], [0.11, 0.03], [0.16, 0]]},
                {"path": "", "property": "position.y", "relative": True,
                 "keys": [[0, 0], [0.04, -0.04], [0.09, 0.03], [0.16, 0]]}]}},
        ],
        "transitions": [{"from": "Shake", "to": "Still", "hasExitTime": True, "exitTime": 1}],
    }
    flash = {
        "parameters": [],
        "defaultState": "idle",
        "states": [
            {"name": "idle", "clip": {"length": 0.1, "loop": True, "curves": [
                {"path": "", "component": "Image", "field": "color", "channel": "a", "keys": [[0, 0]]}]}},
            {"name": "damage", "loop": False, "clip": {"length": 0.45, "loop": False, "curves": [
                {"path": "", "component": "Image", "field": "color", "channel": "a",
                 "keys": [[0, 0.9], [0.5, 0]]}]}},
        ],
        "transitions": [{"from": "damage", "to": "idle", "hasExitTime": True, "exitTime": 1}],
    }
    popup = {
        "parameters": [],
        "defaultState": "Show",
        "states": [{"name": "Show", "loop": False, "clip": {"length": 1.6, "loop": False, "curves": [
            {"path": "Icon", "property": "position.y", "relative": True, "keys": [[0, 40], [1.6, 150]]},
            {"path": "Text", "property": "position.y", "relative": True, "keys": [[0, 40], [1.6, 150]]},
            {"path": "Icon", "component": "Image", "field": "color", "channel": "a", "keys": [[0, 1], [1.0, 1], [1.6, 0]]},
            {"path": "Text", "component": "Text", "field": "color", "channel": "a", "keys": [[0, 1], [1.0, 1], [1.6, 0]]},
        ]}}],
        "transitions": [],
    }
    return {"camera_shake": shake, "damage_flash": flash, "ammo_popup": popup}


def physics():
    return {
        "gravity": [0, -20],
        "layers": {"names": {"Default": 0, "Ground": L_GROUND, "Weapon": L_WEAPON, "Player": L_PLAYER,
                             "Enemy": L_ENEMY, "Pickup": L_PICKUP, "Corpse": L_CORPSE, "Attack": L_ATTACK}},
        # Fighters pass through each other, items and corpses; shots and blows only meet fighters.
        "collision matrix": [
            ["Player", "Enemy"], ["Enemy", "Enemy"], ["Player", "Player"],
            ["Player", "Weapon"], ["Enemy", "Weapon"], ["Player", "Pickup"], ["Enemy", "Pickup"],
            ["Player", "Corpse"], ["Enemy", "Corpse"], ["Corpse", "Corpse"],
            ["Weapon", "Weapon"], ["Weapon", "Pickup"], ["Pickup", "Pickup"], ["Weapon", "Corpse"], ["Pickup", "Corpse"],
            ["Attack", "Attack"], ["Attack", "Default"], ["Attack", "Ground"], ["Attack", "Weapon"],
            ["Attack", "Pickup"], ["Attack", "Corpse"],
        ],
    }


def world_effects(tint=None):
    """The canvas drawn over the world and under the HUD and the map: the closed area's tint of the
    world (`tint`, the match manager's blue panel, when the scene has a zone), the closed area's
    glowing edge and the player's hit flash (ZoneLook hands the flash to the fighter)."""
    kids = []
    if tint:
        kids.append(ui("BluePanel", rect((0, 0), (1, 1)), [image("white", tint, raycast=False)]))
    kids.append(ui("ZoneEdge", rect((0, 0), (1, 1)), [image("zone_edge", "#ffffff00", raycast=False)]))
    kids.append(ui("DamageFlash", rect((0, 0), (1, 1)),
                   [image("hurt_edge", "#ffffff00", raycast=False), {"type": "Animator", "controller": "damage_flash"}]))
    return {"name": "WorldEffects",
            "components": [{"type": "Canvas", "renderMode": "camera", "sortingOrder": -20},
                           {"type": "ZoneLook", "Edge": "WorldEffects/ZoneEdge", "DamageFlash": "WorldEffects/DamageFlash"}],
            "children": kids}


def range_scene():
    """A short firing range for the fighter alone: screenshots, scripted runs and benchmarks."""
    ground = [obj(f"Ground{i}", (-12 + i * 2.56, -1.5), [sprite("ground_grass", 5)]) for i in range(10)
              ] if "ground_grass" in ART else []
    floor = obj("Floor", (0, -1.5), [{"type": "BoxCollider2D", "size": [60, 1], "offset": [0, -0.5]}], ground,
                tag="Floor", layer=L_GROUND)
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": "overlay"},
                                               rect((0, 0), (1, 1))]}
    backdrop = [obj("Sky", (0, 1.5), [sprite("sky", -100, size=(20, 11.25))])] if "sky" in ART else []
    if "hills_far" in ART:
        backdrop.append(obj("Hills", (-10, -1.2), [sprite("hills_far", -40)]))
    return {"objects": [
        obj("Camera", (0, 1.5), [{"type": "Camera", "orthographicSize": 4, "backgroundColor": "#9fd4f5ff"}],
            tag="MainCamera"),
        *backdrop, floor,
        {"name": "Player", "template": "Player", "position": [0, 0.05]},
        {"name": "Ak47", "template": "Ak47", "position": [-2.5, -1.2]},
        {"name": "Pistol", "template": "Pistol", "position": [3.5, -1.2]},
        {"name": "Kit", "template": "Kit", "position": [5, -1.45]},
        world_effects(),
        canvas,
    ]}


def write(rel, doc):
    write_json(os.path.join(ASSETS, rel), nine_slice_document(doc))


def main():
    write("templates/Player.json", player())
    write("templates/PlayerHud.json", hud())
    write("templates/AmmoPopup.json", ammo_popup())
    for k in KINDS:
        write(f"templates/{k}.json", weapon_item(k))
    for name, pic in PICKUPS:
        write(f"templates/{name}.json", pickup(name, pic))
    write("templates/Bullet.json", projectile("Bullet", 0.08, 0.48))
    write("templates/Pellet.json", projectile("Pellet", 0.1, 0.36))
    write("templates/ShotgunBlast.json", blast())
    write("templates/BloodHit.json", blood("BloodHit", 14, [1.5, 4], [0.06, 0.14]))
    write("templates/BloodKill.json", blood("BloodKill", 36, [2.5, 6.5], [0.08, 0.2]))
    write("scenes/PlayerRange.json", range_scene())
    for name, doc in controllers().items():
        write(f"anim/{name}.json", doc)
    if not os.path.exists(os.path.join(ASSETS, "data", "physics.json")):
        write("data/physics.json", physics())


if __name__ == "__main__":
    main()
