#!/usr/bin/env python3
"""Checks the cross-references of a battle scene that the match relies on:

- the match manager's areas are the sixteen "A1" to "D4", each found at its path;
- each area starts and ends with its edge exits (left exit first, right exit last among the children
  that carry colliders), and its first child's last child holds its loot points;
- every exit is named like a real area, and that area has an exit back (a child named like this area
  whose first child is the arrival point); the exits of each area are exactly its grid neighbours;
- every house door is named by an index of the manager's houses, and that house is named "house",
  has a loot point as its second child and an exit back named like the door's area;
- references of the manager resolve to objects, and "template:Name" references to template files;
- map boxes, where the scene has them, list the same neighbours as the exits;
- every spot of an area's ground allows a jump: each ledge leaves room under it for a standing
  fighter and the start of a jump, and every terrace and ledge top can be jumped onto from a floor
  beside or below it (the fighter's height and jump come from the player's template);
- the path finder, where the scene has one, holds the sixteen map boxes, each with its row of dots
  (the children of its first child), laid out as the island's grid (A to D left to right, 1 to 4 top
  to bottom), and its line, player point, target mark and route parent resolve.

With --guided the scene is the guided first match's small island: its areas are those the manager
lists (any of the grid's names), exits need not be grid neighbours and areas carry no loot points; a
house's exit may lead on to another area, which then holds the arrival point for the house (a child
named "house"); the map boxes are the areas' and list where their exits and houses lead; and the
message box's ten tutorial objects resolve (or are named by path for the fighter's controls).

Usage: validate_scene.py SCENE.json [--templates DIR] [--guided]. Prints one line per problem and exits with 1
when there is any, 0 when the scene is sound.
"""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from ui.builder import FLAG_DIR, national_flags  # noqa: E402

AREAS = [c + r for r in "1234" for c in "ABCD"]
DOOR_TAG = "Travel house trigger"
COLLIDERS = ("BoxCollider2D", "CapsuleCollider2D", "CircleCollider2D", "PolygonCollider2D")


class Scene:
    def __init__(self, doc):
        self.roots = doc.get("objects", [])

    def find(self, path):
        """Object by path: names from the root joined by "/", name[i] for the i-th sibling of that name."""
        level = self.roots
        obj = None
        for part in path.split("/"):
            m = re.fullmatch(r"(.*)\[(\d+)\]", part)
            name, index = (m.group(1), int(m.group(2))) if m else (part, 0)
            same = [o for o in level if o.get("name") == name]
            if index >= len(same):
                return None
            obj = same[index]
            level = obj.get("children", [])
        return obj


def components(obj, kind=None):
    return [c for c in obj.get("components", []) if kind is None or c.get("type") == kind]


def collider(obj):
    for c in components(obj):
        if c.get("type") in COLLIDERS:
            return c
    return None


def offset_x(obj):
    c = collider(obj)
    return (c.get("offset") or [0, 0])[0] if c else None


def is_exit(obj):
    c = collider(obj)
    return c is not None and c.get("isTrigger", False) and obj.get("tag") != DOOR_TAG and offset_x(obj) in (-1, 0, 1)


def grid_neighbours(area):
    c, r = "ABCD".index(area[0]), "1234".index(area[1])
    out = set()
    for dc, dr in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        if 0 <= c + dc < 4 and 0 <= r + dr < 4:
            out.add("ABCD"[c + dc] + "1234"[r + dr])
    return out


# Room a jump needs above a standing fighter's head: the body rises this far before it lets floors pass.
JUMP_ROOM = 0.45
# A top is jumped onto when it lies at least this much below the top of the jump, from a floor whose
# edge is at most REACH_GAP away sideways.
REACH_MARGIN = 0.5
REACH_GAP = 1.5
FIXED_STEP = 0.02  # the engine's physics step


def fighter_build(templates_dir):
    """(height, jump) of the player's fighter: its body collider's height and how high its jump climbs."""
    height, jump = 2.76, 2.7
    try:
        doc = json.load(open(os.path.join(templates_dir, "Player.json")))
        physics = json.load(open(os.path.join(os.path.dirname(templates_dir), "data", "physics.json")))
    except (OSError, ValueError):
        return height, jump
    root = doc.get("root", doc)
    comps = {c.get("type"): c for c in root.get("components", [])}
    if "CapsuleCollider2D" in comps:
        height = comps["CapsuleCollider2D"].get("size", [0, height])[1]
    body, ctl = comps.get("Rigidbody2D", {}), comps.get("Qel_PlayerController", {})
    gravity = -physics.get("gravity", [0, -20])[1] * body.get("gravityScale", 1)
    if "JumpForce" in ctl and body.get("mass") and gravity > 0:
        v0 = ctl["JumpForce"] * FIXED_STEP / body["mass"]
        jump = v0 * v0 / (2 * gravity)
    return height, jump


