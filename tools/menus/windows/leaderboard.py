"""The leaderboard ("LeaderboardWindow", Qel_Leaderboard_manager): a scrolling table of computer-made
entries (the fighters' nicknames of src/match/FighterNames.h, flags, avatars, kills) and the player's
own row pinned under it. The controller sorts the rows each time the window opens and slots the player
in; it relies on the rows' children by position (0 place, 1 avatar, 2 name, 3 flag, 4 kills) and on
the player row's (1 rank, 2 avatar, 3 name, 4 flag, 5 kills)."""
import os
import re

from ui.builder import DEFAULT as F, FONTS, PALETTE, Key, Literal

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
FLAGS = ["br", "de", "fr", "jp", "kr", "gb", "it", "es", "ca", "mx", "pl", "se", "tr", "ar", "au", "in", "nl", "ua",
         "pt", "cz", "no", "fi", "id", "ph", "vn", "th", "eg", "za", "cl", "co"]
TOP_KILLS = 24800
# The last row's kills: 810 minus the kills is the rank of a player below every row, so the table's
# last place (50) meets that count at 760 kills and the rank never jumps as the player climbs in.
LAST_KILLS = 760
ROW_H = 62
SIZE = (900, 660)
INK = PALETTE["ink"]


def nicknames():
    """The nicknames the bots and the kill feed use, read from the game's one list of them."""
    with open(os.path.join(ROOT, "src", "match", "FighterNames.h"), encoding="utf-8") as f:
        body = f.read().split("{", 1)[1].split("}", 1)[0]
    return re.findall(r'"([^"]+)"', body)


def entries():
    """(name, flag, avatar, kills) from the most kills down; the same every run."""
    names = nicknames()
    seed, out = 20261, []
    n = len(names)
    for rank, name in enumerate(names):
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        t = rank / (n - 1)
        kills = round(LAST_KILLS + (TOP_KILLS - LAST_KILLS) * (1 - t) ** 2.6)
        if 0 < rank < n - 1:
            kills += seed % 37 - 18  # a little unevenness between neighbours, order kept below
        out.append((name, FLAGS[seed % len(FLAGS)], "avatar%d" % ((seed >> 8) % 7), kills))
    for i in range(1, n):  # never more than the row above
        if out[i][3] >= out[i - 1][3]:
            out[i] = out[i][:3] + (out[i - 1][3] - 1,)
    return out


def _row(ui, parent, name, place, avatar, nick, flag, kills, color, text_color=INK, pinned=False):
    """A table row; the player's pinned row has a "YOU" tag before the same five parts."""
    row = ui.add(parent, name, F.rect((0, 1), (1, 1), size=(0, ROW_H), pivot=(0.5, 1)),
                 [F.image("panel", color, raycast=False, sliceBorder=22)])
    if pinned:
        ui.text(row, "You", F.rect((0, 0.5), pos=(40, 0), size=(70, 40)), "leaderboard.you", 20, color=INK, bold=True)
    ui.text(row, "Place", F.rect((0, 0.5), pos=(96 if pinned else 48, 0), size=(90, 44)), place, 28, color=text_color,
            bold=True)
    ui.image(row, "Avatar", F.rect((0, 0.5), pos=(150 if pinned else 116, 0), size=(50, 50)), avatar)
    ui.text(row, "Name", F.rect((0, 0.5), pos=(190 if pinned else 156, 0), size=(320, 44), pivot=(0, 0.5)), Literal(nick), 28,
            "left", text_color, True)
    ui.image(row, "Flag", F.rect((1, 0.5), pos=(-250, 0), size=(52, 39)), flag)
    ui.text(row, "Kills", F.rect((1, 0.5), pos=(-30, 0), size=(170, 44), pivot=(1, 0.5)), kills, 28, "right",
            text_color, True)
    return row


def _list(ui, panel, height):
    """The scrolling, masked viewport of the table and its content."""
    rt = F.rect((0, 1), (1, 1), pos=(0, -150), size=(-60, height), pivot=(0.5, 1))
    return ui.scroll_list(panel, "Table", rt, spacing=6, padding=(0, 0, 4, 4))


def build(ui, parent):
    ctl = ui.refs["controller"]
    w = ui.window(parent, "LeaderboardWindow", size=SIZE, title="leaderboard.title",
                  close=(ctl, "OpenLeaderboard", False))
    panel = w["panel"]
    ui.node(panel)["components"][1]["sliceBorder"] = 40
    ui.image(panel, "Trophy", F.rect((0.5, 1), pos=(-250, -50), size=(64, 64)), "icon_trophy")
    header = ui.add(panel, "Header", F.rect((0, 1), (1, 1), pos=(0, -118), size=(-60, 40)))
    ui.text(header, "Place", F.rect((0, 0.5), pos=(48, 0), size=(90, 40)), "#", 24, color=PALETTE["grey"], bold=True)
    ui.text(header, "Name", F.rect((0, 0.5), pos=(156, 0), size=(300, 40), pivot=(0, 0.5)), "leaderboard.player", 24, "left",
            PALETTE["grey"], True)
    ui.image(header, "KillsIcon", F.rect((1, 0.5), pos=(-134, 0), size=(34, 34)), "icon_kills")
    ui.text(header, "Kills", F.rect((1, 0.5), pos=(-30, 0), size=(170, 40), pivot=(1, 0.5)), "leaderboard.kills", 24, "right",
            PALETTE["grey"], True)

    table = _list(ui, panel, SIZE[1] - 150 - 118)
    rows = []
    for k, (name, flag, avatar, kills) in enumerate(entries()):
        rows.append(_row(ui, table["content"], name, str(k + 1), avatar, name, flag, str(kills), "#e9e5f7ff"))

    mine = ui.add(panel, "Mine", F.rect((0, 0), (1, 0), pos=(0, 24), size=(-60, ROW_H + 10), pivot=(0.5, 0)))
    player = _row(ui, mine, "Player", "810", "avatar0", "Player", "us", "0", PALETTE["gold"], PALETTE["ink"], True)
    ui.node(player)["components"][0] = F.stretch()
    ui.component(w["window"], {"type": "Qel_Leaderboard_manager", "Player": player, "AllOtherPlayers": rows})
    return {"window": w["window"], "player": player, "player_avatar": player + "/Avatar", "rows": rows}
