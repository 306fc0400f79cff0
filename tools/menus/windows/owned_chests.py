"""The rewards screen ("RewardWindow"): the chests the player owns, one row per kind with its count;
pressing a row opens that chest. The rows are the chest pictures' parents, one per kind in kind order."""
from ui.builder import DEFAULT as F, FONTS, PALETTE

ROW = (780, 122)
NAMES = tuple("chest.%d" % kind for kind in range(5))  # text catalogue keys


def build(ui, parent):
    ctl = ui.refs["controller"]
    w = ui.window(parent, "RewardWindow", size=(900, 640), title="chests.mine", close=(ctl, "OpenRewardChest", False))
    panel = w["panel"]
    coins = ui.counter(panel, "Coins", (0, 0), (40, 84), "icon_coin", "100", size=(170, 56), icon_size=40, font=26)
    gems = ui.counter(panel, "Gems", (0, 0), (220, 84), "icon_gem", "0", size=(150, 56), icon_size=40, font=26)
    # Rows 130 apart: the list controller sizes the content to 130 per shown row.
    content = ui.scroll_list(panel, "List", F.rect((0.5, 1), pos=(0, -106), size=(ROW[0] + 20, 410), pivot=(0.5, 1)),
                             spacing=130 - ROW[1], padding=(10, 10, 0, 0))["content"]
    chests, counts = [], []
    for kind, name in enumerate(NAMES):
        row = ui.button(content, "Row%d" % kind, F.rect((0.5, 1), size=ROW, pivot=(0.5, 1)), "panel_dark", None,
                        w["window"], "SelectedChest", kind, color="#ffffffff")
        chests.append(ui.image(row, "Chest", F.rect((0, 0.5), pos=(80, 0), size=(104, 104)), "chest%d" % kind))
        ui.text(row, "Name", F.rect((0, 0.5), pos=(160, 16), size=(360, 40), pivot=(0, 0.5)), name, FONTS["body"],
                "left", bold=True, wrap=False)
        ui.text(row, "Hint", F.rect((0, 0.5), pos=(160, -22), size=(360, 30), pivot=(0, 0.5)), "chests.tap_to_open",
                FONTS["tiny"], "left", "#ffffffb0", wrap=False)
        counts.append(ui.text(row, "Count", F.rect((1, 0.5), pos=(-210, 0), size=(120, 50)), "1", FONTS["heading"],
                              color=PALETTE["gold"], bold=True, wrap=False))
        ui.text(row, "Open", F.rect((1, 0.5), pos=(-80, 0), size=(120, 60)), "common.open", FONTS["button"],
                color=PALETTE["white"], bold=True, wrap=False)
    notice = ui.text(panel, "TextNoChest", F.rect((0.5, 0.5), pos=(0, -20), size=(700, 120)),
                     "chests.none", FONTS["body"], color=PALETTE["ink"],
                     bold=True)
    ui.hide(notice)
    # The controller sits on the window: it refreshes the list each time the window is shown. The
    # chest window and the flying chest are added by the chest window's module.
    manager = {"type": "Qel_Case_Manager", "AllChest": chests, "CountsChestText": counts, "_content": content,
               "TextNoChest": notice, "Coin": coins + "/Value", "Gems": gems + "/Value"}
    ui.component(w["window"], manager)
    entries = ui.refs.get("main_page", {}).get("entries", {})
    if "Chests" in entries:
        badge = ui.hide(ui.image(entries["Chests"], "Badge", F.rect((1, 1), pos=(-12, -12), size=(36, 36)),
                                 "badge"))
        ui.refs["missions"]["manager"]["WarningChest"] = badge
    return {"window": w["window"], "close": w.get("close"), "manager": manager, "chest_icons": chests}
