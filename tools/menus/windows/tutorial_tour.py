"""The menu tour's highlight layer, the last child of the main page so it lies over all of it:

  Dim       tutorial object 0: a dark veil that takes every tap, shown by the script
  Chests    tutorial object 1: the rewards entry lit over the veil, with a pointer (tour step 2)
  Missions  tutorial object 2: the tasks entry lit over the veil, with a pointer (tour step 4)
  Play      Play lit over the veil with a pointer, while the guided match is still to be played

Each lit entry is a copy of the main page's own, standing exactly over it and doing what it does. Its
TutorialMarker shows the copy only at its step, so the page's own entry, with its badges, shows the
rest of the time. The script moves the veil to the front and then the entry it points at, so that
entry alone stays lit.
"""
import copy

from ui.builder import DEFAULT as F

VEIL = "#000000b0"
POINTER = "#ffd54aff"


def lit_copy(ui, layer, name, entry, rt, steps, tutorial_step, point_from):
    """A container over `entry` (a main page path) holding a pointer and a copy of the entry."""
    box = ui.add(layer, name, rt, [{"type": "TutorialMarker", "fromStep": steps[0], "toStep": steps[1],
                                    "tutorialStep": tutorial_step, "bob": 10}])
    dx, dy, turn = point_from
    pointer = ui.add(box, "Pointer", F.rect((0.5, 0.5), size=(0, 0)))
    hand = ui.image(pointer, "Hand", F.rect((0.5, 0.5), pos=(dx, dy), size=(72, 72)), "icon_hand", POINTER)
    ui.node(hand)["rotation"] = turn
    tile = copy.deepcopy(ui.node(entry))
    tile["name"] = "Tile"
    tile["components"][0] = F.stretch()
    tile.pop("active", None)
    ui.attach(box, tile)
    return box


def column_rect(ui, column, entry):
    """Where a side column's entry stands, as a rectangle of the main page."""
    col = next(c for c in ui.node(column)["components"] if c["type"] == "RectTransform")
    own = next(c for c in ui.node(entry)["components"] if c["type"] == "RectTransform")
    pos = (col["anchoredPosition"][0] + own["anchoredPosition"][0], col["anchoredPosition"][1] + own["anchoredPosition"][1])
    return F.rect(col["anchorMin"], col["anchorMax"], pos=pos, size=own["sizeDelta"])


def build(ui, page):
    main = ui.refs["main_page"]
    layer = ui.add(page["window"], "TutorialLayer", F.stretch())
    dim = ui.add(layer, "Dim", F.stretch(), [F.image("white", VEIL)], active=False)
    column = main["entries"]["Chests"].rsplit("/", 1)[0]
    chests = lit_copy(ui, layer, "Chests", main["entries"]["Chests"], column_rect(ui, column, main["entries"]["Chests"]),
                      (2, 2), 1, (120, 0, 90))
    missions = lit_copy(ui, layer, "Missions", main["entries"]["Missions"],
                        column_rect(ui, column, main["entries"]["Missions"]), (4, 4), 1, (120, 0, 90))
    play_rt = next(c for c in ui.node(main["play"])["components"] if c["type"] == "RectTransform")
    # The hand points at Play from its left, clear of the message box above it.
    lit_copy(ui, layer, "Play", main["play"], copy.deepcopy(play_rt), (0, 0), 0, (-240, 0, -90))
    return {"window": layer, "other": [dim, chests, missions]}
