"""The main page ("MainWindow"): the profile card, coins and gems with their shop tabs, settings,
the entries to the windows down both sides, the match card and Play.

The canvas is 720 pixels high and 960 (4:3) to 1560 (19.5:9) wide: the side columns hold to the
edges, the centre column stays within the 700 pixels between them."""
from ui.builder import DEFAULT as F, FONTS, PALETTE, Key, Literal
from windows import effects

TILE = (116, 108)
TILE_STEP = 122


def profile_card(ui, page, ctl):
    card = ui.button(page, "Profile", F.rect((0, 1), pos=(18, -14), size=(400, 96), pivot=(0, 1)), "panel_dark",
                     None, ctl, "OpenEditorCharaters", "main_screen", color=PALETTE["shade"])
    ring = ui.image(card, "AvatarRing", F.rect((0, 0.5), pos=(50, 0), size=(84, 84)), "button_round")
    avatar = ui.image(ring, "Avatar", F.stretch(6), "avatar0")
    flag = ui.image(ring, "Flag", F.rect((1, 0), pos=(-4, 8), size=(40, 30)), "us")
    nick = ui.text(card, "Nickname", F.rect((0, 1), pos=(106, -28), size=(280, 38), pivot=(0, 0.5)), Literal("Player"),
                   FONTS["body"], "left", bold=True, wrap=False)
    badge = ui.image(card, "LevelBadge", F.rect((0, 0), pos=(122, 30), size=(44, 44)), "icon_star")
    level = ui.text(badge, "Level", F.stretch(), "1", FONTS["tiny"], color=PALETTE["ink"], bold=True, wrap=False)
    bar = ui.image(card, "ExpBar", F.rect((0, 0), pos=(152, 30), size=(228, 20), pivot=(0, 0.5)), "bar_bg")
    fill = ui.image(bar, "Fill", F.stretch(3), "bar_fill", PALETTE["gold"], fillMethod="horizontal", fillAmount=0,
                    sliceBorder=12)
    return {"avatar": avatar, "flag": flag, "nickname": nick, "level": level, "exp": fill}


def top_right(ui, page, ctl):
    gear = ui.button(page, "Settings", F.rect((1, 1), pos=(-54, -50), size=(72, 72)), "button_round", None, ctl,
                     "OpenSetting", True, icon="icon_settings", icon_size=46)
    ui.node(gear + "/Icon")["components"][0] = F.rect((0.5, 0.5), size=(46, 46))
    gems = ui.chip(page, "Gems", F.rect((1, 1), pos=(-110, -20), size=(186, 60), pivot=(1, 1)), "icon_gem", "0",
                   plus=(ctl, "OpenPurchaserGem"))
    coins = ui.chip(page, "Coins", F.rect((1, 1), pos=(-310, -20), size=(206, 60), pivot=(1, 1)), "icon_coin", "100",
                    plus=(ctl, "OpenPurchaserCoin"))
    return {"gems": gems + "/Value", "coins": coins + "/Value"}


def side_column(ui, page, name, anchor_x, entries):
    """A column of square entries at the left (0) or right (1) edge, centred a little below the middle."""
    side = 1 if anchor_x == 0 else -1
    col = ui.add(page, name, F.rect((anchor_x, 0.5), pos=(side * (18 + TILE[0] / 2), -20), size=(TILE[0], 0)))
    n = len(entries)
    out = {}
    for i, (key, icon, caption, target, op, arg, picture) in enumerate(entries):
        y = ((n - 1) / 2 - i) * TILE_STEP
        out[key] = ui.tile_button(col, key, F.rect((0.5, 0.5), pos=(0, y), size=TILE), icon, caption, target, op, arg,
                                  picture=picture)
    return out


