"""The level-up reward ("LevelRewardWindow", Qel_StartMainWindow on "LevelReward"): a window with the new
level on a star and a take button that pays 150 coins under a coin burst. The controller relies on the
window's child 0 / child 0 being the reward panel, whose child 2 is the level text, and on the window's
animator having a "Close" state (the panel's "ui_window" controller)."""
from ui.builder import DEFAULT as F, FONTS, PALETTE

from windows import effects

SIZE = (560, 540)
REWARD = 150


def build(ui, parent):
    holder = ui.add(parent, "LevelReward", F.stretch())
    w = ui.window(holder, "LevelRewardWindow", size=SIZE, veil="#000000b0")
    panel = w["panel"]
    ui.node(panel)["components"][1]["sliceBorder"] = 40
    reward = ui.add(panel, "Reward")
    rays = ui.image(reward, "Rays", F.rect((0.5, 0.5), pos=(0, 60), size=(420, 420)), "loot_glow", "#ffd54aff")
    effects.glow(ui, rays, "Sparks", size=(260, 260), rate=14)
    ui.image(reward, "Star", F.rect((0.5, 0.5), pos=(0, 64), size=(220, 220)), "icon_star")
    ui.text(reward, "Level", F.rect((0.5, 0.5), pos=(0, 56), size=(160, 100)), "2", FONTS["huge"] - 20,
            color=PALETTE["white"], bold=True)
    ui.text(reward, "Title", F.rect((0.5, 1), pos=(0, -48), size=(SIZE[0] - 60, 70)), "levelup.title", FONTS["title"],
            color=PALETTE["ink"], bold=True)
    prize = ui.add(reward, "Prize", F.rect((0.5, 0), pos=(0, 150), size=(260, 64)),
                   [F.image("panel_dark", "#00000030", raycast=False, sliceBorder=28)])
    ui.image(prize, "Coin", F.rect((0, 0.5), pos=(52, 0), size=(52, 52)), "icon_coin")
    ui.text(prize, "Amount", F.rect((0, 0), (1, 1), pos=(30, 0), size=(-60, 0)), "+%d" % REWARD, 36,
            color=PALETTE["ink"], bold=True)
    take = ui.button(reward, "Take", F.rect((0.5, 0), pos=(0, 70), size=(280, 90)), "button", "common.take", holder,
                     "GetRewardWindow", None, 40)
    # Taking the reward is the one way out of the window, so the back key takes it too.
    ui.key_role(take, main=True, closes=True)
    burst = effects.coin_burst(ui, holder, "CoinBurst")
    ui.component(holder, {"type": "Qel_StartMainWindow", "LevelRewardWindow": w["window"], "ParticleCoin": burst})
    return {"window": w["window"], "controller": holder, "burst": burst}