def floors_of(content):
    """Solid floors of an area's content, as (name, left, right, bottom, top) in the area's units."""
    out = []

    def walk(o, x, y, path):
        x, y = x + o.get("position", [0, 0])[0], y + o.get("position", [0, 0])[1]
        for c in components(o, "BoxCollider2D"):
            if o.get("tag") == "Floor" and not c.get("isTrigger", False):
                w, h = c.get("size", [1, 1])
                off = c.get("offset", [0, 0])
                cy = y + off[1]
                out.append((path, x + off[0] - w / 2, x + off[0] + w / 2, cy - h / 2, cy + h / 2))
        for ch in o.get("children", []):
            walk(ch, x, y, path + "/" + ch.get("name", ""))

    walk(content, 0, 0, content.get("name", ""))
    return out


def check_climbs(content, path, height, jump, bad):
    floors = floors_of(content)
    if not floors:
        return
    ground = max(floors, key=lambda f: f[2] - f[1])

    def overlap(a, b):
        return min(a[2], b[2]) - max(a[1], b[1]) > 0.05

    def touching(upper, lower):
        return abs(upper[3] - lower[4]) < 0.01 and overlap(upper, lower)

    # A floor resting on another (a terrace's top on its block) is held up; one covered by another is
    # no surface to stand on.
    covered = [f for f in floors if any(touching(g, f) and g[1] <= f[1] + 0.01 and g[2] >= f[2] - 0.01
                                        for g in floors if g is not f)]
    floors = [f for f in floors if f not in covered]
    for f in floors:
        name, left, right, bottom, top = f
        if f is ground:
            continue
        held = bottom <= ground[4] + 0.01 or any(touching(f, g) for g in covered)
        if not held:  # a ledge: room under it on every floor it overhangs
            for g in floors:
                if g is f or g[4] > bottom or min(right, g[2]) - max(left, g[1]) <= 0.05:
                    continue
                room = bottom - g[4]
                if room < height + JUMP_ROOM:
                    bad(path + "/" + name, "ledge too low to jump under: %.2f above %s, a fighter %.2f tall needs %.2f"
                        % (room, g[0], height, height + JUMP_ROOM))
        reach = [g for g in floors if g is not f and g[4] < top and top - g[4] <= jump - REACH_MARGIN
                 and max(g[1] - right, left - g[2], 0) <= REACH_GAP]
        if not reach:
            bad(path + "/" + name, "cannot be jumped onto: its top is more than %.2f above every floor beside it"
                % (jump - REACH_MARGIN))


