"""The one builder of scene content for every generator: objects, sprites, UI rectangles, texts, images,
buttons, counters, windows, the black fade panel and scrolling lists, with the menu's palette and font
sizes.

Two layers:
- `Format` makes plain dictionaries in the scene format (a component, or an object with its children).
  The generators that predate the menus each wrote their files with their own key order; a `Format`
  keeps that order, so regenerating them leaves the committed content byte for byte as it was.
- `Tree` builds a UI under a root and returns the path of everything it builds, so the references a
  controller needs are taken from the calls that made the objects and never typed a second time.
"""
import json
import os
import re

# ------------------------------------------------------------------ palette and font sizes

PALETTE = {
    "ink": "#3a3a4aff",        # text on light panels
    "white": "#ffffffff",
    "gold": "#ffc83aff",       # bars, rewards
    "amber": "#e0a020ff",
    "mark": "#ffd54aff",       # arrows, highlights
    "shade": "#000000a0",      # dark translucent chips (counters)
    "veil": "#00000080",       # behind a window
    "night": "#1b2030ff",      # full-screen loading background
    "black": "#000000ff",
    "green": "#5ad16aff",
    "red": "#e5484dff",
    "sky": "#9fd4f5ff",
    "grey": "#8a8f9aff",
    "disabled": "#ffffff66",
}

# The system's flag set (Debian's iso-flags-png-320x240): a picture per ISO country code.
FLAG_DIR = "/usr/share/iso-flags-png-320x240"


def national_flags(flag_dir=FLAG_DIR):
    """The set's national flags by their two-letter ISO code, "us" first (a new profile's flag). The
    set's other pictures are left out: regions and organisations ("_wales", "eu"), signs ("brl") and
    its blank stand-ins ("_generic", "zz"), which on a fighter's tag read as no flag at all."""
    names = sorted(f[:-4] for f in os.listdir(flag_dir) if f.endswith(".png")) if os.path.isdir(flag_dir) else []
    names = [n for n in names if len(n) == 2 and n.isalpha() and n not in NOT_COUNTRIES]
    if "us" in names:
        names.remove("us")
    return ["us"] + names


NOT_COUNTRIES = {"zz", "eu", "eo"}  # the blank stand-in, the European Union, Esperanto


# Framed pictures drawn nine-sliced: corners of this many picture pixels (at least the picture's
# corner radius) keep their shape whatever the size of the panel, chip or button; a rectangle too
# small for two corners draws them smaller, still round.
SLICES = {"panel": 44, "panel_dark": 44, "button": 30, "button_blue": 30, "button_red": 30, "bar_bg": 16,
          "button_round": 58}

FONTS = {"huge": 96, "title": 48, "heading": 40, "button": 30, "body": 28, "small": 24, "tiny": 20}

# ------------------------------------------------------------------ words

TEXT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "data",
                                         "text"))


def catalogue(language="en"):
    """The text catalogue of one language: key -> text (assets/data/text/<language>.json)."""
    with open(os.path.join(TEXT_DIR, language + ".json"), encoding="utf-8") as f:
        return json.load(f)


_CATALOGUE = catalogue()


class Literal(str):
    """A text shown as it stands, in every language: a name (a fighter's, the player's default
    nickname) or a number. Words a player reads are catalogue keys instead."""


def words(key):
    """The English text of a catalogue key (for sizing a label to its words)."""
    return _CATALOGUE[key].replace("{}", getattr(key, "value", ""))


class Key(str):
    """A catalogue key whose entry has a "{}" to fill: Key("daily.day", 3) shows "DAY 3"."""

    def __new__(cls, key, value):
        k = super().__new__(cls, key)
        k.value = str(value)
        return k


