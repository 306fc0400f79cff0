"""The match loading screen: a full-screen panel with a bar that fills before a match loads."""
from ui.builder import DEFAULT as F, PALETTE


def build(ui, parent):
    screen = ui.add(parent, "Loading", F.stretch(), [F.image("white", PALETTE["night"])], active=False)
    ui.text(screen, "Label", F.rect((0.5, 0.5), pos=(0, 60), size=(600, 60)), "Loading...", 40, bold=True)
    bar = ui.image(screen, "Bar", F.rect((0.5, 0.5), size=(640, 40)), "bar_bg")
    fill = ui.image(bar, "Fill", F.stretch(4), "bar_fill", PALETTE["gold"], fillMethod="horizontal", fillAmount=0)
    return {"screen": screen, "bar": fill}
