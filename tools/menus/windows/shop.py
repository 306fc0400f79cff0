"""The shop ("ShopWindow", Qel_Shop_Manager): a full screen with three tabs. Skins: ten cards, each the
fighter wearing that skin, a lock and a price until owned, then a use button; a tap on a locked card
opens its preview with the buy buttons. Coins: gems exchanged for coins in four packs. Gems: gem buttons.

The controller relies on each card's inner layout (child 0: the face, whose child 2 holds the price and
use buttons and child 3 the lock; child 1: the worn marker) and on the preview having one child per
skin, in skin order."""
from ui.builder import DEFAULT as F, FONTS, PALETTE, Key, Literal, catalogue, words

from windows import stickman

COIN_PRICE = [800, 1600, 3000, 3800, 4200]          # skins 0..4 (Qel_Shop_Manager's table)
GEM_PRICE = [5, 6, 7, 8, 9, 35, 35, 35, 35, 35]
EXCHANGE = [5, 15, 25, 50]                           # gems per pack; each gem gives 100 coins
GEM_BUTTONS = [10, 25, 60, 150]                      # gems a gem button adds
TAB_NAMES = ["shop.tab_skins", "shop.tab_coins", "shop.tab_gems"]

CARD = (172, 236)
GAP = 14
BACKDROP = "#1f2c4cff"
CARD_COLOR = "#f4f1ffff"
WORN = "#5ad16aff"
SLICE = {"sliceBorder": 36}


def _label_button(ui, parent, name, rt, picture, target, op, arg, text, icon=None, size=26):
    """A button with its text, and an optional icon before it, centred together."""
    b = ui.button(parent, name, rt, picture, None, target, op, arg)
    if icon:
        shown = words(text) if text in catalogue() else text
        half = (len(shown) * size * 0.56 + size * 1.5) / 2   # about half the width of icon and text
        ui.image(b, "Icon", F.rect((0.5, 0.5), pos=(round(-half + size * 0.6), 2), size=(size * 1.3, size * 1.3)), icon)
        ui.text(b, "Label", F.rect((0, 0), (1, 1), pos=(round(size * 0.75), 0)), text, size, bold=True)
    else:
        ui.text(b, "Label", F.stretch(), text, size, bold=True)
    return b


def _price_tag(ui, button, amount, icon, say=True, tap=None):
    """Greys the price while the player is short of it; a tap then says how much is missing."""
    tag = {"type": "PriceTag", "Amount": amount, "Currency": "gems" if icon == "icon_gem" else "coins",
           "Look": button, "Label": button + "/Label"}
    if tap:
        tag["Tap"] = tap
    if not say:
        tag["SayMissing"] = False
    ui.component(button, tag)


def _price(i):
    """The card's price: coins for the skins sold for coins, else gems."""
    return (COIN_PRICE[i], "icon_coin") if i < len(COIN_PRICE) else (GEM_PRICE[i], "icon_gem")


def _card(ui, parent, shop, i, pos):
    card = ui.add(parent, "Skin%d" % i, F.rect((0.5, 0.5), pos=pos, size=CARD),
                  [F.image("panel", CARD_COLOR, **SLICE),
                   {"type": "Button", "target": shop, "operation": "SelectedSkin", "argument": i},
                   {"type": "ButtonSound", "sound": "button"}])
    face = ui.add(card, "Face")
    stage = ui.image(face, "Stage", F.rect((0.5, 1), pos=(0, -100), size=(130, 130)), "loot_glow", "#ffffffb0")
    stickman.figure(ui, stage, "Fighter", i, 136, pos=(0, 2))
    ui.text(face, "Name", F.rect((0.5, 1), pos=(0, -22), size=(CARD[0] - 16, 30)), stickman.SKIN_NAMES[i], 20,
            color=PALETTE["ink"], bold=True)
    buttons = ui.add(face, "Buttons", F.rect((0.5, 0), pos=(0, 34), size=(CARD[0] - 20, 50)))
    amount, icon = _price(i)
    price = _label_button(ui, buttons, "Price", F.stretch(), "button_blue", shop, "SelectedSkin", i, str(amount), icon)
    _price_tag(ui, price, amount, icon, say=False)  # the tap opens the preview, which says it
    use = _label_button(ui, buttons, "Use", F.stretch(), "button", shop, "SelectedSkin", i, "shop.wear")
    ui.hide(use)
    ui.image(face, "Lock", F.rect((1, 1), pos=(-28, -66), size=(38, 38)), "icon_lock")
    # Worn: a green frame just inside the card's rim and a check where the lock was.
    worn = ui.add(card, "Worn", F.stretch(7), active=False)
    for side, rt in (("Top", F.rect((0, 1), (1, 1), size=(-40, 5), pivot=(0.5, 1))),
                     ("Bottom", F.rect((0, 0), (1, 0), size=(-40, 5), pivot=(0.5, 0))),
                     ("Left", F.rect((0, 0), (0, 1), size=(5, -40), pivot=(0, 0.5))),
                     ("Right", F.rect((1, 0), (1, 1), size=(5, -40), pivot=(1, 0.5)))):
        ui.image(worn, side, rt, "white", WORN)
    ui.image(worn, "Check", F.rect((1, 1), pos=(-22, -59), size=(44, 44)), "icon_check")
    return card


