"""The profile editor ("StartMainWindow": name field, avatar and flag buttons, confirm), the flag list
("SelectFlagWindow": every flag picture in a scrolling grid) and the avatar grid ("SelectAvatarWindow")."""
from ui.builder import DEFAULT as F, FONTS, PALETTE, Key, Literal

NAME_LIMIT = 16          # characters of a nickname; fits the profile card and the fighter's name tag
FLAG_COLUMNS = 7
FLAG_CELL = (104, 78)
FLAG_STEP = (118, 94)
AVATAR_PRICES = [0, 0, 0, 250, 350, 650, 1000]
AVATAR_LEVELS = [1, 5, 10, 15, 20, 25, 30]
AVATAR_SLOT = (176, 204)


def back_button(ui, panel, ctl, operation, argument=False):
    b = ui.button(panel, "Back", F.rect((1, 1), pos=(-30, -30), size=(74, 74)), "icon_close", None, ctl, operation,
                  argument)
    return ui.key_role(b, closes=True)


def editor(ui, parent, ctl):
    w = ui.add(parent, "StartMainWindow", F.stretch(), [F.image("white", PALETTE["veil"])], active=False)
    p = ui.add(w, "Panel", F.rect((0.5, 0.5), size=(780, 540)), [F.image("panel"),
                                                                 {"type": "Animator", "controller": "ui_window"}])
    ui.text(p, "Title", F.rect((0.5, 1), pos=(0, -52), size=(600, 60)), "profile.title", FONTS["heading"],
            color=PALETTE["ink"], bold=True, wrap=False)
    # Avatar: the chosen picture, tap to change.
    ab = ui.button(p, "AvatarButton", F.rect((0, 0.5), pos=(170, 20), size=(220, 260)), "panel_dark", None, ctl,
                   "OpenSelectedAvatarWindow", True, color="#2a2f45ff")
    avatar = ui.image(ab, "Avatar", F.rect((0.5, 1), pos=(0, -100), size=(170, 170)), "avatar0")
    ui.text(ab, "Caption", F.rect((0.5, 0), pos=(0, 36), size=(200, 36)), "profile.change", FONTS["small"], bold=True,
            wrap=False)
    # Name.
    ui.text(p, "NameLabel", F.rect((0, 1), pos=(300, -126), size=(420, 34), pivot=(0, 0.5)), "profile.nickname",
            FONTS["small"], "left", PALETTE["grey"], bold=True, wrap=False)
    field = ui.add(p, "NameField", F.rect((0, 1), pos=(300, -186), size=(440, 76), pivot=(0, 0.5)),
                   [F.image("panel_dark", "#2a2f45ff")])
    text = ui.text(field, "Text", F.stretch(18), "", FONTS["button"], "left", bold=True, wrap=False)
    hint = ui.text(field, "Placeholder", F.stretch(18), "profile.type_name", FONTS["small"], "left",
                   "#ffffff80", wrap=False)
    ui.component(field, {"type": "InputField", "characterLimit": NAME_LIMIT, "textComponent": text,
                         "placeholder": hint})
    # Flag.
    ui.text(p, "FlagLabel", F.rect((0, 1), pos=(300, -262), size=(420, 34), pivot=(0, 0.5)), "profile.flag", FONTS["small"],
            "left", PALETTE["grey"], bold=True, wrap=False)
    fb = ui.button(p, "FlagButton", F.rect((0, 1), pos=(300, -322), size=(440, 76), pivot=(0, 0.5)), "panel_dark",
                   None, ctl, "OpenSelectedFlagWindow", True, color="#2a2f45ff")
    flag = ui.image(fb, "Flag", F.rect((0, 0.5), pos=(62, 0), size=(80, 60)), "us")
    ui.text(fb, "Caption", F.rect((0, 0), (1, 1), pos=(60, 0), size=(-140, 0)), "profile.change_flag", FONTS["small"], "left",
            bold=True, wrap=False)
    ok = ui.button(p, "Confirm", F.rect((0.5, 0), pos=(0, 66), size=(280, 88)), "button", "common.ok", ctl, "StartMain", None,
                   FONTS["title"])
    # The editor has no way out but its confirm, which keeps the stored name when nothing was typed.
    ui.key_role(ok, main=True, closes=True)
    return {"window": w, "input": field, "flag": flag, "avatar": avatar, "confirm": ok}