def text_fields(value):
    """The "text" and "key" of a text component for `value`: a catalogue key shows its entry (a `Key`
    fills it in); a `Literal` or a value without letters (numbers, signs) shows as it stands. Any other
    words are an error: they belong in the catalogue."""
    if isinstance(value, Key):
        if value not in _CATALOGUE:
            raise ValueError("%r is not a text catalogue key" % str(value))
        return {"text": "", "key": str(value), "keyValue": value.value}
    if value in _CATALOGUE and not isinstance(value, Literal):
        return {"text": "", "key": value}
    if isinstance(value, Literal) or not re.search(r"[^\W\d_]", value or ""):
        return {"text": str(value or "")}
    raise ValueError("%r is neither a text catalogue key nor a Literal: add it to %s" % (value, TEXT_DIR))


# Key orders of the scene format as the generators write them.
RECT_KEYS = ("type", "anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot")
RECT_KEYS_PIVOT_FIRST = ("type", "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta")
TEXT_KEYS = ("type", "text", "key", "keyValue", "fontSize", "alignment", "color", "raycastTarget", "bold", "wrap")
TEXT_KEYS_COLOR_FIRST = ("type", "text", "key", "keyValue", "fontSize", "color", "alignment", "raycastTarget", "bold", "wrap")


def _ordered(d, keys):
    out = {k: d[k] for k in keys if k in d}
    out.update((k, v) for k, v in d.items() if k not in out)
    return out


