"""The weapon table, assets/data/weapons.json: one row a weapon kind, read here for every generator and
by the game itself. A missing file or field stops the generator with the file and the row named."""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLE = os.path.join(ROOT, "assets", "data", "weapons.json")
FIELDS = ("name", "class", "picture", "damage", "shootDelay", "magazine", "automatic", "reload", "reserve",
          "botReserve", "sound", "ammo", "projectile", "mission", "loot")


def fail(problem):
    sys.exit(f"{TABLE}: {problem}")


def load():
    try:
        with open(TABLE) as f:
            rows = json.load(f)["weapons"]
    except (OSError, ValueError, KeyError) as e:
        fail(f"cannot read the weapon table ({e})")
    for i, row in enumerate(rows):
        for field in FIELDS:
            if field not in row:
                fail(f"weapons[{i}] has no \"{field}\"")
        if row["ammo"] is not None and not all(k in row["ammo"] for k in ("name", "rounds", "picture")):
            fail(f"weapons[{i}]: \"ammo\" needs name, rounds and picture")
    places = sorted(r["loot"] for r in rows)
    if places != list(range(len(rows))):
        fail(f"the \"loot\" places must be 0 to {len(rows) - 1}, each once")
    return rows


WEAPONS = load()
KINDS = [w["name"] for w in WEAPONS]
BY_NAME = {w["name"]: w for w in WEAPONS}
# Ammunition pick-ups in kind order: (object name, picture).
AMMO = [(w["ammo"]["name"], w["ammo"]["picture"]) for w in WEAPONS if w["ammo"]]
# Weapon kinds in their loot order.
LOOT = [w["name"] for w in sorted(WEAPONS, key=lambda w: w["loot"])]
