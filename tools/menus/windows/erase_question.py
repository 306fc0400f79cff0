"""The developer's erase-all question ("EraseWindow"): Ctrl+Shift+D shows it in a run with developer
keys; ERASE wipes the store and starts the menu afresh, KEEP (or the back key) closes it. Narrow
enough for a portrait screen."""
from ui.builder import DEFAULT as F, FONTS, PALETTE

SIZE = (390, 360)


def build(ui, parent):
    ctl = ui.refs["controller"]
    q = ui.window(parent, "EraseWindow", size=SIZE)
    ui.text(q["panel"], "Title", F.rect((0.5, 1), pos=(0, -56), size=(SIZE[0] - 40, 60)), "erase.title",
            FONTS["heading"], color=PALETTE["ink"], bold=True)
    ui.text(q["panel"], "Text", F.rect((0.5, 0.5), pos=(0, 20), size=(SIZE[0] - 50, 130)),
            "erase.text", FONTS["small"], "center", PALETTE["ink"], True)
    ui.button(q["panel"], "Erase", F.rect((0.5, 0), pos=(-88, 62), size=(160, 76)), "button_red", "erase.erase", ctl,
              "EraseAllData")
    keep = ui.button(q["panel"], "Keep", F.rect((0.5, 0), pos=(88, 62), size=(160, 76)), "button", "erase.keep", ctl,
                     "CloseEraseQuestion")
    ui.key_role(keep, main=True, closes=True)
    return {"window": q["window"]}
