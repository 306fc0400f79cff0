"""The launch logo ("StartLogoWindow")."""
from ui.builder import DEFAULT as F, FONTS, PALETTE


def build(ui, parent):
    w = ui.add(parent, "StartLogoWindow", F.stretch(), [F.image("white", PALETTE["night"])])
    ui.image(w, "Glow", F.rect((0.5, 0.5), pos=(0, 30), size=(760, 760)), "loot_glow", "#4aa8ff60")
    emblem = ui.add(w, "Emblem", F.rect((0.5, 0.5), pos=(0, 30), size=(700, 300)),
                    [{"type": "Animator", "controller": "menu_logo"}])
    ui.image(emblem, "Fighter", F.rect((0.5, 1), pos=(0, -60), size=(120, 120)), "avatar0")
    ui.text(emblem, "Title", F.rect((0.5, 0.5), pos=(0, -30), size=(700, 120)), "common.game_name", FONTS["huge"] + 24,
            color=PALETTE["gold"], bold=True, wrap=False)
    ui.text(emblem, "Subtitle", F.rect((0.5, 0), pos=(0, 20), size=(700, 40)), "logo.tagline", FONTS["body"],
            color="#ffffffd0", bold=True, wrap=False)
    return {"window": w}
