"""The fighter drawn in the UI: the match rig of tools/player/make_player.py flattened into images (bones,
then the chosen skin's pieces on them), in its idle pose. Used by the shop's cards and its preview."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "player")))
import make_player  # noqa: E402
from ui.builder import DEFAULT as F  # noqa: E402

ART = make_player.ART
# The skins' names, in skin order.
SKIN_NAMES = ["shop.skin%d" % i for i in range(10)]  # text catalogue keys
# The idle clip's first key (assets/anim/stickman.json), a touch livelier for a portrait.
POSE = {"Body/Torso/ArmL": 10, "Body/Torso/ArmL/ForearmL": 16, "Body/Torso/ArmR": -8,
        "Body/Torso/ArmR/ForearmR": 14, "Body/LegL": 7, "Body/LegL/ShinL": -4, "Body/LegR": -7,
        "Body/LegR/ShinR": -3}
# Parts of the rig a portrait leaves out: held and holstered weapons, armour.
LEFT_OUT = {"Weapon", "Back", "Hip", "Helmet", "Vest"}
def _compose(parent, pos, rot, scale):
    """World (x, y, rotation, sx, sy) of a child from its parent's and its own local values."""
    px, py, prot, psx, psy = parent
    lx, ly = pos[0] * psx, pos[1] * psy
    a = math.radians(prot)
    return (px + lx * math.cos(a) - ly * math.sin(a), py + lx * math.sin(a) + ly * math.cos(a),
            prot + rot, psx * scale[0], psy * scale[1])


def _parts(skin):
    """(order, sequence, picture, world pose, size override) of every drawn piece of the rig."""
    out = []

    def walk(o, path, parent):
        name = o["name"]
        if name in LEFT_OUT:
            return
        if name.startswith("Skin") and name != "Skin%d" % skin:
            return
        if name == "Eyes" and skin >= 0:  # a skin's head has its own face, as in the match
            return
        scale = o.get("scale", [1, 1, 1])
        rot = o.get("rotation", 0) + POSE.get(path, 0)
        here = _compose(parent, o.get("position", [0, 0]), rot, (abs(scale[0]), scale[1]))
        for c in o.get("components", []):
            if c["type"] == "SpriteRenderer":
                out.append((c["sortingOrder"], len(out), c["picture"], here, c.get("size")))
        for child in o.get("children", []):
            walk(child, path + "/" + child["name"], here)

    body = make_player.rig()
    walk(body, "Body", (0.0, 0.0, 0.0, 1.0, 1.0))
    return sorted(out)


def _corners(picture, pose, size):
    """The four corners of a piece in rig units, and its width and height."""
    x, y, rot, sx, sy = pose
    art = ART[picture]
    w, h = (size[0] * sx, size[1] * sy) if size else (art["w"] / make_player.PPU * sx, art["h"] / make_player.PPU * sy)
    pvx, pvy = art["pivot"][0], 1 - art["pivot"][1]
    a = math.radians(rot)
    pts = []
    for fx, fy in ((0, 0), (1, 0), (1, 1), (0, 1)):
        dx, dy = (fx - pvx) * w, (fy - pvy) * h
        pts.append((x + dx * math.cos(a) - dy * math.sin(a), y + dx * math.sin(a) + dy * math.cos(a)))
    return pts, w, h


def figure(ui, parent, name, skin, height, pos=(0, 0), anchor=(0.5, 0.5)):
    """A stickman `height` canvas pixels tall wearing `skin` (-1: the plain fighter), centred on `pos`."""
    parts = _parts(skin)
    corners = [c for p in parts for c in _corners(p[2], p[3], p[4])[0]]
    x0, x1 = min(c[0] for c in corners), max(c[0] for c in corners)
    y0, y1 = min(c[1] for c in corners), max(c[1] for c in corners)
    unit = height / (y1 - y0)  # canvas pixels per rig unit
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    root = ui.add(parent, name, F.rect(anchor, pos=pos, size=(round((x1 - x0) * unit, 1), height)))
    for i, (_, _, picture, pose, size) in enumerate(parts):
        _, w, h = _corners(picture, pose, size)
        art = ART[picture]
        rt = F.rect((0.5, 0.5), pos=(round((pose[0] - cx) * unit, 2), round((pose[1] - cy) * unit, 2)),
                    size=(round(w * unit, 2), round(h * unit, 2)), pivot=(art["pivot"][0], round(1 - art["pivot"][1], 4)))
        part = ui.image(root, "Part%d" % i, rt, picture)
        if pose[2]:
            ui.node(part)["rotation"] = round(pose[2], 2)
    return root