def _skins_tab(ui, tab, shop):
    grid = ui.add(tab, "Cards", F.rect((0.5, 0.5), pos=(0, 0), size=(5 * CARD[0] + 4 * GAP, 2 * CARD[1] + GAP)))
    cards = []
    for i in range(10):
        col, row = i % 5, i // 5
        x = (col - 2) * (CARD[0] + GAP)
        y = (0.5 - row) * (CARD[1] + GAP)
        cards.append(_card(ui, grid, shop, i, (x, y)))
    return cards


def _preview(ui, parent, shop):
    """One child per skin: the fighter large, its name and the buy buttons the skin is sold for."""
    preview = ui.add(parent, "SkinPreview", F.stretch(), [F.image("white", PALETTE["veil"])], active=False)
    for i in range(10):
        panel = ui.add(preview, "Skin%d" % i, F.rect((0.5, 0.5), size=(700, 500)),
                       [F.image("panel", CARD_COLOR, **SLICE), {"type": "Animator", "controller": "ui_window"}],
                       active=False)
        stage = ui.image(panel, "Stage", F.rect((0, 0.5), pos=(190, 10), size=(330, 330)), "loot_glow",
                         "#ffffffc0")
        stickman.figure(ui, stage, "Fighter", i, 300)
        ui.text(panel, "Name", F.rect((1, 1), pos=(-190, -100), size=(320, 60)), stickman.SKIN_NAMES[i],
                FONTS["title"], color=PALETTE["ink"], bold=True)
        ui.text(panel, "Hint", F.rect((1, 1), pos=(-190, -160), size=(320, 60)), "shop.worn_next_match", 22,
                color=PALETTE["grey"])
        y = -250
        if i < len(COIN_PRICE):
            buy = _label_button(ui, panel, "BuyCoins", F.rect((1, 1), pos=(-190, y), size=(270, 84)), "button", shop,
                                "BuySkinCoin", i, str(COIN_PRICE[i]), "icon_coin", 32)
            _price_tag(ui, buy, COIN_PRICE[i], "icon_coin")
            y -= 104
        buy = _label_button(ui, panel, "BuyGems", F.rect((1, 1), pos=(-190, y), size=(270, 84)), "button_blue", shop,
                            "BuySkinGems", i, str(GEM_PRICE[i]), "icon_gem", 32)
        _price_tag(ui, buy, GEM_PRICE[i], "icon_gem")
        close = ui.button(panel, "Close", F.rect((1, 1), pos=(-30, -30), size=(72, 72)), "button_red", None, shop,
                          "ClosePriew", icon="icon_close", icon_size=40)
        ui.key_role(close, closes=True)
        ui.node(close + "/Icon")["components"][0] = F.rect((0.5, 0.5), size=(40, 40))
    return preview


def _pack(ui, parent, name, pos, title, icon, amount_text, button):
    """A pack card: a title, a big icon, the amount it gives and its button (already built by `button`)."""
    card = ui.add(parent, name, F.rect((0.5, 0.5), pos=pos, size=(200, 320)), [F.image("panel", CARD_COLOR, **SLICE)])
    ui.text(card, "Title", F.rect((0.5, 1), pos=(0, -32), size=(180, 40)), title, 26, color=PALETTE["ink"], bold=True)
    ui.image(card, "Glow", F.rect((0.5, 0.5), pos=(0, 36), size=(170, 170)), "loot_glow", "#ffd54a90")
    ui.image(card, "Icon", F.rect((0.5, 0.5), pos=(0, 36), size=(104, 104)), icon)
    ui.text(card, "Amount", F.rect((0.5, 0), pos=(0, 98), size=(180, 44)), amount_text, 32, color=PALETTE["ink"],
            bold=True)
    button(card, F.rect((0.5, 0), pos=(0, 44), size=(170, 64)))
    return card