def write_json(path, doc):
    """Writes a content file the way every generator does: one-space indent, UTF-8, final newline."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ------------------------------------------------------------------ plain content

class Format:
    """Makers of components and objects. `rect_keys`/`text_keys` choose the key order, `rect_size` the
    size of a rectangle given none, `text_raycast` whether a text says it takes no taps (None: says
    nothing), `text_bold`/`text_wrap` a text's defaults (None: the key is left out)."""

    def __init__(self, rect_keys=RECT_KEYS, rect_size=(0, 0), text_keys=TEXT_KEYS, text_raycast=False,
                 text_bold=False, text_wrap=None, text_size=28, text_align="middle-center",
                 text_color="#ffffffff", position_digits=4):
        self.rect_keys = rect_keys
        self.rect_size = rect_size
        self.text_keys = text_keys
        self.text_raycast = text_raycast
        self.text_bold = text_bold
        self.text_wrap = text_wrap
        self.text_size = text_size
        self.text_align = text_align
        self.text_color = text_color
        self.position_digits = position_digits

    # -------- components

    def rect(self, anchor_min, anchor_max=None, pos=(0, 0), size=None, pivot=(0.5, 0.5)):
        d = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
             "anchoredPosition": list(pos), "sizeDelta": list(self.rect_size if size is None else size),
             "pivot": list(pivot)}
        return _ordered(d, self.rect_keys)

    def stretch(self, inset=0):
        """A rectangle filling its parent, `inset` pixels in from every side."""
        return self.rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))

    def text(self, value, size=None, align=None, color=None, bold=None, wrap=None):
        bold = self.text_bold if bold is None else bold
        wrap = self.text_wrap if wrap is None else wrap
        d = {"type": "Text", **text_fields(value), "fontSize": self.text_size if size is None else size,
             "alignment": align or self.text_align, "color": color or self.text_color}
        if self.text_raycast is not None:
            d["raycastTarget"] = self.text_raycast
        if bold:
            d["bold"] = True
        if wrap is not None:
            d["wrap"] = wrap
        return _ordered(d, self.text_keys)

    @staticmethod
    def image(picture=None, color=None, raycast=True, **extra):
        c = {"type": "Image"}
        if picture:
            c["picture"] = picture
        if color:
            c["color"] = color
        if not raycast:
            c["raycastTarget"] = False
        c.update(extra)
        return c

    @staticmethod
    def sprite(picture, order=0, color=None, size=None, flip=False):
        s = {"type": "SpriteRenderer", "picture": picture, "sortingOrder": order}
        if color:
            s["color"] = color
        if size:
            s["size"] = [round(size[0], 4), round(size[1], 4)]
        if flip:
            s["flipX"] = True
        return s

    # -------- objects

    def obj(self, name, pos=(0, 0), components=(), children=(), **extra):
        """A world object at `pos`; `extra` adds fields such as tag, layer, active, rotation, scale."""
        d = self.position_digits
        o = {"name": name, "position": [round(pos[0], d), round(pos[1], d)] if d is not None else list(pos)}
        if components:
            o["components"] = list(components)
        if children:
            o["children"] = list(children)
        o.update(extra)
        return o

    def sprite_obj(self, name, picture, pos, order=0, scale=None, flip=False, color=None, size=None, **extra):
        """A world object showing one picture; `scale` scales it evenly."""
        if scale:
            extra["scale"] = [scale, scale, 1]
        return self.obj(name, pos, [self.sprite(picture, order, color, size, flip)], **extra)

    @staticmethod
    def ui(name, rt, comps=(), children=(), active=True):
        """A UI object: its RectTransform first, then its other components."""
        o = {"name": name, "components": [rt] + list(comps)}
        if children:
            o["children"] = list(children)
        if not active:
            o["active"] = False
        return o

    # -------- widgets

    def button(self, name, rt, picture, label, target, operation, argument=None, label_size=30, active=True,
               icon=None, icon_size=56, extra=()):
        """A picture that sends `operation` to `target` when tapped, with an icon at its left and a label."""
        comps = [self.image(picture), {"type": "Button", "target": target, "operation": operation,
                                       "argument": argument}] + list(extra)
        kids = []
        if icon:
            kids.append(self.ui("Icon", self.rect((0, 0.5), pos=(44, 0), size=(icon_size, icon_size)),
                                [self.image(icon, raycast=False)]))
        if label:
            kids.append(self.ui("Label", self.stretch(), [self.text(label, label_size, bold=True)]))
        return self.ui(name, rt, comps, kids, active)

    def counter(self, name, anchor, pos, icon, value, size=(150, 60), icon_size=44, font=30, icon_x=32, value_x=26):
        """A dark chip with an icon at its left and a number ("Value") beside it."""
        return self.ui(name, self.rect(anchor, pos=pos, size=size, pivot=(0, 1)), [self.image("panel_dark", "#000000a0")], [
            self.ui("Icon", self.rect((0, 0.5), pos=(icon_x, 0), size=(icon_size, icon_size)),
                    [self.image(icon, raycast=False)]),
            self.ui("Value", self.rect((0, 0), (1, 1), pos=(value_x, 0), size=(-2 * icon_x + 4, 0)),
                    [self.text(value, font, "left", bold=True)]),
        ])

    def fade_panel(self, name="BlackPanel"):
        """The full-screen black panel that fades between screens ("fade" controller)."""
        return self.ui(name, self.stretch(),
                       [self.image("white", "#000000ff", raycast=False), {"type": "Animator", "controller": "fade"}])

    @staticmethod
    def canvas(name, children=(), reference=(1280, 720), match=1, extra=()):
        """A screen canvas; the whole reference rectangle fits on any screen shape."""
        return {"name": name, "components": [{"type": "Canvas", "renderMode": "overlay",
                                              "referenceResolution": list(reference), "matchWidthOrHeight": match,
                                              "fitWhole": True}]
                + list(extra), "children": list(children)}


# The format the menus and every new generator use.
DEFAULT = Format()


def key_role(o, main=False, closes=False):
    """Marks the button object `o` for the keyboard and gamepad: `main`, its window's main button, which
    holds the focus when the window opens; `closes`, the one the back key presses. Returns `o`."""
    comp = next(c for c in o["components"] if c["type"] == "Button")
    if main:
        comp["focusFirst"] = True
    if closes:
        comp["closesWindow"] = True
    return o


# ------------------------------------------------------------------ trees that name their paths