def match_card(ui, page):
    card = ui.add(page, "MatchCard", F.rect((0.5, 0.5), pos=(0, 8), size=(480, 176)), [F.image("panel")])
    ui.text(card, "Mode", F.rect((0.5, 1), pos=(0, -36), size=(440, 48)), "main.mode", FONTS["heading"],
            color=PALETTE["ink"], bold=True, wrap=False)
    ui.text(card, "Rule", F.rect((0.5, 1), pos=(0, -78), size=(440, 32)), "main.mode_rule", FONTS["small"],
            color=PALETTE["grey"], wrap=False)
    facts = ui.add(card, "Facts", F.rect((0.5, 0), pos=(0, 40), size=(440, 48)))
    for i, (icon, text) in enumerate((("icon_players", "48"), ("icon_map", "main.mode_areas"), ("icon_clock", "main.mode_waves"))):
        x = (i - 1) * 146
        ui.image(facts, "Icon%d" % i, F.rect((0.5, 0.5), pos=(x - 52, 0), size=(40, 40)), icon)
        ui.text(facts, "Text%d" % i, F.rect((0.5, 0.5), pos=(x + 22, 0), size=(96, 40)), text, FONTS["tiny"], "left",
                PALETTE["ink"], bold=True, wrap=False)
    return card


def build(ui, parent):
    ctl = ui.refs["controller"]
    page = ui.add(parent, "MainWindow", F.stretch(), [{"type": "Animator", "controller": "menu_main_page"}])
    ui.text(page, "Title", F.rect((0.5, 0.5), pos=(0, 212), size=(640, 110)), "common.game_name", FONTS["huge"],
            color=PALETTE["white"], bold=True, wrap=False)
    ui.text(page, "Subtitle", F.rect((0.5, 0.5), pos=(0, 150), size=(640, 36)), "main.subtitle",
            FONTS["small"], color="#ffffffd0", bold=True, wrap=False)
    card = profile_card(ui, page, ctl)
    money = top_right(ui, page, ctl)
    # Entries of the windows that other screens own are wired to their windows once those are built.
    left = side_column(ui, page, "LeftColumn", 0, [
        ("Missions", "icon_star", "main.tasks", ctl, "OpenMission", True, "button_blue"),
        ("Chests", "chest1", "main.chests", ctl, "OpenRewardChest", True, "button_blue"),
        ("Calendar", "icon_calendar", "main.daily", "Canvas/MainWindow/LeftColumn/Calendar", "Show", None, "button_blue"),
        ("Leaderboard", "icon_trophy", "main.ranks", ctl, "OpenLeaderboard", True, "button_blue"),
    ])
    right = side_column(ui, page, "RightColumn", 1, [
        ("Shop", "icon_gift", "main.shop", ctl, "OpenShop", None, "button_red"),
        ("TimedReward", "icon_video", "common.free", "Canvas/MainWindow/RightColumn/TimedReward", "Show", None,
         "button_red"),
    ])
    # The timed reward's countdown, under its caption; the calendar's highlight once a day is taken.
    timer = ui.text(right["TimedReward"], "Time", F.rect((0.5, 0), pos=(0, -16), size=(140, 28)), "", FONTS["tiny"],
                    bold=True, wrap=False)
    effect = ui.image(left["Calendar"], "Effect", F.rect((1, 1), pos=(-10, -10), size=(30, 30)), "icon_check")
    ui.hide(effect)
    match_card(ui, page)
    effects.glow(ui, page, "PlayGlow", size=(380, 150), rate=12, pos=(0, -168))  # sparks rising behind Play
    play = ui.button(page, "Play", F.rect((0.5, 0.5), pos=(0, -168), size=(340, 118)), "button", "main.play", ctl,
                     "StartLoading", None, FONTS["title"] + 8)
    ui.key_role(play, main=True)
    return {"window": page, "anim": page, "play": play, "avatar": card["avatar"], "flag": card["flag"],
            "nickname": card["nickname"], "level": card["level"], "exp": card["exp"], "coins": money["coins"],
            "gems": money["gems"], "entries": {**left, **right}, "timer": timer, "calendar_effect": effect,
            "reward_anim": right["TimedReward"]}
