"""The loading overlay ("CheckInternetWindow", the first visit's loading window that starts the menu
when its animation has played, with a restart button) and the match loading screen with its bar."""
from ui.builder import DEFAULT as F, FONTS, PALETTE

TIPS = "loading.tip"


def overlay(ui, parent, logo):
    o = ui.add(parent, "CheckInternetWindow", F.stretch(), [{"type": "Animator", "controller": "menu_loading_window"}],
               active=False)
    w = ui.add(o, "LoadingWindow", F.stretch(), [F.image("white", "#163a78ff")])
    ui.image(w, "Sky", F.stretch(), "sky", "#ffffff60")
    ui.image(w, "Hills", F.rect((0, 0), (1, 0), size=(0, 260), pivot=(0.5, 0)), "hills_far", "#ffffff90")
    ui.text(w, "Title", F.rect((0.5, 0.5), pos=(0, 120), size=(700, 110)), "common.game_name", FONTS["huge"], bold=True,
            wrap=False)
    ui.text(w, "Label", F.rect((0.5, 0.5), pos=(0, 8), size=(600, 44)), "loading.loading", FONTS["body"], bold=True,
            wrap=False)
    bar = ui.image(w, "Bar", F.rect((0.5, 0.5), pos=(0, -44), size=(580, 36)), "bar_bg")
    ui.image(bar, "Fill", F.stretch(4), "bar_fill", PALETTE["gold"], fillMethod="horizontal", fillAmount=0,
             sliceBorder=12)
    ui.text(w, "Tip", F.rect((0.5, 0.5), pos=(0, -104), size=(860, 36)), TIPS, FONTS["small"], color="#ffffffc0",
            wrap=False)
    restart = ui.button(w, "Restart", F.rect((1, 0), pos=(-60, 60), size=(76, 76)), "button_round", None, o,
                        "RestartButton", icon="icon_reload", icon_size=46)
    ui.node(restart + "/Icon")["components"][0] = F.rect((0.5, 0.5), size=(46, 46))
    return {"window": o, "loading_window": w, "restart": restart}


def match_screen(ui, parent):
    s = ui.add(parent, "LoadingScreen", F.stretch(), [F.image("white", PALETTE["night"]),
                                                      {"type": "Animator", "controller": "menu_loading_screen"}],
               active=False)
    ui.image(s, "Hills", F.rect((0, 0), (1, 0), size=(0, 300), pivot=(0.5, 0)), "hills_far", "#ffffff50")
    ui.text(s, "Title", F.rect((0.5, 0.5), pos=(0, 90), size=(800, 80)), "loading.get_ready", FONTS["title"] + 16, bold=True,
            wrap=False)
    ui.text(s, "Label", F.rect((0.5, 0.5), pos=(0, 28), size=(700, 40)), "loading.landing", FONTS["body"],
            color="#ffffffc0", wrap=False)
    bar = ui.image(s, "Bar", F.rect((0.5, 0.5), pos=(0, -40), size=(640, 40)), "bar_bg")
    fill = ui.image(bar, "Fill", F.stretch(4), "bar_fill", PALETTE["gold"], fillMethod="horizontal", fillAmount=0,
                    sliceBorder=12)
    return {"screen": s, "bar": fill}

