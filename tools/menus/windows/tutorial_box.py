"""The tutorial's message box of the menu: a panel with the text, a picture and the close button. It
stands between the title and Play, narrower than the space between the side columns at 4:3, so the
title, the side entries and the buttons the messages point at (Play) stay free; its words keep clear of
its close button."""
from ui.builder import DEFAULT as F, FONTS, PALETTE


def build(ui, parent, tutorial_object):
    # Placed from the middle, as the main page's title and Play are, so it stays between them at every
    # shape (from the top it ran over the title on a 4:3 screen).
    box = ui.add(parent, "TutorialBox", F.rect((0.5, 0.5), pos=(0, 11), size=(640, 220)), active=False)
    ui.add(box, "Panel", F.stretch(), [F.image("panel")])
    text = ui.text(box, "Text", F.rect((0, 0), (1, 1), pos=(50, 32), size=(-160, -104)), "", FONTS["small"],
                   color=PALETTE["ink"])
    ui.image(box, "Picture", F.rect((0, 1), pos=(40, 0), size=(96, 96)), "icon_star")
    close = ui.button(box, "Close", F.rect((1, 0), pos=(-110, 40), size=(180, 64)), "button", "common.ok", tutorial_object,
                      "CloseTutorial", None, FONTS["small"] + 2)
    ui.key_role(close, main=True, closes=True)
    return {"box": box, "text": text, "close": close}