def flag_list(ui, parent, ctl, flags):
    w = ui.add(parent, "SelectFlagWindow", F.stretch(), [F.image("white", PALETTE["veil"])], active=False)
    p = ui.add(w, "Panel", F.rect((0.5, 0.5), size=(900, 640)), [F.image("panel"),
                                                                 {"type": "Animator", "controller": "ui_window"}])
    ui.text(p, "Title", F.rect((0.5, 1), pos=(0, -50), size=(600, 60)), "profile.choose_flag", FONTS["heading"],
            color=PALETTE["ink"], bold=True, wrap=False)
    back = back_button(ui, p, ctl, "OpenSelectedFlagWindow")
    rows = (len(flags) + FLAG_COLUMNS - 1) // FLAG_COLUMNS
    height = rows * FLAG_STEP[1] + 20
    lst = ui.scroll_list(p, "List", F.rect((0.5, 0), pos=(0, 30), size=(852, 510), pivot=(0.5, 0)), layout=False,
                         background="panel_dark", content_size=height)
    ui.node(lst["list"])["components"][1]["color"] = "#2a2f45ff"
    cells = []
    for i, code in enumerate(flags):
        r, c = divmod(i, FLAG_COLUMNS)
        x = (c - (FLAG_COLUMNS - 1) / 2) * FLAG_STEP[0]
        y = -(10 + FLAG_STEP[1] / 2 + r * FLAG_STEP[1])
        path = lst["content"] + "/" + code
        cells.append(ui.button(lst["content"], code, F.rect((0.5, 1), pos=(x, y), size=FLAG_CELL), code, None, ctl,
                               "SelectFlag", {"object": path}))
    return {"window": w, "list": lst["list"], "content": lst["content"], "back": back, "cells": cells}


def avatar_grid(ui, parent, ctl):
    w = ui.add(parent, "SelectAvatarWindow", F.stretch(), [F.image("white", PALETTE["veil"])], active=False)
    p = ui.add(w, "Panel", F.rect((0.5, 0.5), size=(900, 620)), [F.image("panel"),
                                                                 {"type": "Animator", "controller": "ui_window"}])
    # Right of centre, clear of the coin chip in the top left corner.
    ui.text(p, "Title", F.rect((0.5, 1), pos=(60, -50), size=(500, 60)), "profile.choose_avatar", FONTS["heading"],
            color=PALETTE["ink"], bold=True, wrap=False)
    coins = ui.chip(p, "Coins", F.rect((0, 1), pos=(56, -26), size=(180, 56), pivot=(0, 1)), "icon_coin", "100")
    back = back_button(ui, p, ctl, "OpenSelectedAvatarWindow")
    grid = ui.add(p, "Grid", F.rect((0.5, 0.5), pos=(0, -36), size=(840, 460)))
    cells = []
    for i in range(7):
        row, col = (0, i) if i < 4 else (1, i - 4)
        n = 4 if row == 0 else 3
        x = (col - (n - 1) / 2) * 206
        y = 118 - row * 232
        slot = ui.add(grid, "Slot%d" % i, F.rect((0.5, 0.5), pos=(x, y), size=AVATAR_SLOT),
                      [F.image("panel_dark", "#2a2f45ff")])
        # The cell's own picture is the selection frame; child 0 the avatar, child 1 the price.
        cell = ui.add(slot, "Cell", F.stretch(), [F.image("panel", PALETTE["gold"]),
                                                  {"type": "Button", "target": ctl, "operation": "SelectAvatar",
                                                   "argument": i}, {"type": "ButtonSound", "sound": "button"}])
        ui.image(cell, "Avatar", F.rect((0.5, 1), pos=(0, -84), size=(140, 140)), "avatar%d" % i, raycast=True)
        price = ui.add(cell, "Price", F.rect((0.5, 0), pos=(0, 26), size=(150, 40)), [F.image("panel_dark", "#00000090")])
        if AVATAR_PRICES[i]:
            ui.image(price, "Icon", F.rect((0, 0.5), pos=(24, 0), size=(32, 32)), "icon_coin")
            value = ui.text(price, "Value", F.rect((0, 0), (1, 1), pos=(18, 0), size=(-44, 0)), str(AVATAR_PRICES[i]),
                            FONTS["small"], bold=True, wrap=False)
            ui.component(price, {"type": "PriceTag", "Amount": AVATAR_PRICES[i], "Currency": "coins", "Tap": cell,
                                 "Look": price, "Label": value})
        else:
            ui.text(price, "Value", F.stretch(), "common.free", FONTS["small"], color="#9cf09aff", bold=True, wrap=False)
        lv = ui.add(cell, "Level", F.rect((0, 1), pos=(34, -22), size=(60, 30)), [F.image("panel_dark", "#000000b0")])
        ui.text(lv, "Value", F.stretch(), Key("common.level", AVATAR_LEVELS[i]), FONTS["tiny"] - 2, bold=True, wrap=False)
        # Shown in place of the price while the player's level is too low: a lock and the level to reach.
        lock = ui.add(cell, "Lock", F.stretch(6), [F.image("panel_dark", "#000000a0", raycast=False)], active=False)
        ui.image(lock, "Icon", F.rect((0.5, 0.5), pos=(0, 24), size=(64, 64)), "icon_lock")
        ui.text(lock, "Text", F.rect((0.5, 0), pos=(0, 46), size=(170, 60)), Key("profile.avatar_locked", AVATAR_LEVELS[i]),
                FONTS["tiny"], bold=True)
        cells.append(cell)
    return {"window": w, "cells": cells, "coins": coins + "/Value", "back": back}

