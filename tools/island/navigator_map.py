"""The navigator map of the battle screen: the island's sixteen areas as map boxes on a 4 x 4 grid, each
with its row of dots (the area's length) and the boxes its exits lead to, plus the path finder that
routes over them.

The map lives on a canvas in camera space, so its positions are in the camera's world units: a tap on
the map turned into world units lands among the boxes, and boxes stay well under 100 units apart.
The mini map shows the content at MINI_SCALE and centres an area by moving the content to fixed
places (A1 at (256, -256) up to D4 at (-256, 256), window pixels), so the boxes stand at those places
over MINI_SCALE with the sign turned: column A at x = -365.7 up to D at +365.7, row 1 at y = +365.7
down to row 4 at -365.7 (map pixels). The full map shows the content at scale 1, which needs a canvas
taller than 720 pixels; the navigator's canvas is 1125 pixels tall and its frame is sized to match.
"""
import island
from ui.builder import Literal

MINI_SCALE = 0.7
CENTRES = {"A": 256, "B": 85, "C": -85, "D": -256}  # the content's place on the mini map, per column
COLUMN_X = {k: round(-v / MINI_SCALE, 2) for k, v in CENTRES.items()}
ROW_Y = {r: COLUMN_X[c] * -1 for r, c in zip("1234", "ABCD")}
REFERENCE = [2000, 1125]  # the navigator canvas: the full map (about 930 pixels tall) fits
UI = REFERENCE[1] / 720.0  # the frame's sizes, given in the battle screen's 720-pixel units
BOX = 200          # side of a box, map pixels
DOT_SPAN = 160     # the row of dots runs over this much of the box
DOTS_PER_UNIT = 1 / 6.0  # one dot for every 6 units of an area's length
COMPASS_WIDTH = 170
CLOSE_POS = (-40, -40)  # the full map's close button, from the screen's top right corner
CLOSE_SIZE = 120
SEA_MARGIN = 400  # the sea reaches this far past the screen on the full map
LINE_FULL = {"color": "#ffd54aff", "width": 8}
LINE_MINI = {"color": "#ffd54aff", "width": 10}  # drawn at MINI_SCALE
EXIT_COLOUR = "#ffd54aff"
NAME_COLOUR = "#1b2030d0"
BIOME_COLOURS = {"1": "#dfe8f2ff", "2": "#8cc66aff", "3": "#74b35aff", "4": "#ead49bff"}


def house_areas(land):
    """The areas with a house on this island."""
    if hasattr(land, "HOUSES"):
        return {a for a, _ in land.HOUSES}
    return {land.HOUSE[0]} if hasattr(land, "HOUSE") else set()


def exit_marks(area, land, ui, rect, image):
    """A short bar on the box's edge towards each area an exit leads to (a neighbour on the grid);
    exits that wrap round the coast have no side of their own and are left out."""
    marks = []
    col, row = "ABCD".index(area[0]), "1234".index(area[1])
    for to in land.exits(area):
        dc, dr = "ABCD".index(to[0]) - col, "1234".index(to[1]) - row
        if abs(dc) + abs(dr) != 1:
            continue
        pos = (dc * (BOX / 2 - 6), -dr * (BOX / 2 - 6))
        size = (12, 60) if dc else (60, 12)
        marks.append(ui("Exit" + to, rect((0.5, 0.5), pos=pos, size=size), [image("white", EXIT_COLOUR, raycast=False)]))
    return marks


