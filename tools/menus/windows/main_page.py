"""The main page of the menu ("MainWindow")."""
from ui.builder import DEFAULT as F, PALETTE


def build(ui, parent):
    dark = PALETTE["ink"]
    ctl = ui.refs["controller"]
    page = ui.add(parent, "MainWindow")
    ui.text(page, "Title", F.rect((0.5, 1), pos=(0, -110), size=(900, 120)), "REDAZEV", 96, color=PALETTE["white"],
            bold=True)
    profile = ui.add(page, "Profile", F.rect((0, 1), pos=(30, -30), size=(380, 120), pivot=(0, 1)), [F.image("panel")])
    flag = ui.image(profile, "Flag", F.rect((0, 0.5), pos=(60, 10), size=(72, 54)), "us")
    nick = ui.text(profile, "Nickname", F.rect((0, 1), pos=(230, -36), size=(240, 40)), "Player", 30, "left", dark, True)
    level = ui.text(profile, "Level", F.rect((0, 0), pos=(230, 36), size=(240, 36)), "Level 1", 24, "left", dark)
    coins = ui.counter(page, "Coins", (1, 1), (-250, -30), "icon_coin", "100", size=(220, 70), icon_size=52, font=32,
                       icon_x=40, value_x=30)
    ui.button(page, "Play", F.rect((0.5, 0.5), pos=(0, -40), size=(360, 120)), "button", "PLAY", ctl, "Play", None, 48)
    hint = ui.text(page, "Hint", F.rect((0.5, 0.5), pos=(0, -140), size=(800, 50)), "", 28, bold=True)
    ui.button(page, "SkipTutorial", F.rect((0.5, 0), pos=(0, 70), size=(300, 70)), "button_blue", "SKIP TUTORIAL",
              ctl, "SkipTutorial", None, 24)
    return {"window": page, "screen": {"NicknameText": nick, "LevelText": level, "CoinText": coins + "/Value",
                                       "HintText": hint, "FlagImage": flag}}