def validate(doc, templates_dir, label, guided=False):
    problems = []

    def bad(path, what):
        problems.append("%s: %s: %s" % (label, path, what))

    scene = Scene(doc)
    manager = None
    for root in scene.roots:
        stack = [(root, root.get("name", ""))]
        while stack:
            o, p = stack.pop()
            for c in components(o, "Qel_GameManager"):
                manager = (c, p)
            stack.extend((ch, p + "/" + ch.get("name", "")) for ch in o.get("children", []))
    if manager is None:
        bad("(scene)", "no object carries a Qel_GameManager")
        return problems
    gm, gm_path = manager
    # A bot shows a flag drawn from AllFlags: a picture of the set that is no national flag (its blank
    # stand-ins above all) reads as no flag at all.
    nations = set(national_flags()) if os.path.isdir(FLAG_DIR) else None
    for flag in gm.get("AllFlags", []) if nations is not None else []:
        if flag not in nations:
            bad(gm_path, "AllFlags holds \"%s\", which is no national flag" % flag)

    # References of the manager.
    def check_ref(field, ref):
        if not isinstance(ref, str):
            return
        if ref.startswith("template:"):
            name = ref[len("template:"):]
            if not os.path.exists(os.path.join(templates_dir, name + ".json")):
                bad(gm_path, "field %s names template \"%s\", which has no file in %s" % (field, name, templates_dir))
        elif scene.find(ref) is None:
            bad(gm_path, "field %s refers to \"%s\", which is no object of the scene" % (field, ref))

    for field, value in gm.items():
        if field in ("type", "AllFlags", "allNames", "nameClosedZone", "currentNameLevel", "NameLevelTrigger"):
            continue
        for v in value if isinstance(value, list) else [value]:
            check_ref(field, v)

    level_paths = gm.get("AllLevels", [])
    levels = {}
    for p in level_paths:
        o = scene.find(p) if isinstance(p, str) else None
        if o is not None:
            levels[o.get("name")] = (o, p)
    names = [scene.find(p).get("name") for p in level_paths if isinstance(p, str) and scene.find(p)]
    if guided:
        if not names or len(set(names)) != len(names) or not set(names) <= set(AREAS):
            bad(gm_path, "AllLevels must hold distinct areas named from A1 to D4, holds %s" % names)
    elif sorted(names) != sorted(AREAS):
        bad(gm_path, "AllLevels must hold the sixteen areas A1 to D4 once each, holds %s" % names)
    houses = [scene.find(p) if isinstance(p, str) else None for p in gm.get("AllHouses", [])]

    height, jump = fighter_build(templates_dir)
    exits_of = {}
    for name, (area, path) in sorted(levels.items()):
        kids = area.get("children", [])
        if kids and kids[0].get("children"):
            check_climbs(kids[0], path, height, jump, bad)
        with_colliders = [k for k in kids if collider(k) is not None]
        if len(with_colliders) < 2 or offset_x(with_colliders[0]) != -1:
            bad(path, "the first child with a collider must be the left edge exit (offset x -1)")
        if len(with_colliders) < 2 or offset_x(with_colliders[-1]) != 1:
            bad(path, "the last child with a collider must be the right edge exit (offset x +1)")
        if not kids or not kids[0].get("children"):
            bad(path, "the first child must hold the area's content with the loot points last")
        elif not guided and not kids[0]["children"][-1].get("children"):
            bad(path + "/" + kids[0].get("name", ""), "the last child must be the loot-point container with its points")
        targets = set()
        for k in kids:
            kpath = path + "/" + k.get("name", "")
            if k.get("tag") == DOOR_TAG:
                name_ok = re.fullmatch(r"\d+", k.get("name", "")) is not None
                idx = int(k["name"]) if name_ok else -1
                house = houses[idx] if 0 <= idx < len(houses) else None
                if house is None:
                    bad(kpath, "house door \"%s\" is no index of AllHouses (%d houses)" % (k.get("name"), len(houses)))
                    continue
                if house.get("name") != "house":
                    bad(kpath, "AllHouses entry %d is named \"%s\", not \"house\"" % (idx, house.get("name")))
                if len(house.get("children", [])) < 2:
                    bad(kpath, "house %d needs its loot point as second child" % idx)
                house_exits = [h.get("name") for h in house.get("children", []) if is_exit(h)]
                if guided:
                    onward = [to for to in house_exits if to in levels]
                    if not onward:
                        bad(kpath, "house %d has no exit to an area" % idx)
                    for to in onward:
                        targets.add(to)
                        back = [c for c in levels[to][0].get("children", []) if c.get("name") == "house"]
                        if to != name and not (back and back[0].get("children")):
                            bad(levels[to][1], "needs an arrival point for the house's exit (a child \"house\" with its point first)")
                elif name not in house_exits:
                    bad(kpath, "house %d has no exit back named \"%s\"" % (idx, name))
                continue
            if not is_exit(k):
                continue
            to = k.get("name")
            if to not in levels:
                bad(kpath, "exit leads to \"%s\", which is no area of AllLevels" % to)
                continue
            targets.add(to)
            back = [c for c in levels[to][0].get("children", []) if c.get("name") == name]
            if not back:
                bad(kpath, "area %s has no exit back named \"%s\" for arrivals from here" % (to, name))
            elif not back[0].get("children"):
                bad(levels[to][1] + "/" + name, "the exit back needs an arrival point as its first child")
        exits_of[name] = targets
        if not guided and name in AREAS and targets and targets != grid_neighbours(name):
            bad(path, "exits lead to %s but the island's grid neighbours are %s"
                % (sorted(targets), sorted(grid_neighbours(name))))

    # Map boxes of the navigator, where present.
    def walk(o, p):
        yield o, p
        for ch in o.get("children", []):
            yield from walk(ch, p + "/" + ch.get("name", ""))

    for root in scene.roots:
        for o, p in walk(root, root.get("name", "")):
            for c in components(o, "Qel_NeighborManager"):
                listed = set()
                for ref in c.get("Neighbor", []):
                    box = scene.find(ref) if isinstance(ref, str) else None
                    if box is None:
                        bad(p, "neighbour \"%s\" is no object of the scene" % ref)
                    else:
                        listed.add(box.get("name"))
                box_name = o.get("name")
                if box_name in exits_of and listed != exits_of[box_name]:
                    bad(p, "map box lists neighbours %s but the area's exits lead to %s"
                        % (sorted(listed), sorted(exits_of[box_name])))
            for c in components(o, "Qel_PathManager"):
                check_path_finder(scene, c, p, bad, sorted(names) if guided else AREAS)
            for c in components(o, "Qel_TutorialManager"):
                if guided:
                    check_tutorial_objects(scene, c, p, bad)
    check_pictures(scene, templates_dir, bad)
    return problems


