"""The missions window ("MissionWindow"): today's and this week's stars with the five mission chests
along their bars, and the five mission cards, built at run time from the hidden card template.

The card template's children keep the order the missions controller reads: 0 the icon frame (its
child 0 the icon), 1 title, 2 description, 3 stars, 4 the money box (0 coins, 2 experience), 5 the claim
button (0 its fill, 1 its text), 6 the claimed cover."""
from ui.builder import DEFAULT as F, FONTS, PALETTE

INK = PALETTE["ink"]
PANEL = (1120, 680)
CARD = (1040, 78)
# Where each daily chest sits along today's bar, by its star threshold out of 100.
DAILY_CHESTS = ((0, 30), (1, 60), (2, 100))
WEEKLY_CHESTS = ((3, 400), (4, 700))


def star_bar(ui, parent, name, pos, width, label, chests, total):
    box = ui.add(parent, name, F.rect((0.5, 1), pos=pos, size=(width, 110), pivot=(0.5, 1)))
    ui.text(box, "Label", F.rect((0, 1), pos=(0, -18), size=(220, 34), pivot=(0, 0.5)), label, FONTS["small"], "left",
            INK, True, wrap=False)
    ui.image(box, "Star", F.rect((0, 0), pos=(20, 30), size=(40, 40)), "icon_star")
    stars = ui.text(box, "Stars", F.rect((0, 0), pos=(48, 30), size=(90, 40), pivot=(0, 0.5)), "0", FONTS["button"],
                    "left", INK, True, wrap=False)
    bar = ui.image(box, "Bar", F.rect((0, 0), (1, 0), pos=(72, 30), size=(-160, 22)), "bar_bg")
    fill = ui.image(bar, "Fill", F.stretch(3), "bar_fill", PALETTE["gold"], fillMethod="horizontal", fillAmount=0,
                    sliceBorder=12)
    icons = {}
    span = width - 160
    for kind, at in chests:
        x = 72 + (at / total - 0.5) * span
        icon = ui.image(box, "Chest%d" % kind, F.rect((0.5, 0), pos=(x, 70), size=(62, 62)), "chest%d" % kind)
        ui.text(icon, "At", F.rect((0.5, 0), pos=(0, -44), size=(80, 24)), str(at), FONTS["tiny"], color=INK, bold=True,
                wrap=False)
        icons[kind] = icon
    return stars, fill, icons


def card_template(ui, parent):
    card = ui.add(parent, "CaseMission", F.rect((0.5, 1), size=CARD, pivot=(0.5, 1)), [F.image("panel_dark", "#ffffffff")],
                  active=False)
    frame = ui.image(card, "IconFrame", F.rect((0, 0.5), pos=(46, 0), size=(62, 62)), "button_round")
    ui.image(frame, "Icon", F.stretch(9), "icon_kills")
    ui.text(card, "Title", F.rect((0, 0.5), pos=(92, 14), size=(420, 34), pivot=(0, 0.5)), "", FONTS["body"], "left",
            PALETTE["white"], True, wrap=False)
    ui.text(card, "Description", F.rect((0, 0.5), pos=(92, -18), size=(420, 28), pivot=(0, 0.5)), "", FONTS["tiny"],
            "left", "#ffffffc0", wrap=False)
    stars = ui.text(card, "Stars", F.rect((0.5, 0.5), pos=(110, 0), size=(70, 40), pivot=(0, 0.5)), "20", FONTS["body"],
                    "left", PALETTE["white"], True, wrap=False)
    ui.image(stars, "Icon", F.rect((0, 0.5), pos=(-22, 0), size=(38, 38)), "icon_star")
    money = ui.add(card, "Money", F.rect((0.5, 0.5), pos=(250, 0), size=(180, 60)))
    ui.text(money, "Coins", F.rect((0, 0.5), pos=(40, 0), size=(50, 36), pivot=(0, 0.5)), "10", FONTS["small"], "left",
            PALETTE["white"], True, wrap=False)
    ui.image(money, "CoinIcon", F.rect((0, 0.5), pos=(20, 0), size=(34, 34)), "icon_coin")
    ui.text(money, "Exp", F.rect((0, 0.5), pos=(128, 0), size=(50, 36), pivot=(0, 0.5)), "30", FONTS["small"], "left",
            PALETTE["white"], True, wrap=False)
    ui.text(money, "ExpLabel", F.rect((0, 0.5), pos=(96, 0), size=(44, 36)), "common.xp", FONTS["tiny"], color=PALETTE["gold"],
            bold=True, wrap=False)
    claim = ui.add(card, "Claim", F.rect((1, 0.5), pos=(-100, 0), size=(170, 56)),
                   [F.image("button_blue"), {"type": "Button", "target": None, "operation": "", "argument": None,
                                             "interactable": False}, {"type": "ButtonSound", "sound": "button"}])
    ui.image(claim, "Fill", F.stretch(6), "bar_fill", "#5ad16a90", fillMethod="horizontal", fillAmount=0)
    ui.text(claim, "Label", F.stretch(), "0/5", FONTS["small"], bold=True, wrap=False)
    cover = ui.add(card, "Cover", F.stretch(), [F.image("white", "#1b2030b0", raycast=True)], active=False)
    ui.image(cover, "Check", F.rect((0, 0.5), pos=(46, 0), size=(58, 58)), "icon_check")
    return card


def build(ui, parent):
    ctl = ui.refs["controller"]
    # The object carrying the progression controllers (missions, daily reward): always active, no
    # picture, stretched over the screen so that its position is the menu's centre.
    progression = ui.add(parent, "Progression", F.stretch())
    w = ui.window(parent, "MissionWindow", size=PANEL, title="missions.title", close=(ctl, "OpenMission", False))
    panel = w["panel"]
    day_stars, day_fill, day_icons = star_bar(ui, panel, "Today", (-200, -92), 620, "missions.today", DAILY_CHESTS, 100)
    week_stars, _, week_icons = star_bar(ui, panel, "Week", (300, -92), 360, "missions.this_week", WEEKLY_CHESTS, 700)
    ui.hide(panel + "/Week/Bar")  # the week shows its total and its two chests
    cards = ui.add(panel, "Cards", F.rect((0.5, 1), pos=(0, -214), size=(CARD[0], 5 * (CARD[1] + 6)), pivot=(0.5, 1)),
                   [{"type": "VerticalLayoutGroup", "spacing": 6, "childControlWidth": True}])
    template = card_template(ui, cards)
    icons = [day_icons[0], day_icons[1], day_icons[2], week_icons[3], week_icons[4]]

    # The badge on the main page's entry, when the main page has one.
    entries = ui.refs.get("main_page", {}).get("entries", {})
    badge = None
    if "Missions" in entries:
        badge = ui.image(entries["Missions"], "Badge", F.rect((1, 1), pos=(-12, -12), size=(36, 36)), "badge")
        ui.hide(badge)
    manager = {"type": "Qel_MissionManager", "MissionWindow": w["window"], "CaseMission": template,
               "DayliStarText": day_stars, "WeekStarText": week_stars, "DayliSliderImage": day_fill,
               "WarningMission": badge, "IconChest": icons, "ChestSprite": ["chest_open%d" % i for i in range(5)],
               "IconMission": ["icon_kills", "icon_star", "icon_coin"], "MenuOrigin": progression}
    ui.component(progression, manager)
    return {"window": w["window"], "close": w.get("close"), "controller": progression, "manager": manager}