def nine_slice(o):
    """Gives every framed picture under `o` (see SLICES) its nine-slice border, whatever its size or
    anchors; a border set smaller than the picture's corners is raised to them. Filled bars and
    pictures kept at their own shape are left as they are."""
    for c in o.get("components", []):
        if c.get("type") != "Image" or c.get("picture") not in SLICES or "fillAmount" in c:
            continue
        if c.get("preserveAspect") or c.get("coverAspect"):
            continue
        c["sliceBorder"] = max(c.get("sliceBorder", 0), SLICES[c["picture"]])
    for ch in o.get("children", []):
        nine_slice(ch)


def nine_slice_document(doc):
    """nine_slice over every object of a scene or template document."""
    for o in doc.get("objects", [doc] if "name" in doc else []):
        nine_slice(o)
    return doc


class Tree:
    """A UI under one root object. Every call adds an object under the parent path it is given and
    returns the new object's path ("Canvas/Main/Play"); `node(path)` gives the object itself."""

    def __init__(self, root, fmt=DEFAULT):
        self.fmt = fmt
        self.root = root
        self._nodes = {root["name"]: root}
        for path, o in self._walk(root, root["name"]):
            self._nodes[path] = o

    def _walk(self, o, path):
        for c in o.get("children", []):
            p = path + "/" + c["name"]
            yield p, c
            yield from self._walk(c, p)

    def node(self, path):
        return self._nodes[path]

    def has(self, path):
        return path in self._nodes

    def attach(self, parent, o):
        """Puts a built object (with its children) under `parent`; sibling names must differ, so every
        path names one object."""
        p = self._nodes[parent]
        path = parent + "/" + o["name"]
        if path in self._nodes:
            raise ValueError("two objects named " + path)
        p.setdefault("children", []).append(o)
        self._nodes[path] = o
        for sub, c in self._walk(o, path):
            self._nodes[sub] = c
        return path

    def add(self, parent, name, rt=None, comps=(), active=True):
        return self.attach(parent, self.fmt.ui(name, rt or self.fmt.stretch(), comps, (), active))

    def component(self, path, comp):
        self._nodes[path]["components"].append(comp)
        return path

    def key_role(self, path, main=False, closes=False):
        """`key_role` for the button at `path`; returns the path."""
        key_role(self._nodes[path], main, closes)
        return path

    def hide(self, path):
        self._nodes[path]["active"] = False
        return path

    # -------- leaves

    def image(self, parent, name, rt, picture, color=None, raycast=False, **extra):
        return self.add(parent, name, rt, [self.fmt.image(picture, color, raycast, **extra)])

    def text(self, parent, name, rt, value, size=None, align=None, color=None, bold=None, wrap=None, active=True):
        return self.add(parent, name, rt, [self.fmt.text(value, size, align, color, bold, wrap)], active)

    def button(self, parent, name, rt, picture, label, target, operation, argument=None, label_size=30,
               active=True, icon=None, icon_size=56, color=None, sound="button", extra=()):
        """A button; `sound` is the click it gives (None for none)."""
        clicks = [{"type": "ButtonSound", "sound": sound}] if sound else []
        o = self.fmt.button(name, rt, picture, label, target, operation, argument, label_size, active, icon,
                            icon_size, clicks + list(extra))
        if color:
            o["components"][1]["color"] = color
        return self.attach(parent, o)

    def counter(self, parent, name, anchor, pos, icon, value, **kw):
        return self.attach(parent, self.fmt.counter(name, anchor, pos, icon, value, **kw))

    def fade_panel(self, parent, name="BlackPanel"):
        return self.attach(parent, self.fmt.fade_panel(name))

    # -------- groups

    def window(self, parent, name, size=(640, 480), title=None, panel="panel", veil="#00000080",
               close=None, active=False):
        """A modal window: a veil over the screen that takes the taps behind it, and a centred panel
        that pops open with the "ui_window" controller. `close` is (target, operation, argument) of a
        close button at the panel's top right. Returns {"window", "panel", "title", "close"}."""
        f = self.fmt
        w = self.add(parent, name, f.stretch(), [f.image("white", veil)], active)
        p = self.add(w, "Panel", f.rect((0.5, 0.5), size=size),
                     [f.image(panel), {"type": "Animator", "controller": "ui_window", "unscaledTime": True}])
        out = {"window": w, "panel": p}
        if title is not None:
            out["title"] = self.text(p, "Title", f.rect((0.5, 1), pos=(0, -50), size=(size[0] - 160, 60)), title,
                                     FONTS["heading"], color=PALETTE["ink"], bold=True)
        if close:
            out["close"] = self.button(p, "Close", f.rect((1, 1), pos=(-34, -34), size=(72, 72)), "button_red",
                                       None, close[0], close[1], close[2] if len(close) > 2 else None,
                                       icon="icon_close", icon_size=40,
                                       extra=())
            self.key_role(out["close"], closes=True)
            # The close icon sits in the middle of its round button.
            icon = self.node(out["close"] + "/Icon")
            icon["components"][0] = f.rect((0.5, 0.5), size=(40, 40))
        return out

    def scroll_list(self, parent, name, rt, vertical=True, spacing=8, padding=(8, 8, 8, 8), mask=True,
                    background=None, content_size=0, layout=True, extra=()):
        """A masked viewport whose content the player drags, flicks or scrolls with the mouse wheel.
        The content is `content_size` pixels long along the scrolling axis; a vertical list with `layout`
        stacks its children instead and is as long as they need. Returns {"list", "content"}."""
        f = self.fmt
        comps = [f.image(background or "white", None if background else "#ffffff01")]
        if mask:
            comps.append({"type": "Mask", "showMaskGraphic": bool(background)})
        view = self.add(parent, name, rt, comps)
        if vertical:
            crt = f.rect((0, 1), (1, 1), size=(0, content_size), pivot=(0.5, 1))
        else:
            crt = f.rect((0, 0), (0, 1), size=(content_size, 0), pivot=(0, 0.5))
        ccomps = []
        if layout and vertical:
            ccomps.append({"type": "VerticalLayoutGroup", "spacing": spacing, "padding": list(padding),
                           "childControlWidth": True})
        content = self.add(view, "Content", crt, ccomps)
        if not vertical:
            layout = False
        self.component(view, dict({"type": "ScrollList", "content": content, "vertical": vertical}, **dict(extra)))
        return {"list": view, "content": content}

    # -------- menu widgets

    def tile_button(self, parent, name, rt, icon, caption, target, operation, argument=None, picture="button_blue",
                    icon_size=64, caption_size=None, active=True):
        """A square menu entry: an icon over a short caption."""
        f = self.fmt
        b = self.button(parent, name, rt, picture, None, target, operation, argument, active=active)
        self.image(b, "Icon", f.rect((0.5, 1), pos=(0, -12 - icon_size / 2), size=(icon_size, icon_size)), icon,
                   preserveAspect=True)
        self.text(b, "Caption", f.rect((0, 0), (1, 0), pos=(0, 22), size=(-8, 32)), caption,
                  caption_size or FONTS["tiny"], bold=True, wrap=False)
        return b

    def chip(self, parent, name, rt, icon, value, plus=None, font=None):
        """A currency chip: a dark pill with an icon at its left, the amount ("Value") and, with
        `plus` = (target, operation, argument), a green plus button at its right."""
        f = self.fmt
        c = self.add(parent, name, rt, [f.image("panel_dark", PALETTE["shade"])])
        self.image(c, "Icon", f.rect((0, 0.5), pos=(26, 0), size=(50, 50)), icon)
        right = 56 if plus else 14
        self.text(c, "Value", f.rect((0, 0), (1, 1), pos=((56 - right) / 2, 0), size=(-56 - right, 0)), value,
                  font or FONTS["button"], "center", bold=True, wrap=False)
        if plus:
            b = self.button(c, "Plus", f.rect((1, 0.5), pos=(-28, 0), size=(46, 46)), "icon_plus", None, *plus)
        return c