def legend(ui, rect, image, text):
    """The full map's key: one row a kind of mark, under the close button."""
    rows = [("you", "icon_map_player", "#ff4040ff", (40, 40)), ("route", "white", LINE_FULL["color"], (40, 10)),
            ("house", "house_outside", None, (40, 40)), ("exit", "white", EXIT_COLOUR, (12, 40)),
            ("closing", "white", "#e5484dff", (36, 36)), ("closed", "white", "#000000ff", (36, 36))]
    kids = [ui("Title", rect((0, 1), pos=(24, -34), size=(260, 44), pivot=(0, 0.5)),
               [text("map.title", 34, "left", bold=True)])]
    for i, (key, picture, colour, size) in enumerate(rows):
        y = -90 - i * 56
        kids.append(ui("Row%d" % i, rect((0, 1), pos=(0, y), size=(300, 50), pivot=(0, 0.5)), [], [
            ui("Mark", rect((0, 0.5), pos=(48, 0), size=size), [image(picture, colour, raycast=False)]),
            ui("Name", rect((0, 0.5), pos=(88, 0), size=(200, 44), pivot=(0, 0.5)),
               [text("map.legend_" + key, 28, "left")]),
        ]))
    return ui("Legend", rect((1, 0), pos=(0, -24), size=(300, 120 + 56 * len(rows)), pivot=(1, 1)),
              [image("panel_dark", "#000000c0", raycast=False)], kids)


def dot_count(area, half_length=None):
    return max(4, round(2 * (half_length or island.HALF_LENGTH)[area] * DOTS_PER_UNIT))


