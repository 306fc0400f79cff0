"""The navigator map of the battle screen: the island's sixteen areas as map boxes on a 4 x 4 grid, each
with its row of dots (the area's length) and the boxes its exits lead to, plus the path finder that
routes over them.

The map lives on a canvas in camera space, so its positions are in the camera's world units: a tap on
the map turned into world units lands among the boxes, and boxes stay well under 100 units apart.
Inside the map content the boxes stand where the mini map centres on them: column A at x = -256 up to
D at +256, row 1 at y = +256 down to row 4 at -256 (canvas pixels).
"""
import island

COLUMN_X = {"A": -256, "B": -85, "C": 85, "D": 256}
ROW_Y = {"1": 256, "2": 85, "3": -85, "4": -256}
BOX = 160          # side of a box, canvas pixels
DOT_SPAN = 128     # the row of dots runs over this much of the box
DOTS_PER_UNIT = 1 / 6.0  # one dot for every 6 units of an area's length
MINI_SCALE = 0.7
BIOME_COLOURS = {"1": "#dfe8f2ff", "2": "#8cc66aff", "3": "#74b35aff", "4": "#ead49bff"}


def dot_count(area):
    return max(4, round(2 * island.HALF_LENGTH[area] * DOTS_PER_UNIT))


def navigator(rect, ui, image, player_path_in_scene=None):
    """The navigator object (camera-space canvas with the path finder) for the Game scene. `rect`,
    `ui` and `image` are the scene generator's UI helpers."""
    map_path = "Navigator/MiniMap/Window/Map"
    boxes = []
    for area in island.AREAS:
        n = dot_count(area)
        dots = [ui("Dot%d" % i, rect((0.5, 0.5), pos=(round(-DOT_SPAN / 2 + DOT_SPAN * i / (n - 1), 2), 0), size=(10, 10)),
                   [image("white", "#ffffffb0", raycast=False)]) for i in range(n)]
        box = ui(area, rect((0.5, 0.5), pos=(COLUMN_X[area[0]], ROW_Y[area[1]]), size=(BOX, BOX)),
                 [image("white", BIOME_COLOURS[area[1]], raycast=False),
                  {"type": "Qel_NeighborManager", "Neighbor": [map_path + "/" + to for to in island.exits(area)]},
                  {"type": "Animator", "controller": "zone_box"}],
                 [ui("Dots", rect((0.5, 0.5), size=(BOX, BOX)), [], dots)])
        boxes.append(box)
    route = {"name": "Route", "components": [{"type": "LineRenderer", "width": 6, "color": "#ffd54aff", "sortingOrder": 50}]}
    player_point = ui("PlayerPoint", rect((0.5, 0.5), size=(22, 22)), [image("icon_arrow", "#ff4040ff", raycast=False)])
    target = ui("Target", rect((0.5, 0.5), size=(30, 30)), [image("icon_star", raycast=False)], active=False)
    content = {"name": "Map", "scale": [MINI_SCALE, MINI_SCALE, 1], "children": boxes + [route, player_point, target]}
    window = ui("Window", rect((0, 0), (1, 1), size=(-10, -10)), [image("white", "#1b2030ff"), {"type": "Mask"}],
                [content])
    frame = ui("MiniMap", rect((1, 1), pos=(-110, -16), size=(190, 190), pivot=(1, 1)), [image("panel_dark", "#000000c0")],
               [window])
    finder = {"type": "Qel_PathManager",
              "ContainerBox": [map_path + "/" + a for a in island.AREAS],
              "Line": map_path + "/Route",
              "Player": map_path + "/PlayerPoint",
              "Target": map_path + "/Target",
              "DorCurrentPath": map_path + "/Route"}
    return {"name": "Navigator",
            "components": [{"type": "Canvas", "renderMode": "camera", "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 1, "sortingOrder": 5}, finder],
            "children": [frame]}