def _coins_tab(ui, tab, shop):
    row = ui.add(tab, "Packs", F.rect((0.5, 0.5), size=(4 * 200 + 3 * 24, 320)))
    for k, gems in enumerate(EXCHANGE):
        x = (k - 1.5) * 224
        _pack(ui, row, "Pack%d" % k, (x, 0), Key("shop.coins_pack", gems * 100), "icon_coin", "+%d" % (gems * 100),
              lambda card, rt, k=k, gems=gems: _price_tag(ui, _label_button(ui, card, "Buy", rt, "button_blue", shop,
                                                                            "BuyCoinInGems", k, str(gems), "icon_gem",
                                                                            28), gems, "icon_gem"))


def _gems_tab(ui, tab, shop):
    row = ui.add(tab, "Packs", F.rect((0.5, 0.5), size=(4 * 200 + 3 * 24, 320)))
    for k, gems in enumerate(GEM_BUTTONS):
        x = (k - 1.5) * 224
        _pack(ui, row, "Pack%d" % k, (x, 0), Key("shop.gems_pack", gems), "icon_gem", "+%d" % gems,
              lambda card, rt, gems=gems: _label_button(ui, card, "Get", rt, "button", shop, "ASGetAdd", gems,
                                                        "common.free", None, 28))


def build(ui, parent):
    ctl = ui.refs["controller"]
    shop = ui.add(parent, "ShopWindow", F.stretch(), [F.image("white", BACKDROP)], active=False)
    ui.image(shop, "Shine", F.rect((0.5, 1), (0.5, 1), pos=(0, -360), size=(1400, 900)), "loot_glow", "#4aa8ff30")

    top = ui.add(shop, "Top", F.rect((0, 1), (1, 1), pos=(0, -56), size=(0, 112)))
    back = ui.button(top, "Back", F.rect((0, 0.5), pos=(72, 0), size=(96, 80)), "button_red", None, ctl, "CloseShop",
                     icon="icon_arrow", icon_size=46)
    ui.key_role(back, closes=True)
    ui.node(back + "/Icon")["components"][0] = F.rect((0.5, 0.5), size=(46, 46))
    ui.node(back + "/Icon")["rotation"] = 180
    ui.text(top, "Title", F.rect((0, 0.5), pos=(140, 0), size=(300, 80), pivot=(0, 0.5)), "shop.title", FONTS["title"],
            "left", bold=True)
    coins = ui.counter(top, "Coins", (1, 0.5), (-430, 32), "icon_coin", "0", size=(200, 64), icon_size=48, font=30)
    gems = ui.counter(top, "Gems", (1, 0.5), (-214, 32), "icon_gem", "0", size=(184, 64), icon_size=48, font=30)

    bar = ui.add(shop, "Tabs", F.rect((0.5, 1), pos=(0, -154), size=(3 * 220 + 2 * 16, 66)))
    highlights, tabs = [], []
    for k, title in enumerate(TAB_NAMES):
        tab_button = ui.add(bar, "Tab%d" % k, F.rect((0.5, 0.5), pos=((k - 1) * 236, 0), size=(220, 66)),
                            [F.image("panel_dark", "#00000070", **SLICE),
                             {"type": "Button", "target": shop, "operation": "SelectWindow", "argument": k},
                             {"type": "ButtonSound", "sound": "button"}])
        # Lit while its tab shows; the skins tab is the one the shop opens on.
        highlights.append(ui.image(tab_button, "Selected", F.stretch(), "button", "#ffffffff" if k == 0 else "#00000000"))
        ui.text(tab_button, "Label", F.stretch(), title, 28, bold=True)

    body = ui.add(shop, "Body", F.rect((0, 0), (1, 1), pos=(0, -100), size=(0, -200)))
    for k, name in enumerate(["Skins", "Coins", "Gems"]):
        tabs.append(ui.add(body, name, F.stretch(), active=(k == 0)))
    cards = _skins_tab(ui, tabs[0], shop)
    _coins_tab(ui, tabs[1], shop)
    _gems_tab(ui, tabs[2], shop)
    preview = _preview(ui, shop, shop)

    ui.component(shop, {"type": "Qel_Shop_Manager", "ShopWindow": tabs, "ButtonSelectedImage": highlights,
                        "ConfimSkin": preview, "SkinsCases": cards, "Coin": coins + "/Value", "Gems": gems + "/Value"})
    return {"window": shop, "cards": cards, "preview": preview, "tabs": tabs}
