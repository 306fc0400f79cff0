"""The chest window ("OpenedChestPanel") and the flying chest that carries a chest to it from the
missions window or the owned list. Tapping the chest opens it into four face-down cards: three free
ones and a fourth turned by watching a video. Each card: child 0 its face (0 the big reward picture,
1 the reward box with 0 the amount and 1 the small icon, 2 and 3 two flashes)."""
from ui.builder import DEFAULT as F, FONTS, PALETTE

# The free cards of one opening, then the video card (chests::kFreeCards in src/profile/ChestKinds.h).
FREE_CARDS = 3

CARD = (180, 250)


def card(ui, parent, k, x, window, video):
    op, arg = ("ShiPing", None) if video else ("OpenCard", k)
    c = ui.button(parent, "Card%d" % k, F.rect((0.5, 0.5), pos=(x, 10), size=CARD), "card_back", None, window, op, arg,
                  color="#ffffffff", extra=[{"type": "Animator", "controller": "chest_card"}])
    face = ui.image(c, "Face", F.stretch(), "card_face")
    ui.image(face, "Big", F.rect((0.5, 0.5), pos=(0, 30), size=(140, 120)), "coins_big")
    box = ui.add(face, "Box", F.rect((0.5, 0), pos=(0, 46), size=(150, 50)), [F.image("panel_dark", "#000000a0")])
    ui.text(box, "Amount", F.rect((0, 0.5), pos=(88, 0), size=(80, 44)), "0", FONTS["button"], "left", bold=True,
            wrap=False)
    ui.image(box, "Small", F.rect((0, 0.5), pos=(34, 0), size=(36, 36)), "icon_coin")
    for i in (1, 2):
        ui.hide(ui.image(face, "Flash%d" % i, F.rect((0.5, 0.5), pos=(0, 30), size=(200 + 60 * i, 200 + 60 * i)),
                         "loot_glow", "#fff6b0ff" if i == 1 else "#ffffff90"))
    if video:
        ui.image(c, "Video", F.rect((0.5, 0.5), pos=(0, -62), size=(52, 52)), "icon_video")
        ui.text(c, "Watch", F.rect((0.5, 0), pos=(0, 26), size=(170, 34)), "common.watch", FONTS["small"], bold=True,
                wrap=False)
    return c


def build(ui, parent):
    owned = ui.refs["owned_chests"]
    flying = ui.image(parent, "FlyingChest", F.rect((0.5, 0.5), size=(180, 180)), "chest0")
    ui.hide(flying)
    w = ui.window(parent, "OpenedChestPanel", size=(1000, 620), veil="#000000c0")
    window, panel = w["window"], w["panel"]
    next(c for c in ui.node(panel)["components"] if c["type"] == "Animator")["controller"] = "chest_window"
    chest = ui.button(panel, "Chest", F.rect((0.5, 0.5), pos=(0, 20), size=(300, 300)), "chest0", None, window,
                      "OpenChest", color="#ffffffff")
    ui.text(panel, "Hint", F.rect((0.5, 0), pos=(0, 70), size=(600, 44)), "chests.tap_chest", FONTS["body"],
            color=PALETTE["ink"], bold=True, wrap=False)
    cards = ui.add(panel, "CardPanel", F.stretch(), [F.image("panel")], active=False)
    ui.text(cards, "Title", F.rect((0.5, 1), pos=(0, -50), size=(800, 50)), "chests.pick", FONTS["heading"],
            color=PALETTE["ink"], bold=True, wrap=False)
    refs = [card(ui, cards, k, (k - FREE_CARDS / 2) * 210, window, k == FREE_CARDS) for k in range(FREE_CARDS + 1)]
    back = ui.hide(ui.button(cards, "Back", F.rect((0.5, 0), pos=(-130, 54), size=(220, 76)), "button_red", "common.back",
                             window, "BackButton"))
    ok = ui.hide(ui.button(cards, "Ok", F.rect((0.5, 0), pos=(130, 54), size=(220, 76)), "button", "common.ok", window,
                           "BackButton"))
    ui.key_role(back, closes=True)
    ui.key_role(ok, main=True)
    sprites = ["chest%d" % i for i in range(5)]
    manager = {"type": "Qel_PlaceOfChestManager", "ChestImage": chest, "CardPanel": cards, "ChestSprite": sprites,
               "OpenedChestSprite": ["chest_open%d" % i for i in range(5)], "Cards": refs, "BackButtonObj": back,
               "OkButtonObj": ok, "BigSpriteReward": ["coins_big", "gems_big"], "SmallSpriteReward": ["icon_coin",
                                                                                                      "icon_gem"],
               "isMissionWindow": True, "anim": panel, "CaseManager": owned["window"]}
    ui.component(window, manager)
    owned["manager"].update({"ChestObj": flying, "OpenedChestPanel": window, "PlaceManager": window,
                             "MenuOrigin": ui.refs["missions"]["controller"]})
    ui.refs["missions"]["manager"].update({"ChestObj": flying, "ChestOpenPanel": window, "PlaceManager": window})
    return {"window": window, "back": back, "flying": flying, "sprites": sprites}