def navigator(rect, ui, image, button, text, player_path="Player", gray_panel_path="Canvas/GrayPanel",
              land=island, marks=()):
    """The navigator object (camera-space canvas with the path finder and the map manager) for a
    battle scene. `rect`, `ui`, `image`, `button` and `text` are the scene generator's UI helpers; `land` is
    the layout module of the island shown (its AREAS, HALF_LENGTH and exits()); `marks` are extra
    objects laid on the map content, over the boxes and under the route."""
    map_path = "Navigator/MiniMap/Window/Map"
    boxes = []
    houses = house_areas(land)
    for area in land.AREAS:
        n = dot_count(area, land.HALF_LENGTH)
        dots = [ui("Dot%d" % i, rect((0.5, 0.5), pos=(round(-DOT_SPAN / 2 + DOT_SPAN * i / (n - 1), 2), 0), size=(10, 10)),
                   [image("white", "#ffffffb0", raycast=False)]) for i in range(n)]
        box = ui(area, rect((0.5, 0.5), pos=(COLUMN_X[area[0]], ROW_Y[area[1]]), size=(BOX, BOX)),
                 [image("white", BIOME_COLOURS[area[1]], raycast=False),
                  {"type": "Qel_NeighborManager", "Neighbor": [map_path + "/" + to for to in land.exits(area)]},
                  {"type": "Animator", "controller": "zone_box"}],
                 # The row of dots stays the box's first child: the map manager walks it.
                 [ui("Dots", rect((0.5, 0.5), size=(BOX, BOX)), [], dots),
                  ui("Name", rect((0, 1), pos=(14, -12), size=(90, 50), pivot=(0, 1)),
                     [text(Literal(area), 40, "upper-left", color=NAME_COLOUR, bold=True)])]
                 + ([ui("House", rect((1, 1), pos=(-14, -14), size=(54, 54), pivot=(1, 1)),
                        [image("house_outside", raycast=False)])] if area in houses else [])
                 + exit_marks(area, land, ui, rect, image))
        boxes.append(box)
    route = {"name": "Route", "components": [{"type": "LineRenderer", "width": LINE_MINI["width"],
                                              "color": LINE_MINI["color"], "sortingOrder": 50}],
             "active": True}
    # The path finder's marks are bare points; the icons that follow them carry the pictures.
    player_point = ui("PlayerPoint", rect((0.5, 0.5), size=(22, 22)))
    player_icon = ui("PlayerIcon", rect((0.5, 0.5), size=(40, 40)), [image("icon_map_player", "#ff4040ff", raycast=False)])
    target = ui("Target", rect((0.5, 0.5), size=(30, 30)), active=False)
    target_icon = ui("TargetIcon", rect((0.5, 0.5), size=(48, 48)), [image("icon_star", raycast=False)], active=False)
    # Under the boxes: the sea, which takes the taps that set a target on the full map. On the full map
    # it stretches over the whole navigator canvas (the screen at any shape) and a margin; on the mini
    # map the window clips it.
    sea = ui("Sea", rect((0, 0), (1, 1), size=(SEA_MARGIN, SEA_MARGIN)),
             [image("white", "#1b2030e8"), {"type": "Button", "target": "Navigator", "operation": "CreateTarget"}])
    # The full map's own close button, in the screen's top right corner; hidden on the mini map.
    close = button("Close", rect((1, 1), pos=CLOSE_POS, size=(CLOSE_SIZE, CLOSE_SIZE), pivot=(1, 1)), "icon_close",
                   None, "Navigator", "CloseMap", active=False)
    # The key to the map shows with the close button, on the full map only.
    close.setdefault("children", []).append(legend(ui, rect, image, text))
    content = {"name": "Map", "scale": [MINI_SCALE, MINI_SCALE, 1],
               "children": [sea] + boxes + list(marks) + [route, player_point, target, target_icon, player_icon, close]}
    window = ui("Window", rect((0, 0), (1, 1), size=(-10 * UI, -10 * UI)), [image("white", "#1b2030ff"), {"type": "Mask"}],
                [content])
    # Over the window: a tap on the mini map opens the full map.
    opener = ui("Open", rect((0, 0), (1, 1), size=(0, 0)),
                [image(None, "#00000000"), {"type": "Button", "target": "Navigator", "operation": "OpenMap"}])
    compass = ui("Compas", rect((0.5, 0), pos=(0, -14 * UI), size=(COMPASS_WIDTH * UI, 10 * UI)),
                 [image("white", "#000000a0", raycast=False), {"type": "NameTagKeepOut"}],
                 [ui("Mark", rect((0.5, 0.5), size=(8 * UI, 18 * UI)), [image("white", "#ffd54aff", raycast=False)])])
    # Fighters' tags keep clear of the mini map and its compass (a jumping fighter's tag never slips under them).
    frame = ui("MiniMap", rect((1, 1), pos=(-16 * UI, -16 * UI), size=(190 * UI, 190 * UI), pivot=(1, 1)),
               [image("panel_dark", "#000000c0"), {"type": "NameTagKeepOut"}],
               [window, opener, compass])
    finder = {"type": "Qel_PathManager",
              "ContainerBox": [map_path + "/" + a for a in land.AREAS],
              "Line": map_path + "/Route",
              "Player": map_path + "/PlayerPoint",
              "Target": map_path + "/Target",
              "DorCurrentPath": map_path + "/Route"}
    components = [{"type": "Canvas", "renderMode": "camera", "referenceResolution": REFERENCE,
                   "matchWidthOrHeight": 1, "fitWhole": True, "sortingOrder": 5}, finder]
    components.append({"type": "Qel_MapManager",
                       "Map": map_path,
                       "playerPoint": map_path + "/PlayerPoint",
                       "Player": player_path,
                       "GrayPanel": gray_panel_path,
                       "materialFromLine": [LINE_FULL, LINE_MINI],
                       "Line": map_path + "/Route",
                       "ImagePlayer": map_path + "/PlayerIcon",
                       "ImageTarget": map_path + "/TargetIcon",
                       "SpriteDeadPlayer": "icon_skull",
                       "MaskComponent": "Navigator/MiniMap/Window",
                       "Compas": "Navigator/MiniMap/Compas",
                       "FullMapControls": map_path + "/Close"})
    return {"name": "Navigator", "components": components, "children": [frame]}


def gray_panel(ui, image, stretch):
    """The fade that hides the map while it changes between the mini map and the full map; it belongs
    on the screen's overlay canvas so that it covers both."""
    return ui("GrayPanel", stretch(), [image("white", "#202830ff", raycast=False),
                                       {"type": "Animator", "controller": "fade", "speed": 2}])
