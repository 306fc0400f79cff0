"""What the desktop host shows in the game window, above everything else of the menu: the rewarded clip
with its countdown, the small cross-promotion panel and the quit question; and the host bridge the host
answers to. The back key presses the close button of the window on top (the button each window marks
with `closes`), or on the main page asks before quitting."""
from ui.builder import DEFAULT as F, FONTS, PALETTE, Key, Literal

INK = PALETTE["ink"]
BRIDGE = "Bridge"
# Frames of the desktop's rewarded clip: the island's fighters and their chests.
CLIP = ["avatar%d" % i for i in range(7)] + ["chest%d" % i for i in range(5)]


def clip_panel(ui, host, host_obj):
    # Opaque, as a phone's video player: the menu's own words (the note that the video is on its way)
    # stay under it, so the clip's countdown is the one label to read.
    video = ui.add(host, "Video", F.stretch(), [F.image("white", "#0b0e16ff")], active=False)
    screen = ui.add(video, "Screen", F.rect((0.5, 0.5), pos=(0, 30), size=(760, 428)), [F.image("white", "#1f2a44ff")])
    clip = ui.image(screen, "Clip", F.rect((0.5, 0.5), size=(300, 300)), CLIP[0], preserveAspect=True)
    ui.text(screen, "Caption", F.rect((0.5, 1), pos=(0, -30), size=(700, 40)), "promo.title",
            FONTS["body"], bold=True, wrap=False)
    bar = ui.image(video, "Bar", F.rect((0.5, 0.5), pos=(0, -206), size=(760, 16)), "bar_bg")
    # Sliced, so the growing fill keeps its round ends.
    fill = ui.image(bar, "Fill", F.stretch(2), "bar_fill", PALETTE["gold"], fillMethod="horizontal", fillAmount=0,
                    sliceBorder=12)
    countdown = ui.text(video, "Countdown", F.rect((0.5, 0.5), pos=(0, -246), size=(500, 44)), Key("promo.reward_in", 5),
                        FONTS["button"], bold=True, wrap=False)
    ui.text(video, "Ad", F.rect((0, 1), pos=(30, -30), size=(200, 30), pivot=(0, 0.5)), "promo.video",
            FONTS["tiny"], "left", "#ffffffa0", bold=True, wrap=False)
    close = ui.button(video, "Close", F.rect((1, 1), pos=(-44, -44), size=(64, 64)), "button_round", None, host_obj,
                      "CloseVideo", icon="icon_close", icon_size=34)
    ui.node(close + "/Icon")["components"][0] = F.rect((0.5, 0.5), size=(34, 34))
    ui.key_role(close, closes=True)
    return video, clip, fill, countdown, close


def build(ui, parent):
    refs = ui.refs
    bridge = ui.add(parent, BRIDGE, F.stretch(), [{"type": "AndroidAdsBridge"}])
    host = ui.add(parent, "HostPanels", F.stretch())
    video, clip, fill, countdown, video_close = clip_panel(ui, host, host)

    promo = ui.window(host, "PromoWindow", size=(560, 360), title="promo.more", close=(host, "ClosePromo"))
    ui.image(promo["panel"], "Picture", F.rect((0.5, 0.5), pos=(-150, -20), size=(150, 150)), "chest4")
    ui.text(promo["panel"], "Text", F.rect((0.5, 0.5), pos=(80, -20), size=(300, 150)),
            "promo.news_text", FONTS["small"], "left", INK, True)

    quit_window = ui.window(host, "QuitWindow", size=(660, 260), title="promo.leave")
    ui.button(quit_window["panel"], "Yes", F.rect((0.5, 0), pos=(-120, 70), size=(200, 80)), "button_red", "common.yes",
              bridge, "Quit")
    no = ui.button(quit_window["panel"], "No", F.rect((0.5, 0), pos=(120, 70), size=(200, 80)), "button", "common.no", host,
                   "CloseQuit")

    # Staying is the safe answer: Enter alone keeps the game going.
    ui.key_role(no, main=True)
    ui.component(host, {"type": "DesktopHostPanel", "Receiver": bridge, "VideoPanel": video,
                        "VideoCountdown": countdown, "VideoBar": fill, "VideoClip": clip, "ClipFrames": CLIP,
                        "clipSeconds": 5, "framesPerSecond": 2.4, "PromoPanel": promo["window"],
                        "QuitPanel": quit_window["window"], "MainPage": refs["main_page"]["window"]})

    return {"window": promo["window"], "bridge": bridge, "host": host}


def entry(ui, parent):
    """A small entry for the promotion on the main page, among its own buttons (under the tour's veil);
    it calls the bridge that `build` puts under the same parent."""
    page = ui.refs.get("main_page", {}).get("window")
    if page:
        ui.button(page, "Promo", F.rect((0, 0), pos=(84, 60), size=(132, 60)), "button_blue", "promo.news",
                  parent + "/" + BRIDGE, "HuTui", label_size=FONTS["tiny"])
