#!/usr/bin/env python3
"""Writes the bot template assets/templates/Bot.json: the fighter's rig, skins, armour, held weapons,
holsters, ragdoll and head canvas (taken from the player's generator), under an "Enemy" object that
carries the bot's controller. The template's root is only a holder: a dying bot removes its parent.
Run it after changing it (or the player's generator) and commit the output with it."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "player"))
import make_player as fighter  # noqa: E402

BOT = "Enemy"                 # the object with the controller, one level below the template's root
WEAPON_PATH = fighter.WEAPON_PATH
# Rounds a bot carries besides the magazine, per kind: enough for a few reloads in one fight.
RESERVE = {w["name"]: w["botReserve"] for w in fighter.WEAPON_ROWS}
# Bots draw below the player and the lying items, so a bot and the player standing together do not
# interleave their limbs.
ORDER_SHIFT = -70
# Fields of the borrowed parts that name other objects of the template.
REF_FIELDS = ("connectedBody", "rBody", "Legs", "Firepos", "anim")


def under_bot(value):
    """A template path written for the player's root, moved below the bot's object."""
    if isinstance(value, list):
        return [under_bot(v) for v in value]
    if not isinstance(value, str) or value.startswith("template:"):
        return value
    return BOT if value == "." else BOT + "/" + value


def adapt(o):
    """Points the borrowed parts' references at the bot and makes the held weapons a bot's own."""
    for c in o.get("components", []):
        if c.get("type") == "SpriteRenderer":
            c["sortingOrder"] += ORDER_SHIFT
        for field in REF_FIELDS:
            if field in c:
                c[field] = under_bot(c[field])
        if c.get("type") == "Qel_WeaponManager":
            c.pop("pController", None)
            c["isPlayerWeapon"] = False
            c["AmmoCount"] = RESERVE[o["name"]]
    for child in o.get("children", []):
        adapt(child)
    return o


def fighter_walk(o):
    yield o
    for child in o.get("children", []):
        yield from fighter_walk(child)


def hit_volume(name, damage, sound, x):
    return fighter.obj(name, (x, 0.1), [
        {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": True, "enabled": False},
        {"type": "Qel_HitManager", "Damage": damage, "isPlayer": False, "Sound": sound}], layer=fighter.L_ATTACK)


def controller():
    p = BOT + "/"
    skin_paths = fighter.SKIN_PATHS
    c = {
        "type": "Qel_EnemyController",
        "Health": 100, "Armor": 0, "MaxMoveSpeed": 4,
        "Body": p + "Body", "PhisicsBody": p + "PhisicsBody",
        "ArmorsObj": [p + "Body/Torso/Vest", p + "Body/Torso/Head/Helmet"],
        "ParticleBlood": "template:BloodHit", "ParticleExtraBlood": "template:BloodKill",
        "HitCollider": p + "HitFist", "HitWeaponCollider": p + "HitBat",
        "Bullet": "template:Bullet", "BulletShotgun": "template:ShotgunBlast",
        "CanvasTransform": p + "Canvas",
        "PlayerName": p + "Canvas/Info/Name", "FlagImage": p + "Canvas/Info/Flag",
        # Entry 0 the bat, 1 the pistol, 2 the shotgun, 3 and 4 the other long guns.
        "AllWeapons": [f"{p}{WEAPON_PATH}/{k}" for k in fighter.KINDS],
        "PrefabWeapons": [f"template:{k}" for k in fighter.KINDS],
        "BagHandle": p + "Body/Hip", "BagPistol": p + "Body/Hip", "BagMashinegun": p + "Body/Torso/Back",
        "TriggerWeapon": p + "TriggerWeapon", "WatsIsWeapon": fighter.mask(fighter.L_WEAPON),
        "EyesObj": p + "Body/Torso/Head/Eyes",
        "BulletSpeed": 30,
        # Legs: the player's jump, a foot probe on the ground layer, and a shot turned towards an enemy
        # on another floor.
        "JumpForce": fighter.JUMP_FORCE, "TriggerGround": p + "TriggerGround", "WatsIsGround": fighter.mask(fighter.L_GROUND),
        "MaxAimAngle": 35, "StuckSeconds": 0.25,
    }
    for field, path in skin_paths.items():
        c[field] = [f"{p}{path}/Skin{i}" for i in range(10)]
    return c


def bot():
    canvas = fighter.head_canvas()
    for o in fighter_walk(canvas):
        for c in o.get("components", []):
            if c.get("type") == "NameTag":
                c["Name"], c["Flag"] = under_bot(c["Name"]), under_bot(c["Flag"])
    enemy = fighter.obj(BOT, (0, 0), [
        {"type": "Rigidbody2D", "mass": fighter.BODY_MASS, "gravityScale": 1, "fixedRotation": True},
        {"type": "CapsuleCollider2D", "size": [0.5, 2.76], "offset": [0, -0.12], "friction": 0.6},
        {"type": "Animator", "controller": "stickman"},
        controller(),
    ], [
        adapt(fighter.rig()), adapt(fighter.corpse()), canvas,
        fighter.obj("TriggerWeapon", (0, -1.0)),
        fighter.obj("TriggerGround", (0, -1.5)),
        # Melee volumes reach in front of the fighter (it faces -x at scale +1).
        hit_volume("HitFist", fighter.FIST_DAMAGE, "punch", -0.75),
        hit_volume("HitBat", fighter.BAT_DAMAGE, "bat", -0.95),
    ], tag="Enemy", layer=fighter.L_ENEMY)
    return fighter.obj("Bot", (0, 0), children=[enemy])


def main():
    fighter.write("templates/Bot.json", bot())


if __name__ == "__main__":
    main()
