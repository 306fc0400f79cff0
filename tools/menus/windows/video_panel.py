"""The timed video reward's panels: the offer ("RewardedVideoWindow") with its watch button, the short
note shown while the video is asked for, and the panel that shows the chest it paid."""
from ui.builder import DEFAULT as F, FONTS, PALETTE

INK = PALETTE["ink"]


def build(ui, parent):
    ctl = ui.refs["missions"]["controller"]
    offer = ui.window(parent, "RewardedVideoWindow", size=(640, 440), title="video.free_chest", close=(ctl, "CloseVideoReward"))
    panel = offer["panel"]
    ui.image(panel, "Chest", F.rect((0.5, 0.5), pos=(0, 34), size=(170, 170)), "chest0")
    ui.text(panel, "Text", F.rect((0.5, 0.5), pos=(0, -80), size=(540, 40)), "video.watch_for_chest",
            FONTS["body"], color=INK, bold=True, wrap=False)
    ui.key_role(ui.button(panel, "Watch", F.rect((0.5, 0), pos=(0, 66), size=(280, 84)), "button", "common.watch", ctl,
                          "ShiPing", icon="icon_video", icon_size=48), main=True)
    sending = ui.add(parent, "VideoRequest", F.rect((0.5, 0), pos=(0, 110), size=(380, 64)),
                     [F.image("panel_dark", PALETTE["shade"])], active=False)
    ui.text(sending, "Text", F.stretch(), "video.starting", FONTS["small"], bold=True, wrap=False)

    got = ui.window(parent, "RewardedWindow", size=(520, 400), title="video.you_got")
    ui.image(got["panel"], "Chest", F.rect((0.5, 0.5), pos=(0, -10), size=(190, 190)), "chest0")
    ui.text(got["panel"], "Amount", F.rect((0.5, 0), pos=(0, 54), size=(300, 50)), "chests.wooden_x1",
            FONTS["button"], color=INK, bold=True, wrap=False)
    ui.refs["daily_reward"]["manager"].update({"RewardedVideoWindow": offer["window"], "RewardedWindow": got["window"],
                                               "obj": sending})
    return {"window": offer["window"], "close": offer.get("close"), "rewarded": got["window"]}
