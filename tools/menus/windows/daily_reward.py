"""The seven-day calendar ("CalendarWindow") and the timed video reward's place on the main page.

The calendar's first child holds one card per day, day 0 first; on each card child 3 (the glow) and
child 4 (the take button) show while that day's reward can be taken."""
from ui.builder import DEFAULT as F, FONTS, PALETTE, Key, Literal

INK = PALETTE["ink"]
CARD = (128, 210)
# Picture and amount of each day's reward.
PRIZES = (("chest0", "common.x1"), ("chest0", "common.x2"), ("icon_coin", "350"), ("chest2", "common.x1"),
          ("icon_gem", "10"), ("chest4", "common.x1"), ("skin8_head", "daily.skin"))


def build(ui, parent):
    ctl = ui.refs["missions"]["controller"]
    page = ui.refs.get("main_page", {})
    window = ui.add(parent, "CalendarWindow", F.stretch(), [F.image("white", "#00000080")], active=False)
    panel = ui.add(window, "Panel", F.rect((0.5, 0.5), size=(1060, 520)),
                   [F.image("panel"), {"type": "Animator", "controller": "ui_window"}])
    for day, (picture, amount) in enumerate(PRIZES):
        x = (day - 3) * (CARD[0] + 12)
        card = ui.add(panel, "Day%d" % day, F.rect((0.5, 0.5), pos=(x, 20), size=CARD),
                      [F.image("panel_dark", "#ffffffff")])
        ui.text(card, "Name", F.rect((0.5, 1), pos=(0, -24), size=(120, 34)), Key("daily.day", day + 1), FONTS["small"],
                bold=True, wrap=False)
        ui.image(card, "Prize", F.rect((0.5, 0.5), pos=(0, 6), size=(88, 88)), picture)
        ui.text(card, "Amount", F.rect((0.5, 0), pos=(0, 34), size=(120, 34)), amount, FONTS["body"],
                color=PALETTE["gold"], bold=True, wrap=False)
        ui.hide(ui.image(card, "Glow", F.rect((0.5, 0.5), size=(CARD[0] + 26, CARD[1] + 26)), "loot_glow",
                         "#ffe680c0"))
        ui.key_role(ui.hide(ui.button(card, "Take", F.rect((0.5, 0), pos=(0, -34), size=(124, 54)), "button",
                                      "common.take", ctl, "GetReward", None, FONTS["small"])), main=True)
    ui.text(panel, "Title", F.rect((0.5, 1), pos=(0, -44), size=(800, 56)), "daily.title", FONTS["heading"],
            color=INK, bold=True, wrap=False)
    ui.text(panel, "Hint", F.rect((0.5, 0), pos=(0, 26), size=(900, 34)),
            "daily.rule", FONTS["tiny"], color=PALETTE["grey"],
            wrap=False)
    close = ui.button(panel, "Close", F.rect((1, 1), pos=(-34, -34), size=(72, 72)), "button_red", None, ctl,
                      "CloseRewardWindow", icon="icon_close", icon_size=40)
    ui.key_role(close, closes=True)
    ui.node(close + "/Icon")["components"][0] = F.rect((0.5, 0.5), size=(40, 40))

    # The main page's calendar entry opens the calendar; its timed-reward entry the video offer.
    entries = page.get("entries", {})
    effect = page.get("calendar_effect")
    if "Calendar" in entries:
        ui.component(entries["Calendar"], {"type": "ShowOnClick", "Target": window})
    timer, anim = page.get("timer"), page.get("reward_anim")
    if anim:
        button = next(c for c in ui.node(anim)["components"] if c["type"] == "Button")
        button.update({"target": ctl, "operation": "OpenVideoReward", "argument": None})
        ui.component(anim, {"type": "Animator", "controller": "reward_button"})
    manager = {"type": "Qel_DayliReward", "RewardWindow": window, "ButtonEffect": effect,
               "MainWindow": page.get("window"), "TimeText": timer, "RewardAnim": anim, "MenuOrigin": ctl}
    ui.component(ctl, manager)
    return {"window": window, "close": close, "manager": manager, "controller": ctl}