def check_pictures(scene, templates_dir, bad):
    """Every picture a component names is drawn from art.json or the flag set."""
    try:
        art = set(json.load(open(os.path.join(os.path.dirname(templates_dir), "art", "art.json"))))
    except (OSError, ValueError):
        bad("(scene)", "art.json cannot be read, so no picture can be checked")
        return
    flags = {f[:-4] for f in os.listdir(FLAG_DIR) if f.endswith(".png")} if os.path.isdir(FLAG_DIR) else None
    for root in scene.roots:
        stack = [(root, root.get("name", ""))]
        while stack:
            o, p = stack.pop()
            for c in o.get("components", []):
                name = c.get("picture")
                if isinstance(name, str) and name and name not in art and flags is not None and name not in flags:
                    bad(p, "%s picture \"%s\" is neither in art.json nor a flag" % (c.get("type", "?"), name))
            stack.extend((ch, p + "/" + ch.get("name", "")) for ch in o.get("children", []))


TUTORIAL_OBJECTS = 10  # the guided match's script uses entries 0 to 9


def check_tutorial_objects(scene, box, path, bad):
    refs = box.get("OtherObj", [])
    late = box.get("OtherObjPaths", [])
    if len(refs) != TUTORIAL_OBJECTS:
        bad(path, "OtherObj must hold the script's %d tutorial objects, holds %d" % (TUTORIAL_OBJECTS, len(refs)))
    for i, ref in enumerate(refs):
        named = late[i] if i < len(late) else ""
        if ref is None and not named:
            bad(path, "tutorial object %d is neither an object of the scene nor named in OtherObjPaths" % i)
        elif ref is not None and scene.find(ref) is None:
            bad(path, "tutorial object %d refers to \"%s\", which is no object of the scene" % (i, ref))


def local_position(obj):
    """Where an object stands in its parent: a UI rectangle's anchored position, else its position."""
    for c in components(obj, "RectTransform"):
        return list(c.get("anchoredPosition", [0, 0]))[:2]
    return list(obj.get("position", [0, 0]))[:2]


def check_path_finder(scene, finder, path, bad, areas=AREAS):
    for field in ("Line", "Player", "Target", "DorCurrentPath"):
        ref = finder.get(field)
        if not isinstance(ref, str) or scene.find(ref) is None:
            bad(path, "path finder field %s refers to \"%s\", which is no object of the scene" % (field, ref))
    boxes = {}
    for ref in finder.get("ContainerBox", []):
        box = scene.find(ref) if isinstance(ref, str) else None
        if box is None:
            bad(path, "map box \"%s\" is no object of the scene" % ref)
            continue
        boxes[box.get("name")] = box
        if not components(box, "Qel_NeighborManager"):
            bad(ref, "map box has no Qel_NeighborManager")
        kids = box.get("children", [])
        if not kids or len(kids[0].get("children", [])) < 2:
            bad(ref, "map box needs its row of dots as the children of its first child")
    if sorted(boxes) != sorted(areas) or len(finder.get("ContainerBox", [])) != len(areas):
        bad(path, "ContainerBox must hold the map boxes %s once each, holds %s" % (" ".join(areas), sorted(boxes)))
        return
    for name, box in boxes.items():
        x, y = local_position(box)
        col, row = "ABCD".index(name[0]), "1234".index(name[1])
        if col < 3 and "ABCD"[col + 1] + name[1] in boxes:
            east = local_position(boxes["ABCD"[col + 1] + name[1]])
            if not x < east[0]:
                bad(path, "map box %s must stand left of %s" % (name, "ABCD"[col + 1] + name[1]))
        if row < 3 and name[0] + "1234"[row + 1] in boxes:
            south = local_position(boxes[name[0] + "1234"[row + 1]])
            if not y > south[1]:
                bad(path, "map box %s must stand above %s" % (name, name[0] + "1234"[row + 1]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("scene")
    ap.add_argument("--templates", default=None)
    ap.add_argument("--guided", action="store_true", help="the guided first match's island")
    args = ap.parse_args()
    templates = args.templates or os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(args.scene))),
                                               "templates")
    try:
        doc = json.load(open(args.scene))
    except (OSError, ValueError) as e:
        print("%s: cannot read: %s" % (args.scene, e))
        return 1
    problems = validate(doc, templates, os.path.basename(args.scene), guided=args.guided)
    for p in problems:
        print(p)
    if not problems:
        print("%s: the island's exits, houses, loot points and map agree" % os.path.basename(args.scene))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
