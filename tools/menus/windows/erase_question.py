"""The developer's erase-all question ("EraseWindow"): Ctrl+Shift+D shows it in a run with developer
keys; ERASE wipes the store and starts the menu afresh, KEEP (or the back key) closes it."""
from ui.builder import DEFAULT as F, FONTS, PALETTE


def build(ui, parent):
    ctl = ui.refs["controller"]
    q = ui.window(parent, "EraseWindow", size=(600, 360), title="ERASE ALL PROGRESS?")
    ui.text(q["panel"], "Text", F.rect((0.5, 0.5), pos=(0, 10), size=(520, 120)),
            "Coins, gems, level, skins, missions and chests go back to those of a new player. "
            "This cannot be undone.", FONTS["small"], "center", PALETTE["ink"], True)
    ui.button(q["panel"], "Erase", F.rect((0.5, 0), pos=(-130, 70), size=(220, 80)), "button_red", "ERASE", ctl,
              "EraseAllData")
    keep = ui.button(q["panel"], "Keep", F.rect((0.5, 0), pos=(130, 70), size=(220, 80)), "button", "KEEP", ctl,
                     "CloseEraseQuestion")
    return {"window": q["window"], "back": keep}
