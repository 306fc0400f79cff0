#!/usr/bin/env python3
"""Draws every SVG picture of the game into assets/art/ and writes art.json and README.md.

Python 3 standard library only. Run from anywhere: `python3 tools/art/make_art.py`.

The pictures are rasterised by SDL2_image's built-in SVG reader, which understands basic shapes,
paths, linear and radial gradients, solid fills, strokes and opacity. So: no text, filters, masks,
clip paths, style sheets or external references. Gradients are declared in <defs> before use.

World sprites are drawn at 100 px per world unit; UI pictures at their size on a 1280x720 screen.
Parts of the stickman rig and their skins are drawn in joint-local coordinates (origin = the joint
the part turns around, y pointing down), so a skin piece lines up with its part by pivot alone.
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OUT = os.path.join(ROOT, 'assets', 'art')

# ---------------------------------------------------------------------------------------------
# Palette
# ---------------------------------------------------------------------------------------------
INK = '#1d1d24'        # the stickman and every dark outline
OUTLINE = '#262233'    # icon outlines, a touch softer than the ink
WHITE = '#ffffff'
GOLD = '#ffc43d'
GOLD_D = '#e58a12'
RED = '#f04848'
RED_D = '#b02a2a'
GREEN = '#5bd45a'
GREEN_D = '#2b9a3f'
BLUE = '#4aa8ff'
BLUE_D = '#2563c9'
SKIN = '#f3c9a0'       # visible face skin through masks and slits
WOOD = '#c98a4b'
WOOD_D = '#8c5a2e'
STEEL = '#c9d2de'
STEEL_D = '#7d8898'
GUN = '#3b4150'
GUN_D = '#23262f'


def hex_rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(*[x + (y - x) * t for x, y in zip(ra, rb)])


def dark(c, t=0.3):
    return mix(c, '#000000', t)


def light(c, t=0.3):
    return mix(c, '#ffffff', t)


# ---------------------------------------------------------------------------------------------
# SVG writer
# ---------------------------------------------------------------------------------------------
def num(v):
    if isinstance(v, float):
        s = ('%.2f' % v).rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


ATTR_NAMES = {'sw': 'stroke-width', 'op': 'opacity', 'fo': 'fill-opacity', 'so': 'stroke-opacity',
              'cap': 'stroke-linecap', 'join': 'stroke-linejoin', 'tf': 'transform',
              'dash': 'stroke-dasharray'}


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (ATTR_NAMES.get(k, k.replace('_', '-')), num(v)))
    return ' '.join(out)


def pct(v):
    # the SVG reader takes plain gradient numbers as pixels even in bounding-box units, so
    # fractions of the shape's box are written as percentages
    return num(float(v) * 100.0) + '%'


def pts(points):
    return ' '.join('%s,%s' % (num(float(x)), num(float(y))) for x, y in points)


def poly_d(points, close=True):
    d = 'M' + ' L'.join('%s %s' % (num(float(x)), num(float(y))) for x, y in points)
    return d + (' Z' if close else '')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_poly_d(points, r):
    """Closed path through `points` with every corner rounded by up to r (quadratic corners)."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d.append(('M' if i == 0 else 'L') + '%s %s' % (num(float(a[0])), num(float(a[1]))))
        d.append('Q%s %s %s %s' % (num(float(p1[0])), num(float(p1[1])), num(float(b[0])), num(float(b[1]))))
    return ' '.join(d) + ' Z'


class Pic:
    """One SVG picture. `origin` is the pixel that local (0, 0) maps to; it is also the default
    pivot. Without an origin the pivot defaults to the centre."""

    def __init__(self, w, h, origin=None, pivot=None):
        self.w, self.h = int(w), int(h)
        self.ox, self.oy = origin if origin else (0, 0)
        if pivot is None:
            pivot = (self.ox / self.w, self.oy / self.h) if origin else (0.5, 0.5)
        self.pivot = (round(pivot[0], 4), round(pivot[1], 4))
        self.defs = []
        self.items = []
        self.extra = {}
        self.notes = ''

    def local(self, x, y):
        """Fraction of the picture size of a local point (for joint positions in art.json)."""
        return [round((x + self.ox) / self.w, 4), round((y + self.oy) / self.h, 4)]

    # gradients -----------------------------------------------------------------------------
    @staticmethod
    def _stops(stops):
        out = []
        k = len(stops)
        for i, s in enumerate(stops):
            if isinstance(s, str):
                s = (i / (k - 1) if k > 1 else 0, s)
            off, col = s[0], s[1]
            opa = s[2] if len(s) > 2 else 1
            out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (num(float(off)), col, num(float(opa))))
        return ''.join(out)

    def lin(self, *stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = 'g%d' % len(self.defs)
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        c = [num(float(v)) if user else pct(v) for v in (x1, y1, x2, y2)]
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
            gid, c[0], c[1], c[2], c[3], units, self._stops(stops)))
        return 'url(#%s)' % gid

    def rad(self, *stops, cx=0.5, cy=0.5, r=0.5):
        gid = 'g%d' % len(self.defs)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
            gid, pct(cx), pct(cy), pct(r), self._stops(stops)))
        return 'url(#%s)' % gid

    def rad_ellipse(self, cx, cy, rx, ry, *stops):
        """Radial gradient in user space stretched into an ellipse (cx, cy, rx, ry in local px)."""
        gid = 'g%d' % len(self.defs)
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
                         'gradientTransform="matrix(%s 0 0 %s %s %s)">%s</radialGradient>' % (
                             gid, num(float(rx)), num(float(ry)), num(float(cx)), num(float(cy)),
                             self._stops(stops)))
        return 'url(#%s)' % gid

    # shapes --------------------------------------------------------------------------------
    def add(self, tag, **kw):
        self.items.append('<%s %s/>' % (tag, attrs(kw)))

    def rect(self, x, y, w, h, rx=None, **kw):
        self.add('rect', x=float(x), y=float(y), width=float(w), height=float(h),
                 rx=None if rx is None else float(rx), **kw)

    def circle(self, cx, cy, r, **kw):
        self.add('circle', cx=float(cx), cy=float(cy), r=float(r), **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add('ellipse', cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)

    def path(self, d, **kw):
        self.items.append('<path d="%s" %s/>' % (d, attrs(kw)))

    def line(self, x1, y1, x2, y2, **kw):
        kw.setdefault('cap', 'round')
        self.add('line', x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw)

    def poly(self, points, **kw):
        self.items.append('<polygon points="%s" %s/>' % (pts(points), attrs(kw)))

    def polyline(self, points, **kw):
        kw.setdefault('fill', 'none')
        self.items.append('<polyline points="%s" %s/>' % (pts(points), attrs(kw)))

    def begin(self, tf):
        self.items.append('<g transform="%s">' % tf)

    def end(self):
        self.items.append('</g>')

    def svg(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (self.w, self.h, self.w, self.h))
        defs = '<defs>\n' + '\n'.join(self.defs) + '\n</defs>\n' if self.defs else ''
        body = '\n'.join(self.items)
        if self.ox or self.oy:
            body = '<g transform="translate(%s %s)">\n%s\n</g>' % (num(float(self.ox)), num(float(self.oy)), body)
        return head + defs + body + '\n</svg>\n'


# name -> (group, Pic, description)
PICTURES = {}


def register(group, name, pic, desc):
    assert name not in PICTURES, name
    PICTURES[name] = (group, pic, desc)


# ---------------------------------------------------------------------------------------------
# Stickman rig. Bone lengths in px (100 px = 1 world unit). Limbs hang straight down from their
# pivot joint; the foot points right, the way the fighter faces.
# ---------------------------------------------------------------------------------------------
TORSO_LEN = 54      # hip (pivot) up to the neck
SHOULDER_Y = -48    # shoulder on the torso, in torso-local px
UPPER_ARM_LEN = 30
FOREARM_LEN = 28
THIGH_LEN = 38
SHIN_LEN = 36
HEAD_CY = -26       # head centre above the neck joint
HEAD_R = 20


def rig_bone(name, length, width, desc):
    m = int(width / 2 + 2)
    p = Pic(2 * m, length + 2 * m, origin=(m, m))
    p.line(0, 0, 0, length, stroke=INK, sw=width)
    # a faint sheen on the front edge keeps the dark bone from reading as a flat hole
    p.line(width * 0.22, width * 0.1, width * 0.22, length - width * 0.1, stroke=WHITE, sw=1.6, so=0.10)
    p.extra['end'] = p.local(0, length)
    register('rig', name, p, desc + ' Bone %d px from pivot to the next joint (`end`).' % length)


def make_rig():
    # head: dark disc on a short neck; pivot at the neck joint
    p = Pic(46, 58, origin=(23, 48))
    p.line(0, 4, 0, -8, stroke=INK, sw=12)
    p.circle(0, HEAD_CY, HEAD_R, fill=INK)
    p.path('M -13 -36 A 15 15 0 0 1 -2 -41', fill='none', stroke=WHITE, sw=3.2, so=0.16, cap='round')
    register('rig', 'head', p, 'Stickman head, a dark disc on a short neck. Pivot at the neck joint '
             '(sits on the torso `end`).')

    # torso: a thick line from the hip (pivot) up to the neck
    m = 9
    p = Pic(2 * m, TORSO_LEN + 2 * m, origin=(m, TORSO_LEN + m))
    p.line(0, 0, 0, -TORSO_LEN, stroke=INK, sw=14)
    p.line(3, -4, 3, -TORSO_LEN + 4, stroke=WHITE, sw=1.6, so=0.10)
    p.extra['end'] = p.local(0, -TORSO_LEN)
    p.extra['shoulder'] = p.local(0, SHOULDER_Y)
    register('rig', 'torso', p, 'Stickman torso. Pivot at the hip (root of the rig); `end` = neck '
             '(head pivot), `shoulder` = where both upper arms hang (%d px above the hip).' % -SHOULDER_Y)

    rig_bone('upper_arm', UPPER_ARM_LEN, 12, 'Upper arm, pivot at the shoulder.')
    rig_bone('forearm', FOREARM_LEN, 11, 'Forearm, pivot at the elbow.')
    rig_bone('thigh', THIGH_LEN, 13, 'Thigh, pivot at the hip.')
    rig_bone('shin', SHIN_LEN, 12, 'Shin, pivot at the knee.')

    p = Pic(22, 24, origin=(11, 6))
    p.circle(0, 6, 8, fill=INK)
    p.path('M -4 1 A 6 6 0 0 1 3 0', fill='none', stroke=WHITE, sw=2, so=0.15)
    p.extra['grip'] = p.local(0, 6)
    register('rig', 'hand', p, 'Fist, pivot at the wrist (forearm `end`); `grip` = where a weapon pivot goes.')

    p = Pic(34, 22, origin=(11, 9))
    p.line(0, -2, 0, 4, stroke=INK, sw=11)
    p.line(0, 4, 16, 4, stroke=INK, sw=10)
    register('rig', 'foot', p, 'Foot pointing right (forward), pivot at the ankle (shin `end`).')


# ---------------------------------------------------------------------------------------------
# Skins. Each piece lies over its rig part and shares its pivot. Fixed canvases per part kind:
# ---------------------------------------------------------------------------------------------
SKIN_BOX = {                 # local x0, y0, x1, y1 around the part's joint
    'head': (-42, -88, 42, 12),
    'torso': (-26, -72, 26, 14),
    'upper_arm': (-14, -12, 14, 44),
    'thigh': (-15, -12, 15, 52),
}


def skin_pic(kind):
    x0, y0, x1, y1 = SKIN_BOX[kind]
    return Pic(x1 - x0, y1 - y0, origin=(-x0, -y0))


class Body:
    """Outline helpers for clothes, in part-local px."""
    TOP, BOT = -60, 5          # shirt from above the neck line to just below the hip
    HW_TOP, HW_BOT = 13.0, 11.5

    @classmethod
    def hx(cls, y):
        t = (y - cls.TOP) / (cls.BOT - cls.TOP)
        return cls.HW_TOP + (cls.HW_BOT - cls.HW_TOP) * t

    @classmethod
    def shirt_d(cls, top=None, bot=None, r=8, grow=0.0):
        top = cls.TOP if top is None else top
        bot = cls.BOT if bot is None else bot
        a, b = cls.hx(top) + grow, cls.hx(bot) + grow
        return rounded_poly_d([(-a, top - grow), (a + 1.5, top - grow), (b, bot + grow), (-b, bot + grow)], r)

    @classmethod
    def band(cls, y0, y1, inset=0.0):
        a, b = cls.hx(y0) - inset, cls.hx(y1) - inset
        return [(-a, y0), (a, y0), (b, y1), (-b, y1)]


def shirt(p, fill, edge, top=None, bot=None, r=8):
    p.path(Body.shirt_d(top, bot, r), fill=fill, stroke=edge, sw=2, join='round')


def sleeve(p, fill, edge, length=22, hw=9, r=7):
    p.rect(-hw, -8, 2 * hw, length + 8, rx=r, fill=fill, stroke=edge, sw=2)


def leg(p, fill, edge, length=40, hw=9.5, r=6):
    p.rect(-hw, -9, 2 * hw, length + 9, rx=r, fill=fill, stroke=edge, sw=2)


def vgrad(p, c, t=0.18):
    """Soft left-to-right light on a body part: lit front (right), shaded back."""
    return p.lin(dark(c, t), c, light(c, t * 0.6), x1=0, y1=0, x2=1, y2=0)


def head_disc_y():
    return HEAD_CY


# -- skin 0: ninja -------------------------------------------------------------------------------
def skin_ninja():
    navy, navy_d, sash = '#34509a', '#1c2a58', '#e0393e'
    h = skin_pic('head')
    h.path('M -19 -32 Q -30 -30 -38 -22 M -19 -30 Q -27 -24 -33 -14', fill='none', stroke=sash, sw=4.5, cap='round')
    h.circle(0, HEAD_CY, HEAD_R + 2, fill=h.rad(light(navy, 0.15), navy, cx=0.6, cy=0.35, r=0.7), stroke=navy_d, sw=2)
    h.rect(-21, -36, 42, 6, rx=3, fill=sash)
    h.path('M 1 -27 L 21 -28 Q 22 -22 20 -19 L 3 -20 Q 0 -23 1 -27 Z', fill=SKIN)
    h.ellipse(13, -24, 2.4, 2.8, fill=INK)
    h.path('M 9 -29 L 18 -27.5', fill='none', stroke=INK, sw=1.8, cap='round')
    t = skin_pic('torso')
    shirt(t, vgrad(t, navy), navy_d)
    t.path('M 12 -58 L -3 -30 L 10 -14', fill='none', stroke=light(navy, 0.25), sw=2.5, join='round')
    t.poly(Body.band(-12, -4), fill=sash)
    t.path('M 9 -8 L 18 -2 L 15 6 M 9 -8 L 20 -8', fill='none', stroke=sash, sw=3.5, cap='round', join='round')
    a = skin_pic('upper_arm')
    sleeve(a, vgrad(a, navy), navy_d, length=26)
    a.line(-8, 12, 8, 16, stroke=navy_d, sw=2)
    g = skin_pic('thigh')
    leg(g, vgrad(g, navy), navy_d, length=40, hw=10)
    g.line(-9, 30, 9, 33, stroke=navy_d, sw=2)
    g.line(-9, 35, 9, 38, stroke=navy_d, sw=2)
    return h, t, a, g


# -- skin 1: soldier -----------------------------------------------------------------------------
def camo(p, spots, colours):
    for i, (x, y, rx, ry) in enumerate(spots):
        p.ellipse(x, y, rx, ry, fill=colours[i % len(colours)])


def skin_soldier():
    olive, olive_d, khaki = '#6f8a3c', '#45581f', '#b8a06a'
    h = skin_pic('head')
    h.path('M -24 -25 Q -24 -51 0 -52 Q 24 -51 24 -25 Z', fill=h.lin(light(olive, 0.15), olive, dark(olive, 0.12)),
           stroke=olive_d, sw=2, join='round')
    camo(h, [(-10, -40, 6, 3.5), (8, -45, 5, 3), (12, -32, 6, 3), (-16, -30, 4, 2.5)], ['#55702a', '#93a85a'])
    h.rect(-27, -28, 55, 6, rx=3, fill=dark(olive, 0.2))
    h.path('M 18 -23 Q 19 -10 10 -6', fill='none', stroke='#3a2e1e', sw=2.2, cap='round')
    t = skin_pic('torso')
    shirt(t, vgrad(t, olive), olive_d)
    camo(t, [(-6, -48, 5, 3), (6, -38, 5, 3.5), (-5, -26, 5, 3), (5, -14, 4, 2.5), (-2, -38, 3, 2)],
         ['#55702a', '#93a85a', '#4a5d24'])
    t.rect(2, -44, 9, 9, rx=2, fill=dark(olive, 0.12), stroke=olive_d, sw=1.2)
    t.poly(Body.band(-7, 0), fill='#3a2e1e')
    t.rect(3, -6.5, 6, 5, rx=1, fill=GOLD)
    a = skin_pic('upper_arm')
    sleeve(a, vgrad(a, olive), olive_d, length=20)
    camo(a, [(-2, 4, 4, 2.5), (3, 12, 3.5, 2)], ['#55702a', '#93a85a'])
    g = skin_pic('thigh')
    leg(g, vgrad(g, khaki), dark(khaki, 0.35))
    g.rect(1, 10, 8, 10, rx=2, fill=dark(khaki, 0.12), stroke=dark(khaki, 0.35), sw=1.2)
    return h, t, a, g


# -- skin 2: pirate ------------------------------------------------------------------------------
def skin_pirate():
    hat, trim, shirt_c, stripe, vest = '#22202a', '#e8b33a', '#f5f1ea', '#d8383c', '#7a4a26'
    h = skin_pic('head')
    h.path('M -17 -40 Q -14 -62 2 -62 Q 18 -62 20 -40 Z', fill=h.lin(light(hat, 0.15), hat), stroke=INK, sw=2)
    h.path('M -34 -36 Q -20 -48 0 -42 Q 22 -48 36 -36 Q 26 -32 0 -35 Q -24 -32 -34 -36 Z', fill=hat,
           stroke=trim, sw=2.4, join='round')
    h.circle(1, -51, 4.2, fill=WHITE)
    h.rect(-1.5, -48.5, 5, 2.6, rx=1, fill=WHITE)
    h.circle(-0.6, -51.5, 1.1, fill=INK)
    h.circle(2.6, -51.5, 1.1, fill=INK)
    h.path('M -2 -27 L 20 -21', fill='none', stroke='#5a3a1a', sw=1.8)
    h.ellipse(14, -23, 4.5, 3.8, fill='#3a2a18')
    t = skin_pic('torso')
    shirt(t, shirt_c, '#b9b2a6')
    for y in (-50, -40, -30, -20, -10):
        t.poly(Body.band(y, y + 4.5, inset=1), fill=stripe)
    t.path('M -13.5 -58 L -4 -58 L -7 -2 L -12 4 Z', fill=vest, stroke=dark(vest, 0.35), sw=1.5, join='round')
    t.poly(Body.band(-6, 1), fill='#3a2a18')
    t.rect(-1, -5.5, 7, 6, rx=1, fill=trim)
    a = skin_pic('upper_arm')
    sleeve(a, shirt_c, '#b9b2a6', length=24, hw=9.5)
    for y in (2, 12):
        a.rect(-8.5, y, 17, 4.5, fill=stripe)
    g = skin_pic('thigh')
    leg(g, vgrad(g, '#5a3e2b'), '#35241a', length=34)
    g.path('M -10 25 L -6 31 L -2 25 L 2 31 L 6 25 L 10 31', fill='none', stroke='#35241a', sw=2, join='round')
    return h, t, a, g


# -- skin 3: astronaut ---------------------------------------------------------------------------
def skin_astronaut():
    suit, suit_d, accent = '#f3f6fb', '#a9b3c4', '#ff8a3d'
    h = skin_pic('head')
    h.line(-14, -44, -20, -56, stroke=suit_d, sw=2.5)
    h.circle(-20, -57, 3, fill=accent)
    h.circle(0, HEAD_CY, HEAD_R + 6, fill=h.rad(WHITE, suit, suit_d, cx=0.4, cy=0.35, r=0.75), stroke=suit_d, sw=2)
    h.path('M -2 -40 Q 18 -42 21 -26 Q 20 -12 2 -12 Q -8 -26 -2 -40 Z',
           fill=h.lin('#7fd6ff', '#2a6fd6', '#18306e', x1=0, y1=0, x2=0.3, y2=1), stroke='#6d7890', sw=2)
    h.path('M 4 -36 Q 12 -37 15 -31', fill='none', stroke=WHITE, sw=2.6, so=0.85, cap='round')
    h.rect(-28, -10, 56, 8, rx=4, fill=suit_d)
    t = skin_pic('torso')
    shirt(t, vgrad(t, suit, 0.12), suit_d, r=10)
    t.rect(-1, -46, 12, 14, rx=2, fill='#d9dfe8', stroke=suit_d, sw=1.2)
    t.circle(2.5, -42, 1.8, fill='#ff5a5a')
    t.circle(7.5, -42, 1.8, fill='#4ad06b')
    t.rect(1.5, -37.5, 8, 2.5, rx=1, fill='#4aa8ff')
    t.poly(Body.band(-22, -17), fill=accent)
    t.rect(-16, -52, 6, 34, rx=3, fill=suit_d)
    a = skin_pic('upper_arm')
    sleeve(a, vgrad(a, suit, 0.12), suit_d, length=30, hw=10, r=9)
    a.rect(-10, 14, 20, 5, fill=accent)
    g = skin_pic('thigh')
    leg(g, vgrad(g, suit, 0.12), suit_d, length=42, hw=11, r=9)
    g.rect(-7, 30, 14, 10, rx=4, fill='#d9dfe8', stroke=suit_d, sw=1.2)
    return h, t, a, g


# -- skin 4: knight ------------------------------------------------------------------------------
def skin_knight():
    steel, steel_d, plume, tabard = STEEL, STEEL_D, '#d83a3a', '#2f5fbf'
    h = skin_pic('head')
    h.path('M -6 -48 Q -20 -64 -36 -52 Q -26 -54 -22 -44', fill=plume, stroke=dark(plume, 0.3), sw=1.5)
    h.path(rounded_poly_d([(-22, -50), (22, -50), (23, -6), (-22, -6)], 11),
           fill=h.lin(dark(steel, 0.12), light(steel, 0.4), steel, dark(steel, 0.2), x1=0, y1=0, x2=1, y2=0),
           stroke=steel_d, sw=2)
    h.line(0, -50, 0, -8, stroke=steel_d, sw=1.5)
    h.rect(3, -32, 19, 4.5, rx=2, fill=INK)
    for i in range(3):
        h.circle(8 + i * 5, -17, 1.3, fill=INK)
    t = skin_pic('torso')
    shirt(t, tabard, dark(tabard, 0.35))
    t.path(Body.shirt_d(-60, -22, r=9), fill=t.lin(dark(steel, 0.15), light(steel, 0.45), steel, x1=0, y1=0, x2=1, y2=0),
           stroke=steel_d, sw=2)
    t.path('M 4 -56 Q 9 -40 4 -24', fill='none', stroke=steel_d, sw=1.5)
    t.rect(-3, -18, 6, 16, fill=GOLD)
    t.rect(-8, -13, 16, 5, fill=GOLD)
    a = skin_pic('upper_arm')
    a.path('M -12 6 Q -12 -9 0 -9 Q 12 -9 12 6 Z', fill=a.lin(light(steel, 0.45), steel, dark(steel, 0.2)),
           stroke=steel_d, sw=2)
    a.rect(-9, 5, 18, 7, rx=3, fill=steel, stroke=steel_d, sw=1.5)
    a.rect(-8, 11, 16, 6, rx=3, fill=dark(steel, 0.08), stroke=steel_d, sw=1.5)
    g = skin_pic('thigh')
    leg(g, g.lin(dark(steel, 0.15), light(steel, 0.4), steel, x1=0, y1=0, x2=1, y2=0), steel_d, length=36, hw=10)
    g.circle(1, 36, 6.5, fill=light(steel, 0.2), stroke=steel_d, sw=1.8)
    g.circle(1, 36, 2, fill=steel_d)
    return h, t, a, g


# -- skin 5: cowboy ------------------------------------------------------------------------------
def skin_cowboy():
    hat, hat_d, shirt_c, vest, jeans = '#a0682f', '#5e3a16', '#e45a4a', '#6a4424', '#3d5f9e'
    h = skin_pic('head')
    h.path('M -15 -40 Q -16 -60 -6 -60 Q 0 -56 6 -60 Q 17 -60 16 -40 Z', fill=h.lin(light(hat, 0.15), hat),
           stroke=hat_d, sw=2)
    h.rect(-16, -45, 32, 5, fill='#3a2614')
    h.path('M -36 -40 Q -30 -34 0 -36 Q 30 -34 38 -42 Q 36 -34 0 -32 Q -32 -33 -36 -40 Z', fill=hat, stroke=hat_d,
           sw=2, join='round')
    t = skin_pic('torso')
    shirt(t, vgrad(t, shirt_c), dark(shirt_c, 0.35))
    for y in (-46, -34, -22):
        t.poly(Body.band(y, y + 2.5, inset=1), fill=dark(shirt_c, 0.25))
    for x in (-6, 4):
        t.line(x, -56, x - 0.5, 0, stroke=dark(shirt_c, 0.25), sw=2)
    t.path('M -13 -58 L -3 -58 L -5 -8 L -12 -8 Z', fill=vest, stroke=dark(vest, 0.35), sw=1.5, join='round')
    t.path('M 6 -59 L 16 -58 L 11 -47 Z', fill='#2d6fd0')
    t.poly(Body.band(-8, 0), fill='#3a2614')
    t.rect(1, -9, 10, 10, rx=2, fill=GOLD, stroke=GOLD_D, sw=1.2)
    a = skin_pic('upper_arm')
    sleeve(a, vgrad(a, shirt_c), dark(shirt_c, 0.35), length=28)
    a.rect(-8, 8, 16, 2.5, fill=dark(shirt_c, 0.25))
    g = skin_pic('thigh')
    leg(g, vgrad(g, jeans), dark(jeans, 0.35), length=42)
    g.path('M -10 -6 L -4 -6 L -3 36 L -10 38 Z', fill='#8a5a2c', stroke='#5e3a16', sw=1.5)
    return h, t, a, g


# -- skin 6: robot -------------------------------------------------------------------------------
def skin_robot():
    metal, metal_d, glow = '#9eabbf', '#586478', '#3fe6ff'
    h = skin_pic('head')
    h.line(-4, -48, -4, -60, stroke=metal_d, sw=2.5)
    h.circle(-4, -62, 3.5, fill='#ff5050', stroke=dark('#ff5050', 0.3), sw=1)
    h.rect(-22, -49, 44, 42, rx=8, fill=h.lin(light(metal, 0.3), metal, dark(metal, 0.2)), stroke=metal_d, sw=2)
    h.rect(0, -38, 21, 10, rx=4, fill=INK)
    h.rect(2, -36, 17, 6, rx=3, fill=glow)
    h.circle(-15, -42, 1.6, fill=metal_d)
    h.circle(-15, -14, 1.6, fill=metal_d)
    h.rect(4, -20, 14, 3, rx=1.5, fill=metal_d)
    h.rect(-27, -34, 6, 14, rx=2, fill=metal_d)
    t = skin_pic('torso')
    t.path(rounded_poly_d([(-14, -60), (15, -60), (13, 4), (-13, 4)], 5),
           fill=t.lin(dark(metal, 0.15), light(metal, 0.3), metal, x1=0, y1=0, x2=1, y2=0), stroke=metal_d, sw=2)
    t.rect(-6, -50, 16, 16, rx=3, fill=INK)
    t.circle(-1, -45, 2.2, fill=glow)
    t.circle(5, -45, 2.2, fill='#ffd23a')
    t.rect(-3, -40, 10, 3, rx=1.5, fill='#4ad06b')
    for y in (-26, -20, -14):
        t.line(-8, y, 8, y, stroke=metal_d, sw=2)
    a = skin_pic('upper_arm')
    a.rect(-7, 6, 14, 22, rx=3, fill=a.lin(dark(metal, 0.15), light(metal, 0.3), metal, x1=0, y1=0, x2=1, y2=0),
           stroke=metal_d, sw=1.8)
    a.line(-7, 17, 7, 17, stroke=metal_d, sw=1.5)
    a.circle(0, 0, 9, fill=a.rad(light(metal, 0.4), metal, metal_d, cx=0.4, cy=0.35, r=0.6), stroke=metal_d, sw=1.8)
    a.circle(0, 0, 2.5, fill=glow)
    g = skin_pic('thigh')
    g.rect(-8.5, -4, 17, 34, rx=3, fill=g.lin(dark(metal, 0.15), light(metal, 0.3), metal, x1=0, y1=0, x2=1, y2=0),
           stroke=metal_d, sw=1.8)
    g.line(-8, 12, 8, 12, stroke=metal_d, sw=1.5)
    g.circle(0, 37, 7, fill=g.rad(light(metal, 0.4), metal, metal_d, cx=0.4, cy=0.35, r=0.6), stroke=metal_d, sw=1.8)
    return h, t, a, g


# -- skin 7: clown -------------------------------------------------------------------------------
def skin_clown():
    hair = ['#ff5a5a', '#ffb13a', '#3ab0ff', '#7ad14a']
    body, body_d, dots = '#ffd93d', '#d69f12', ['#ff5a5a', '#3ab0ff', '#7ad14a']
    h = skin_pic('head')
    for i, (x, y) in enumerate([(-20, -12), (-24, -24), (-20, -36), (-8, -42), (18, -38)]):
        h.circle(x, y, 8.5, fill=hair[i % 4], stroke=dark(hair[i % 4], 0.3), sw=1.5)
    h.poly([(-2, -44), (10, -44), (3, -68)], fill=h.lin('#a45cff', '#6a2bd1'), stroke='#4a1a9a', sw=1.5)
    h.circle(3, -69, 4, fill=WHITE, stroke='#c8c8d8', sw=1)
    h.circle(21, -22, 5.5, fill=h.rad('#ff9a9a', '#f02828', cx=0.35, cy=0.35, r=0.7), stroke='#a81818', sw=1.2)
    t = skin_pic('torso')
    t.path(rounded_poly_d([(-15, -58), (15, -58), (17, 6), (-17, 6)], 9), fill=vgrad(t, body, 0.1), stroke=body_d, sw=2)
    for i, (x, y) in enumerate([(-8, -40), (6, -30), (-6, -16), (8, -6), (-9, 0), (7, -46)]):
        t.circle(x, y, 3.6, fill=dots[i % 3])
    t.circle(11, -36, 2.6, fill=WHITE, stroke='#c0c0c0', sw=1)
    t.circle(11, -22, 2.6, fill=WHITE, stroke='#c0c0c0', sw=1)
    for x in range(-15, 17, 6):
        t.circle(x, -58, 4.5, fill=WHITE, stroke='#c8c8d8', sw=1.2)
    a = skin_pic('upper_arm')
    a.ellipse(0, 8, 11, 14, fill=vgrad(a, '#ff5a5a', 0.1), stroke='#b82a2a', sw=2)
    a.rect(-10.5, 4, 21, 4, fill=body)
    a.rect(-9, 13, 18, 4, fill=body)
    g = skin_pic('thigh')
    g.path(rounded_poly_d([(-10, -9), (10, -9), (13, 40), (-13, 40)], 7), fill=vgrad(g, '#7a4fe0', 0.12),
           stroke='#4a2aa0', sw=2)
    for x, y in [(-4, 4), (5, 14), (-6, 24), (4, 32)]:
        g.circle(x, y, 3, fill=body)
    return h, t, a, g


# -- skin 8: chef --------------------------------------------------------------------------------
def skin_chef():
    cloth, cloth_d, scarf = '#fbfbfd', '#b8bfcc', '#e64545'
    h = skin_pic('head')
    puff = h.rad(WHITE, '#eef1f6', '#d3d9e3', cx=0.4, cy=0.35, r=0.7)
    for x, y, r in [(-11, -62, 11), (11, -62, 11), (0, -68, 12), (0, -58, 11)]:
        h.circle(x, y, r, fill=puff, stroke=cloth_d, sw=1.8)
    h.rect(-17, -58, 34, 18, rx=3, fill=h.lin(WHITE, '#dde2ea', x1=0, y1=0, x2=1, y2=0), stroke=cloth_d, sw=1.8)
    h.line(-7, -56, -7, -42, stroke='#d8dde6', sw=1.5)
    h.line(5, -56, 5, -42, stroke='#d8dde6', sw=1.5)
    t = skin_pic('torso')
    shirt(t, vgrad(t, cloth, 0.1), cloth_d)
    for y in (-46, -34, -22, -10):
        t.circle(2, y, 2, fill='#c9ced8')
        t.circle(9, y, 2, fill='#c9ced8')
    t.path('M -12 -60 L 15 -60 L 12 -52 L 4 -50 L -8 -52 Z', fill=scarf, stroke=dark(scarf, 0.3), sw=1.2)
    t.path('M 10 -52 L 17 -42 L 12 -40 Z', fill=scarf)
    a = skin_pic('upper_arm')
    sleeve(a, vgrad(a, cloth, 0.1), cloth_d, length=28)
    a.rect(-9, 16, 18, 5, fill='#e8ebf1')
    g = skin_pic('thigh')
    leg(g, '#f2f2f2', '#7a7a86', length=40)
    for row in range(7):
        for col in range(3):
            if (row + col) % 2 == 0:
                g.rect(-9 + col * 6, -8 + row * 6.7, 6, 6.7, fill='#2a2a34')
    g.rect(-9.5, -9, 19, 49, rx=6, fill='none', stroke='#3a3a46', sw=2)
    return h, t, a, g


# -- skin 9: samurai -----------------------------------------------------------------------------
def skin_samurai():
    lac, lac_d, gold, plate = '#b3262f', '#6e1119', '#f0bd3e', '#2a2530'
    h = skin_pic('head')
    for i in (2, 1, 0):   # neck guard: three lacquered plates flaring out behind the head
        top = -29 + i * 7
        back = -27 - i * 3
        h.path(rounded_poly_d([(-10, top), (back, top + 2), (back - 3, top + 10), (-10, top + 8)], 2.5),
               fill=lac if i % 2 == 0 else dark(lac, 0.2), stroke=lac_d, sw=1.5)
        h.circle((back - 10) / 2, top + 5, 1.1, fill=gold)
    h.path('M -23 -27 Q -23 -50 0 -50 Q 23 -50 23 -27 Z', fill=h.lin(light(plate, 0.2), plate), stroke=INK, sw=2)
    h.rect(-25, -30, 50, 5, rx=2.5, fill=lac, stroke=lac_d, sw=1.2)
    h.path('M 2 -44 Q -14 -60 -8 -76 Q -4 -60 8 -52 Q 20 -60 24 -76 Q 30 -58 12 -44 Z', fill=h.lin(light(gold, 0.35), gold, GOLD_D),
           stroke=dark(gold, 0.4), sw=1.5, join='round')
    h.circle(7, -44, 3.5, fill=gold, stroke=dark(gold, 0.4), sw=1.2)
    t = skin_pic('torso')
    shirt(t, lac, lac_d)
    for i, y in enumerate(range(-56, 0, 9)):
        t.poly(Body.band(y, y + 7, inset=0.5), fill=lac if i % 2 == 0 else dark(lac, 0.15))
        for x in (-7, 0, 7):
            t.circle(x, y + 3.5, 1.1, fill=gold)
    t.path(Body.shirt_d(-60, -36, r=7), fill=t.lin(light(plate, 0.2), plate, x1=0, y1=0, x2=1, y2=0), stroke=INK, sw=1.5)
    t.poly(Body.band(-8, -3), fill=gold)
    a = skin_pic('upper_arm')
    a.path('M -12 -6 L 12 -6 L 13 18 L -11 18 Z', fill=lac, stroke=lac_d, sw=1.8, join='round')
    for y in (0, 6, 12):
        a.line(-11.5, y, 12.5, y, stroke=lac_d, sw=1.2)
        a.circle(0, y - 3, 1.1, fill=gold)
    g = skin_pic('thigh')
    g.path('M -11 -8 L 11 -8 L 13 30 L -13 30 Z', fill=lac, stroke=lac_d, sw=1.8, join='round')
    for y in (2, 12, 22):
        g.line(-12, y, 12.5, y, stroke=lac_d, sw=1.2)
        g.circle(-5, y - 5, 1.1, fill=gold)
        g.circle(5, y - 5, 1.1, fill=gold)
    return h, t, a, g


SKINS = [('ninja', skin_ninja), ('soldier', skin_soldier), ('pirate', skin_pirate), ('astronaut', skin_astronaut),
         ('knight', skin_knight), ('cowboy', skin_cowboy), ('robot', skin_robot), ('clown', skin_clown),
         ('chef', skin_chef), ('samurai', skin_samurai)]


def make_skins():
    for i, (style, fn) in enumerate(SKINS):
        parts = fn()
        for kind, pic in zip(('head', 'torso', 'upper_arm', 'thigh'), parts):
            what = {'head': 'headwear', 'torso': 'top', 'upper_arm': 'sleeve', 'thigh': 'trouser leg'}[kind]
            register('skins', 'skin%d_%s' % (i, kind), pic,
                     'Skin %d (%s) %s over `%s`; same pivot as `%s`.' % (i, style, what, kind, kind))


def make_armor():
    vest, vest_d, strap = '#4a5a70', '#27303e', '#2a2f38'
    t = skin_pic('torso')
    t.path(rounded_poly_d([(-15, -56), (15, -56), (14, -4), (-14, -4)], 6),
           fill=t.lin(dark(vest, 0.2), light(vest, 0.15), vest, x1=0, y1=0, x2=1, y2=0), stroke=vest_d, sw=2)
    t.rect(-12, -60, 7, 10, rx=2, fill=strap)
    t.rect(5, -60, 7, 10, rx=2, fill=strap)
    for y in (-38, -22):
        t.rect(1, y, 12, 11, rx=2, fill=light(vest, 0.12), stroke=vest_d, sw=1.4)
        t.line(1, y + 4, 13, y + 4, stroke=vest_d, sw=1.2)
    for y in (-46, -30, -14):
        t.line(-14, y, -2, y, stroke=vest_d, sw=1.5)
    register('armor', 'armor_vest', t, 'Armour vest worn over the torso (and over any skin top); same pivot as `torso`.')
    h = skin_pic('head')
    hel = '#56667e'
    h.path('M -25 -24 Q -25 -53 0 -53 Q 25 -53 25 -24 Z', fill=h.lin(light(hel, 0.25), hel, dark(hel, 0.2)),
           stroke=dark(hel, 0.45), sw=2, join='round')
    h.rect(-28, -27, 56, 6, rx=3, fill=dark(hel, 0.25))
    h.rect(4, -45, 18, 8, rx=4, fill='#2a2f38')
    h.rect(7, -43.5, 13, 5, rx=2.5, fill=h.lin('#8fe3ff', '#2a8ad6'))
    h.path('M 20 -22 Q 22 -10 12 -5', fill='none', stroke='#2a2f38', sw=2.2, cap='round')
    register('armor', 'armor_helmet', h, 'Armour helmet worn over the head (over any skin headwear); same pivot as `head`.')


# ---------------------------------------------------------------------------------------------
# Weapons: side view, pointing right, pivot at the grip (goes on the hand's `grip`).
# ---------------------------------------------------------------------------------------------
def metal(p, c=GUN):
    return p.lin(light(c, 0.25), c, dark(c, 0.3))


def wood(p, c=WOOD):
    return p.lin(light(c, 0.2), c, dark(c, 0.2))


def gun_pic(x0, y0, x1, y1, muzzle):
    p = Pic(x1 - x0, y1 - y0, origin=(-x0, -y0))
    p.extra['muzzle'] = p.local(*muzzle)
    return p


def make_weapons():
    # bat
    p = gun_pic(-16, -11, 86, 11, (80, 0))
    p.path('M -10 -3.2 L 22 -3.6 Q 40 -8 78 -8 Q 84 -8 84 0 Q 84 8 78 8 Q 40 8 22 3.6 L -10 3.2 Z',
           fill=wood(p, '#d9a05e'), stroke=dark('#d9a05e', 0.45), sw=1.6, join='round')
    p.path('M 30 -4.5 Q 50 -6.5 76 -6', fill='none', stroke=WHITE, sw=1.6, so=0.35)
    p.rect(-9, -3.8, 22, 7.6, rx=2, fill='#2b2b35')
    for x in (-5, 0, 5, 10):
        p.line(x, -3.5, x + 2, 3.5, stroke='#4a4a58', sw=1)
    p.ellipse(-11, 0, 3.5, 5.5, fill='#2b2b35')
    register('weapons', 'bat', p, 'Baseball bat, pointing right; pivot at the grip on the taped handle.')

    # pistol
    p = gun_pic(-14, -18, 34, 17, (31, -9.5))
    p.path(rounded_poly_d([(-9, -3), (5, -3), (3, 13), (-11, 12)], 3), fill='#2b2b35', stroke=GUN_D, sw=1.5)
    for y in (1, 5, 9):
        p.line(-8, y, 2, y, stroke='#4a4a58', sw=1.2)
    p.path('M 3 -3 Q 4 6 12 4 L 12 -3', fill='none', stroke=GUN_D, sw=2)
    p.line(6, -3, 8, 2, stroke=GUN_D, sw=1.8)
    p.rect(-8, -7, 32, 6, rx=1.5, fill=metal(p, '#50586a'), stroke=GUN_D, sw=1.2)
    p.rect(-9, -15, 40, 10, rx=2.5, fill=metal(p, '#6a7386'), stroke=GUN_D, sw=1.5)
    for x in (-6, -3, 0):
        p.line(x, -13, x, -8, stroke=GUN_D, sw=1.2)
    p.rect(27, -17, 3, 3, fill=GUN_D)
    p.line(-6, -13.5, 28, -13.5, stroke=WHITE, sw=1.2, so=0.3)
    register('weapons', 'pistol', p, 'Pistol, pointing right; pivot at the grip, `muzzle` at the barrel end.')

    # shotgun
    p = gun_pic(-48, -17, 86, 15, (84, -8.5))
    p.path('M -8 -11 L -40 -8 Q -45 -7 -45 -2 L -45 5 Q -45 8 -41 8 L -34 8 L -8 0 Z', fill=wood(p, '#a8683a'),
           stroke=dark('#a8683a', 0.45), sw=1.5, join='round')
    p.path(rounded_poly_d([(-7, -2), (3, -2), (0, 11), (-10, 10)], 3), fill=wood(p, '#a8683a'),
           stroke=dark('#a8683a', 0.45), sw=1.5)
    p.path('M 2 -2 Q 3 6 10 4 L 10 -2', fill='none', stroke=GUN_D, sw=2)
    p.rect(20, -5.5, 52, 4.5, rx=2, fill=metal(p, '#4a5060'), stroke=GUN_D, sw=1.2)
    p.rect(22, -12, 62, 6.5, rx=2, fill=metal(p, '#5a6274'), stroke=GUN_D, sw=1.2)
    p.rect(-9, -13, 31, 12, rx=2.5, fill=metal(p, '#3e4454'), stroke=GUN_D, sw=1.5)
    p.rect(32, -8, 24, 9, rx=3, fill=wood(p, '#8a532c'), stroke=dark('#8a532c', 0.45), sw=1.4)
    for x in (37, 42, 47, 52):
        p.line(x, -6, x, -1, stroke=dark('#8a532c', 0.4), sw=1.2)
    p.circle(80, -13, 1.8, fill='#ffd23a')
    p.line(-6, -11, 80, -11, stroke=WHITE, sw=1, so=0.25)
    register('weapons', 'shotgun', p, 'Pump shotgun, pointing right; pivot at the grip, `muzzle` at the barrel end.')

    # ak47
    p = gun_pic(-50, -20, 90, 27, (86, -8.5))
    wd = '#b86a34'
    p.path('M -8 -12 L -42 -7 Q -47 -6 -47 -1 L -47 6 Q -47 9 -43 8 L -8 -2 Z', fill=wood(p, wd),
           stroke=dark(wd, 0.45), sw=1.5, join='round')
    p.path(rounded_poly_d([(-6, -3), (4, -3), (0, 12), (-10, 10)], 3), fill=wood(p, wd), stroke=dark(wd, 0.45), sw=1.5)
    p.path('M 11 -3 L 23 -3 Q 24 10 33 21 L 22 26 Q 11 13 11 -3 Z', fill=metal(p, '#3a3f4c'), stroke=GUN_D, sw=1.5,
           join='round')
    p.path('M 14 2 Q 16 12 23 19', fill='none', stroke='#5c6374', sw=1.4)
    p.path('M 3 -3 Q 4 5 10 4', fill='none', stroke=GUN_D, sw=2)
    p.rect(-9, -14, 41, 12, rx=2, fill=metal(p, '#4a5060'), stroke=GUN_D, sw=1.5)
    p.rect(30, -17, 30, 4, rx=2, fill=metal(p, '#4a5060'), stroke=GUN_D, sw=1)
    p.rect(56, -10.5, 30, 4, rx=1.5, fill=metal(p, '#565d6e'), stroke=GUN_D, sw=1)
    p.rect(30, -13, 26, 9, rx=2.5, fill=wood(p, wd), stroke=dark(wd, 0.45), sw=1.4)
    p.rect(76, -16, 3, 6, fill=GUN_D)
    p.rect(5, -18, 3, 4, fill=GUN_D)
    p.rect(82, -11.5, 6, 6, rx=1, fill=GUN_D)
    p.line(-6, -12.5, 30, -12.5, stroke=WHITE, sw=1, so=0.25)
    register('weapons', 'ak47', p, 'Assault rifle (AK47 class), pointing right; pivot at the grip, `muzzle` at the barrel end.')

    # sniper
    p = gun_pic(-56, -30, 116, 16, (114, -7))
    body, body_d = '#4d5a3c', '#2a331f'
    p.path('M -8 -12 L -28 -12 Q -30 -16 -36 -16 L -48 -14 Q -53 -13 -53 -8 L -53 6 Q -53 10 -49 10 L -40 10 '
           'Q -30 0 -18 0 L -8 0 Z', fill=p.lin(light(body, 0.2), body, dark(body, 0.2)), stroke=body_d, sw=1.5,
           join='round')
    p.path(rounded_poly_d([(-6, -2), (4, -2), (0, 12), (-10, 10)], 3), fill=body, stroke=body_d, sw=1.5)
    p.path('M 3 -2 Q 4 6 10 4', fill='none', stroke=GUN_D, sw=2)
    p.rect(-9, -13, 42, 12, rx=2.5, fill=p.lin(light(body, 0.2), body, dark(body, 0.2)), stroke=body_d, sw=1.5)
    p.rect(12, -1, 9, 7, rx=1.5, fill=GUN_D)
    p.rect(33, -9.5, 72, 5, rx=2, fill=metal(p, '#4a5060'), stroke=GUN_D, sw=1.2)
    p.rect(102, -11, 12, 8, rx=1.5, fill=metal(p, '#3a3f4c'), stroke=GUN_D, sw=1.2)
    p.line(106, -11, 106, -3, stroke=GUN_D, sw=1)
    p.line(110, -11, 110, -3, stroke=GUN_D, sw=1)
    p.rect(4, -18, 4, 6, fill=GUN_D)
    p.rect(24, -18, 4, 6, fill=GUN_D)
    p.rect(-4, -25, 40, 8, rx=4, fill=metal(p, '#2e323c'), stroke=GUN_D, sw=1.2)
    p.path('M -8 -27 L -2 -25 L -2 -17 L -8 -15 Z', fill='#2e323c', stroke=GUN_D, sw=1.2, join='round')
    p.path('M 34 -25 L 42 -28 L 42 -14 L 34 -17 Z', fill='#2e323c', stroke=GUN_D, sw=1.2, join='round')
    p.rect(40.5, -27, 2, 12, fill='#6fd0ff', op=0.8)
    p.rect(14, -28, 5, 4, rx=1, fill=GUN_D)
    p.line(0, -23, 32, -23, stroke=WHITE, sw=1.2, so=0.3)
    p.line(30, -4, 36, -1, stroke=GUN_D, sw=2.5)
    p.circle(37, -0.5, 2.2, fill=GUN_D)
    register('weapons', 'sniper', p, 'Sniper rifle with scope, pointing right; pivot at the grip, `muzzle` at the barrel end.')

    # muzzle flash
    p = Pic(64, 40, origin=(2, 20))
    p.poly(star_points(24, 0, 30, 9, n=7, rot=0), fill='#ff8a1e', op=0.85)
    p.poly(star_points(20, 0, 20, 7, n=6, rot=30), fill='#ffd23a')
    p.ellipse(14, 0, 12, 6, fill=p.rad(WHITE, (1, '#fff3b0')))
    p.ellipse(4, 0, 6, 8, fill='#ffe680', op=0.9)
    register('weapons', 'muzzle_flash', p, 'Muzzle flash; pivot at its left edge, placed on a gun `muzzle`, pointing right.')

    # bullet tracer
    p = Pic(32, 8, pivot=(0.5, 0.5))
    p.rect(1, 2, 30, 4, rx=2, fill=p.lin((0, '#ffb13a', 0), (0.6, '#ffc84a', 0.8), (1, '#fff6c8'), x1=0, y1=0, x2=1, y2=0))
    p.ellipse(27, 4, 4.5, 2.2, fill=WHITE)
    register('weapons', 'bullet', p, 'Bullet tracer flying right, bright head at the right; pivot at the centre.')

    # shotgun blast puff
    p = Pic(96, 64, origin=(0, 32))
    for x, y, r, c, o in [(52, -14, 14, '#d8d8d8', 0.55), (56, 14, 13, '#d0d0d0', 0.5), (72, 0, 16, '#e2e2e2', 0.55),
                          (30, 0, 15, '#eeeeee', 0.7), (44, 6, 12, '#f4f4f4', 0.75), (84, -12, 9, '#dddddd', 0.4),
                          (84, 14, 8, '#dddddd', 0.4), (14, 0, 10, WHITE, 0.85)]:
        p.circle(x, y, r, fill=p.rad(WHITE, (1, c)), op=o)
    p.poly(star_points(16, 0, 16, 6, n=6, rot=0), fill='#ffd23a', op=0.9)
    for x, y in [(60, -22), (78, 6), (66, 20), (88, -2), (48, -4)]:
        p.circle(x, y, 2, fill='#ffc23a')
    register('weapons', 'shell_blast', p, 'Shotgun blast puff with pellets; pivot at its left edge, on the shotgun `muzzle`.')


# ---------------------------------------------------------------------------------------------
# Pick-ups: lie on the floor, pivot at the bottom centre.
# ---------------------------------------------------------------------------------------------
def bullet_glyph(p, x, y, length, width, tip='#d9853a', case='#f2c14a'):
    """An upright cartridge whose base sits at (x, y)."""
    hw = width / 2
    cl = length * 0.62
    p.rect(x - hw, y - cl, width, cl, rx=1, fill=p.lin(light(case, 0.3), case, dark(case, 0.2), x1=0, y1=0, x2=1, y2=0),
           stroke=dark(case, 0.45), sw=1)
    p.path('M %s %s Q %s %s %s %s Q %s %s %s %s Z' % (num(float(x - hw)), num(float(y - cl)), num(float(x - hw)),
                                                     num(float(y - length * 0.9)), num(float(x)), num(float(y - length)),
                                                     num(float(x + hw)), num(float(y - length * 0.9)),
                                                     num(float(x + hw)), num(float(y - cl))),
           fill=tip, stroke=dark(tip, 0.4), sw=1)


def crate(name, colour, mark, desc):
    p = Pic(56, 46, origin=(28, 46))
    p.ellipse(0, -3, 26, 4, fill=INK, op=0.25)
    p.rect(-25, -38, 50, 34, rx=5, fill=p.lin(light(colour, 0.2), colour, dark(colour, 0.18)), stroke=dark(colour, 0.5), sw=2)
    p.rect(-25, -38, 50, 9, rx=4, fill=dark(colour, 0.15), stroke=dark(colour, 0.5), sw=2)
    p.rect(-8, -36, 16, 5, rx=2, fill=dark(colour, 0.45))
    for x in (-21, 17):
        p.rect(x, -28, 4, 22, rx=1, fill=dark(colour, 0.22))
    p.rect(-13, -27, 26, 20, rx=3, fill='#fbf6e8', stroke=dark(colour, 0.45), sw=1.2)
    mark(p)
    p.line(-22, -36, 22, -36, stroke=WHITE, sw=1.2, so=0.35)
    register('pickups', name, p, desc)


def make_pickups():
    crate('ammo_pistol', '#d9a531', lambda p: bullet_glyph(p, 0, -9, 15, 6),
          'Pistol ammo box (yellow, one short cartridge).')

    def shells(p):
        for x in (-5, 5):
            p.rect(x - 3.5, -25, 7, 12, rx=1.5, fill='#e0453a', stroke='#8a2020', sw=1)
            p.rect(x - 3.5, -13, 7, 4, rx=1, fill='#f2c14a', stroke='#9a6a12', sw=1)
    crate('ammo_shotgun', '#c8493a', shells, 'Shotgun ammo box (red, two shells).')

    def rifle(p):
        for x in (-6, 0, 6):
            bullet_glyph(p, x, -9, 17, 4.2, tip='#b8743a')
    crate('ammo_ak47', '#5e8c3a', rifle, 'AK47 ammo box (green, three rifle cartridges).')

    def scope(p):
        p.circle(0, -17, 7.5, fill='none', stroke='#2a5fc9', sw=2)
        p.line(-10, -17, 10, -17, stroke='#2a5fc9', sw=1.6)
        p.line(0, -26, 0, -8, stroke='#2a5fc9', sw=1.6)
        p.circle(0, -17, 1.8, fill=RED)
    crate('ammo_sniper', '#3d6fd1', scope, 'Sniper ammo box (blue, crosshair mark).')

    # armour vest lying upright as a pick-up
    p = Pic(60, 58, origin=(30, 58))
    vest = '#4a5a70'
    p.ellipse(0, -3, 26, 4, fill=INK, op=0.25)
    p.path('M -22 -44 L -12 -50 L -8 -42 Q 0 -36 8 -42 L 12 -50 L 22 -44 L 22 -8 Q 0 -2 -22 -8 Z',
           fill=p.lin(light(vest, 0.25), vest, dark(vest, 0.2)), stroke=dark(vest, 0.5), sw=2, join='round')
    p.path('M 0 -38 L 0 -6', stroke=dark(vest, 0.45), sw=1.6)
    for x in (-16, 4):
        p.rect(x, -28, 12, 10, rx=2, fill=light(vest, 0.15), stroke=dark(vest, 0.45), sw=1.2)
    p.path('M -6 -34 Q 0 -30 6 -34', fill='none', stroke=GOLD, sw=2.4)
    p.path('M -18 -40 L -12 -44', stroke=WHITE, sw=1.5, so=0.4, cap='round')
    register('pickups', 'armor_pickup', p, 'Armour vest lying on the floor, to pick up.')

    # med kit
    p = Pic(58, 48, origin=(29, 48))
    p.ellipse(0, -3, 26, 4, fill=INK, op=0.25)
    p.path('M -8 -36 L -8 -42 Q -8 -45 -5 -45 L 5 -45 Q 8 -45 8 -42 L 8 -36', fill='none', stroke='#8a1f1f', sw=3)
    p.rect(-25, -37, 50, 33, rx=6, fill=p.lin('#ff6b6b', '#e23d3d', '#b82a2a'), stroke='#7a1818', sw=2)
    p.rect(-25, -26, 50, 3, fill='#b82a2a')
    p.rect(-4.5, -31, 9, 22, rx=2, fill=WHITE)
    p.rect(-11, -24.5, 22, 9, rx=2, fill=WHITE)
    p.line(-21, -34, 21, -34, stroke=WHITE, sw=1.2, so=0.4)
    register('pickups', 'kit', p, 'Med kit case on the floor, to pick up.')

    # glow under loot
    p = Pic(128, 128)
    p.circle(64, 64, 62, fill=p.rad((0, '#fff4a8', 0.9), (0.35, '#ffd84a', 0.55), (1, '#ffb020', 0)))
    for a in range(0, 360, 45):
        r = math.radians(a)
        p.poly([(64 + 58 * math.cos(r), 64 + 58 * math.sin(r)), (64 + 10 * math.cos(r + 0.5), 64 + 10 * math.sin(r + 0.5)),
                (64 + 10 * math.cos(r - 0.5), 64 + 10 * math.sin(r - 0.5))], fill='#fff2a0', op=0.22)
    register('pickups', 'loot_glow', p, 'Soft golden glow drawn behind loot lying on the floor; pivot at the centre.')


# ---------------------------------------------------------------------------------------------
# UI: screen pixels, pivot at the centre unless said otherwise. Panels and buttons keep their
# corners inside a 48 px (buttons 32 px) border so they stretch as nine-slice pictures.
# ---------------------------------------------------------------------------------------------
def panel(name, rim, lip, top, bottom, shine, desc):
    p = Pic(256, 256)
    p.rect(0, 0, 256, 256, rx=40, fill=rim)
    p.rect(6, 6, 244, 244, rx=34, fill=lip)
    p.rect(6, 6, 244, 234, rx=34, fill=p.lin(top, bottom))
    p.rect(18, 12, 220, 22, rx=11, fill=WHITE, op=shine)
    register('ui', name, p, desc)


def button(name, rim, lip, top, bottom, desc):
    p = Pic(240, 88)
    p.rect(0, 0, 240, 88, rx=26, fill=rim)
    p.rect(4, 4, 232, 80, rx=22, fill=lip)
    p.rect(4, 4, 232, 71, rx=22, fill=p.lin(top, bottom))
    p.rect(16, 9, 208, 22, rx=11, fill=WHITE, op=0.32)
    register('ui', name, p, desc)


def make_ui():
    panel('panel', '#33406e', '#b9c6e0', '#ffffff', '#e2e9f6', 0.7,
          'Light rounded window panel; nine-slice with a 48 px border.')
    panel('panel_dark', '#11162a', '#1c2340', '#3a4678', '#262f58', 0.12,
          'Dark rounded panel for lists, bars and overlays; nine-slice with a 48 px border.')
    button('button', '#1b6e2e', '#2f9c42', '#93ec70', '#45bf4c', 'Green main button (play, claim, OK); nine-slice with a 32 px border.')
    button('button_blue', '#1a4a94', '#2d6fd0', '#8ad0ff', '#3a8fee', 'Blue secondary button; nine-slice with a 32 px border.')
    button('button_red', '#8c2020', '#cc3636', '#ff9a86', '#ee4646', 'Red button (close, cancel, buy with gems); nine-slice with a 32 px border.')

    p = Pic(120, 120)
    p.circle(60, 60, 57, fill=INK, op=0.42)
    p.circle(60, 60, 54, fill='none', stroke=WHITE, sw=5, so=0.85)
    p.ellipse(60, 34, 34, 16, fill=WHITE, op=0.12)
    register('ui', 'button_round', p, 'Round translucent action button for the battle controls (jump, crouch, reload, pick up); put an icon on it.')

    p = Pic(240, 240)
    p.circle(120, 120, 116, fill=INK, op=0.26)
    p.circle(120, 120, 112, fill='none', stroke=WHITE, sw=6, so=0.7)
    p.circle(120, 120, 66, fill='none', stroke=WHITE, sw=2, so=0.22)
    for a in (0, 90, 180, 270):
        r = math.radians(a)
        cx, cy = 120 + 92 * math.cos(r), 120 + 92 * math.sin(r)
        tip = (cx + 9 * math.cos(r), cy + 9 * math.sin(r))
        l = (cx + 9 * math.cos(r + 2.2), cy + 9 * math.sin(r + 2.2))
        rr = (cx + 9 * math.cos(r - 2.2), cy + 9 * math.sin(r - 2.2))
        p.polyline([l, tip, rr], stroke=WHITE, sw=5, so=0.6, cap='round', join='round')
    register('ui', 'stick_base', p, 'Virtual stick ring (move and attack sticks).')

    p = Pic(110, 110)
    p.circle(55, 58, 50, fill=INK, op=0.25)
    p.circle(55, 54, 50, fill=p.lin('#ffffff', '#d9dee9'), stroke='#9aa3b8', sw=3)
    p.circle(55, 54, 30, fill='none', stroke='#c3cad8', sw=3)
    p.ellipse(55, 30, 28, 12, fill=WHITE, op=0.7)
    register('ui', 'stick_knob', p, 'Knob of the virtual stick, moved inside `stick_base`.')

    p = Pic(256, 32)
    p.rect(0, 0, 256, 32, rx=16, fill='#121218', op=0.85)
    p.rect(3, 3, 250, 26, rx=13, fill='#2c2e3c')
    p.rect(3, 3, 250, 9, rx=4.5, fill=INK, op=0.35)
    register('ui', 'bar_bg', p, 'Back of a health / armour / experience bar; `bar_fill` sits inside with a 4 px inset.')

    p = Pic(248, 24)
    p.rect(0, 0, 248, 24, rx=12, fill=p.lin('#ffffff', '#f0f0f0', '#c8c8c8'))
    p.rect(8, 3, 232, 6, rx=3, fill=WHITE, op=0.9)
    register('ui', 'bar_fill', p, 'Bar fill, near-white so the image colour tints it (red health, blue armour, gold experience); shown with a horizontal fill amount.')

    p = Pic(120, 120)
    p.rect(3, 3, 114, 114, rx=18, fill=INK, op=0.45)
    p.rect(3, 3, 114, 114, rx=18, fill='none', stroke=WHITE, sw=4, so=0.8)
    p.rect(13, 13, 94, 94, rx=12, fill='none', stroke=WHITE, sw=2, so=0.2)
    register('ui', 'weapon_case', p, 'Inventory slot frame holding a weapon picture.')

    p = Pic(8, 8)
    p.rect(0, 0, 8, 8, fill=WHITE)
    register('ui', 'white', p, 'Plain white square for tinted rectangles, fades and masks.')


# -- icons -------------------------------------------------------------------------------------
def glyph(p, draw, fill=WHITE, edge=OUTLINE, sw=9, shadow=True):
    """Draw an icon shape three times: soft drop shadow, thick outline, then the face colour."""
    if shadow:
        p.begin('translate(0 3)')
        draw(fill=edge, stroke=edge, sw=sw, op=0.35)
        p.end()
    draw(fill=edge, stroke=edge, sw=sw, op=None)
    draw(fill=fill, stroke=None, sw=None, op=None)


def gear_d(cx, cy, r_out, r_in, teeth, hole):
    out = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, r in ((-0.36, r_in), (-0.22, r_out), (0.22, r_out), (0.36, r_in)):
            out.append((cx + r * math.cos(a + da * step), cy + r * math.sin(a + da * step)))
    d = rounded_poly_d(out, 2.5)
    d += ' M %s %s A %s %s 0 1 0 %s %s A %s %s 0 1 0 %s %s Z' % (
        num(float(cx + hole)), num(float(cy)), hole, hole, num(float(cx - hole)), num(float(cy)), hole, hole,
        num(float(cx + hole)), num(float(cy)))
    return d


def icon(name, desc):
    def deco(fn):
        p = Pic(96, 96)
        fn(p)
        register('icons', name, p, desc)
        return fn
    return deco


def star_d(cx, cy, ro, ri):
    return rounded_poly_d(star_points(cx, cy, ro, ri), 3.5)


def make_icons():
    @icon('icon_coin', 'Coin (soft currency).')
    def _(p):
        p.circle(48, 51, 40, fill=OUTLINE, op=0.3)
        p.circle(48, 48, 40, fill=p.lin('#ffe27a', GOLD, GOLD_D), stroke='#9a5608', sw=4)
        p.circle(48, 48, 29, fill=p.lin(GOLD_D, GOLD), stroke='#d4850f', sw=3)
        p.path(star_d(48, 49, 17, 8), fill='#fff0a8', stroke='#c77a0c', sw=2.5, join='round')
        p.path('M 22 36 A 28 28 0 0 1 40 20', fill='none', stroke=WHITE, sw=5, so=0.7, cap='round')

    @icon('icon_gem', 'Gem (hard currency).')
    def _(p):
        outline = [(26, 18), (70, 18), (88, 38), (48, 84), (8, 38)]
        p.poly([(x, y + 3) for x, y in outline], fill=OUTLINE, op=0.3)
        p.path(rounded_poly_d(outline, 3), fill=p.lin('#f6a8ff', '#c150f0', '#7a22c0'), stroke='#4a1280', sw=4, join='round')
        p.poly([(26, 18), (70, 18), (60, 38), (36, 38)], fill='#f7c4ff')
        p.poly([(8, 38), (36, 38), (48, 84)], fill='#d46cf6')
        p.poly([(88, 38), (60, 38), (48, 84)], fill='#9a36d8')
        p.polyline([(8, 38), (88, 38)], stroke='#4a1280', sw=2)
        p.polyline([(36, 38), (48, 84), (60, 38)], stroke='#6a20a8', sw=1.5)
        p.polyline([(26, 18), (36, 38)], stroke='#8a3ac8', sw=1.5)
        p.polyline([(70, 18), (60, 38)], stroke='#8a3ac8', sw=1.5)
        p.poly([(30, 23), (44, 23), (38, 32)], fill=WHITE, op=0.8)

    @icon('icon_star', 'Gold star (mission stars, ratings).')
    def _(p):
        p.path(star_d(48, 53, 43, 20), fill=OUTLINE, op=0.3)
        p.path(star_d(48, 50, 43, 20), fill=p.lin('#ffe680', GOLD, GOLD_D), stroke='#9a5608', sw=4, join='round')
        p.path(star_d(48, 52, 24, 11), fill='#ffe680', op=0.55)
        p.path('M 36 34 L 44 20', fill='none', stroke=WHITE, sw=4, so=0.75, cap='round')

    @icon('icon_star_empty', 'Empty star slot (star not yet earned).')
    def _(p):
        p.path(star_d(48, 50, 43, 20), fill='#3a3f58', stroke='#8b92ae', sw=4, join='round', fo=0.85)
        p.path(star_d(48, 52, 24, 11), fill='#2a2e42', op=0.6)

    @icon('icon_heart', 'Heart (health).')
    def _(p):
        d = 'M 48 84 C 12 60 6 40 16 26 C 26 12 44 16 48 30 C 52 16 70 12 80 26 C 90 40 84 60 48 84 Z'
        p.begin('translate(0 3)')
        p.path(d, fill=OUTLINE, op=0.3)
        p.end()
        p.path(d, fill=p.lin('#ff8a8a', '#f03a4a', '#b01e34'), stroke='#6e1022', sw=4, join='round')
        p.ellipse(30, 34, 8, 5, fill=WHITE, op=0.7, tf='rotate(-35 30 34)')

    @icon('icon_shield', 'Shield (armour).')
    def _(p):
        d = 'M 48 8 L 82 20 Q 82 62 48 88 Q 14 62 14 20 Z'
        p.begin('translate(0 3)')
        p.path(d, fill=OUTLINE, op=0.3)
        p.end()
        p.path(d, fill=p.lin('#8fd0ff', '#3a8ff0', '#1f5bc4'), stroke='#123a80', sw=4, join='round')
        p.path('M 48 18 L 72 27 Q 72 58 48 78 Z', fill=WHITE, op=0.22)
        p.path('M 48 18 L 24 27 Q 24 40 28 50', fill='none', stroke=WHITE, sw=3.5, so=0.6, cap='round')

    @icon('icon_kit', 'Med kit (healing item).')
    def _(p):
        p.path('M 34 26 L 34 16 Q 34 12 38 12 L 58 12 Q 62 12 62 16 L 62 26', fill='none', stroke=OUTLINE, sw=9)
        p.path('M 34 26 L 34 16 Q 34 12 38 12 L 58 12 Q 62 12 62 16 L 62 26', fill='none', stroke='#c8c8d0', sw=4)
        p.rect(10, 27, 76, 58, rx=10, fill=OUTLINE, op=0.3)
        p.rect(10, 24, 76, 58, rx=10, fill=p.lin('#ff7a7a', '#e63c3c', '#b52828'), stroke='#6e1414', sw=4)
        p.rect(41, 35, 14, 38, rx=3, fill=WHITE)
        p.rect(29, 47, 38, 14, rx=3, fill=WHITE)
        p.rect(16, 29, 64, 7, rx=3.5, fill=WHITE, op=0.3)

    @icon('icon_bullets', 'Bullets (ammunition count).')
    def _(p):
        for x in (26, 48, 70):
            p.rect(x - 9, 32, 18, 56, rx=3, fill=OUTLINE)
            p.path('M %d 34 Q %d 8 %d 6 Q %d 8 %d 34 Z' % (x - 11, x - 10, x, x + 10, x + 11), fill=OUTLINE)
        for x in (26, 48, 70):
            bullet_glyph(p, x, 84, 74, 14, tip='#e0894a', case='#f7c84a')
            p.rect(x - 7, 78, 14, 6, fill='#c7901c')

    @icon('icon_settings', 'Settings gear.')
    def _(p):
        glyph(p, lambda **k: p.path(gear_d(48, 48, 40, 29, 8, 12), fill_rule='evenodd', join='round', **k))

    @icon('icon_pause', 'Pause.')
    def _(p):
        def d(**k):
            p.rect(22, 16, 18, 64, rx=6, **k)
            p.rect(56, 16, 18, 64, rx=6, **k)
        glyph(p, d)

    @icon('icon_map', 'Island map (navigator).')
    def _(p):
        outline = [(10, 22), (36, 12), (60, 22), (86, 12), (86, 76), (60, 86), (36, 76), (10, 86)]
        p.poly([(x, y + 3) for x, y in outline], fill=OUTLINE, op=0.3)
        p.poly(outline, fill='#f6e6bb', stroke=OUTLINE, sw=5, join='round')
        p.poly([(36, 12), (60, 22), (60, 86), (36, 76)], fill='#e6d09a')
        p.path('M 16 40 Q 26 30 38 38 Q 48 44 44 56 Q 36 68 22 62 Q 12 54 16 40 Z', fill='#7cc95a', op=0.9)
        p.path('M 62 58 Q 72 50 82 58 L 82 72 Q 70 76 62 70 Z', fill='#5ab4f0', op=0.9)
        p.path('M 22 74 Q 40 60 52 48 Q 62 40 70 32', fill='none', stroke='#e0443a', sw=3, dash='5 4')
        p.path('M 70 36 C 60 26 62 12 70 12 C 78 12 80 26 70 36 Z', fill='#f04848', stroke=OUTLINE, sw=3)
        p.circle(70, 20, 3.5, fill=WHITE)

    @icon('icon_arrow', 'Arrow pointing right (next, guidance arrows; rotate for other ways).')
    def _(p):
        shape = [(12, 38), (48, 38), (48, 16), (86, 48), (48, 80), (48, 58), (12, 58)]
        glyph(p, lambda **k: p.path(rounded_poly_d(shape, 4), join='round', **k))

    @icon('icon_map_player', "The player's mark on the navigator map: an arrowhead pointing up, turned the way the player goes.")
    def _(p):
        shape = [(48, 10), (82, 84), (48, 64), (14, 84)]
        glyph(p, lambda **k: p.path(rounded_poly_d(shape, 4), join='round', **k))

    @icon('icon_jump', 'Jump (arrow up over a ground line).')
    def _(p):
        def d(**k):
            p.path(rounded_poly_d([(48, 8), (80, 42), (60, 42), (60, 66), (36, 66), (36, 42), (16, 42)], 4), join='round', **k)
            p.rect(18, 74, 60, 12, rx=6, **k)
        glyph(p, d)

    @icon('icon_crouch', 'Crouch (arrow down onto a ground line).')
    def _(p):
        def d(**k):
            p.path(rounded_poly_d([(48, 66), (80, 32), (60, 32), (60, 10), (36, 10), (36, 32), (16, 32)], 4), join='round', **k)
            p.rect(18, 74, 60, 12, rx=6, **k)
        glyph(p, d)

    @icon('icon_reload', 'Reload (circular arrow).')
    def _(p):
        arc = 'M 76 50 A 28 28 0 1 1 62 24'
        head = [(54, 8), (80, 22), (56, 38)]
        p.path(arc, fill='none', stroke=OUTLINE, sw=21, cap='round', so=0.35, tf='translate(0 3)')
        p.path(arc, fill='none', stroke=OUTLINE, sw=21, cap='round')
        p.path(rounded_poly_d(head, 3), fill=OUTLINE, stroke=OUTLINE, sw=9, join='round')
        p.path(arc, fill='none', stroke=WHITE, sw=12, cap='round')
        p.path(rounded_poly_d(head, 3), fill=WHITE)

    @icon('icon_hand', 'Hand (pick up, interact, open door).')
    def _(p):
        def d(**k):
            for x, top in ((26, 22), (40, 12), (54, 12), (68, 20)):
                p.rect(x - 6, top, 12, 50, rx=6, **k)
            p.rect(24, 44, 50, 40, rx=14, **k)
            p.rect(13, 40, 13, 34, rx=6.5, tf='rotate(-30 26 74)', **k)
        p.begin('translate(6 0)')
        glyph(p, d)
        p.end()

    @icon('icon_skull', 'Skull (deaths, kill feed, danger).')
    def _(p):
        def d(**k):
            p.circle(48, 42, 32, **k)
            p.rect(30, 56, 36, 26, rx=8, **k)
        glyph(p, d)
        p.ellipse(36, 46, 8, 9, fill=OUTLINE)
        p.ellipse(60, 46, 8, 9, fill=OUTLINE)
        p.poly([(48, 56), (43, 65), (53, 65)], fill=OUTLINE)
        for x in (40, 48, 56):
            p.line(x, 72, x, 82, stroke=OUTLINE, sw=3)

    @icon('icon_kills', 'Crosshair (kills count).')
    def _(p):
        def d(fill, stroke, sw, op, colour=None):
            c = stroke if stroke else fill
            w = 7 + (sw or 0)
            p.circle(48, 48, 28, fill='none', stroke=c, sw=w, so=op)
            for a in range(4):
                r = math.radians(a * 90)
                p.line(48 + 16 * math.cos(r), 48 + 16 * math.sin(r), 48 + 37 * math.cos(r), 48 + 37 * math.sin(r),
                       stroke=c, sw=w, so=op)
        glyph(p, d, sw=8)
        p.circle(48, 48, 7, fill=RED, stroke=OUTLINE, sw=3)

    @icon('icon_players', 'Players (fighters left).')
    def _(p):
        def person(x, y, s, **k):
            p.circle(x, y - 22 * s, 13 * s, **k)
            p.path('M %s %s Q %s %s %s %s Q %s %s %s %s Z' % (
                num(float(x - 24 * s)), num(float(y + 20 * s)), num(float(x - 24 * s)), num(float(y - 6 * s)),
                num(float(x)), num(float(y - 6 * s)), num(float(x + 24 * s)), num(float(y - 6 * s)),
                num(float(x + 24 * s)), num(float(y + 20 * s))), join='round', **k)
        glyph(p, lambda **k: person(64, 52, 0.85, **k), fill='#b8c4dc')
        glyph(p, lambda **k: person(40, 60, 1.0, **k))

    @icon('icon_clock', 'Clock (timers, zone countdown).')
    def _(p):
        p.circle(48, 51, 40, fill=OUTLINE, op=0.3)
        p.circle(48, 48, 40, fill=p.lin('#7cc0ff', BLUE_D), stroke='#123a80', sw=4)
        p.circle(48, 48, 30, fill=p.lin('#ffffff', '#e6ecf6'))
        for a in range(0, 360, 30):
            r = math.radians(a)
            p.line(48 + 24 * math.cos(r), 48 + 24 * math.sin(r), 48 + 28 * math.cos(r), 48 + 28 * math.sin(r),
                   stroke='#8a94aa', sw=2.5)
        p.line(48, 48, 48, 28, stroke=OUTLINE, sw=5)
        p.line(48, 48, 62, 56, stroke='#e0443a', sw=4)
        p.circle(48, 48, 4.5, fill=OUTLINE)

    @icon('icon_lock', 'Padlock (locked item or feature).')
    def _(p):
        arc = 'M 30 44 L 30 32 A 18 18 0 0 1 66 32 L 66 44'
        p.path(arc, fill='none', stroke=OUTLINE, sw=16)
        p.path(arc, fill='none', stroke='#c9d2de', sw=8)
        p.rect(16, 45, 64, 44, rx=10, fill=OUTLINE, op=0.3)
        p.rect(16, 42, 64, 44, rx=10, fill=p.lin('#ffe27a', GOLD, GOLD_D), stroke='#9a5608', sw=4)
        p.circle(48, 60, 7, fill=OUTLINE)
        p.rect(45, 60, 6, 14, rx=2, fill=OUTLINE)
        p.rect(22, 47, 52, 6, rx=3, fill=WHITE, op=0.4)

    @icon('icon_video', 'Video camera (watch a video for a reward).')
    def _(p):
        p.rect(8, 29, 60, 46, rx=10, fill=OUTLINE, op=0.3)
        p.path(rounded_poly_d([(64, 42), (88, 28), (88, 74), (64, 60)], 4), fill='#6a3ad8', stroke=OUTLINE, sw=4, join='round')
        p.rect(8, 26, 60, 46, rx=10, fill=p.lin('#b48cff', '#7a4ae8', '#5a2cc4'), stroke=OUTLINE, sw=4)
        p.path(rounded_poly_d([(30, 36), (52, 49), (30, 62)], 3), fill=WHITE)
        p.rect(14, 30, 48, 6, rx=3, fill=WHITE, op=0.3)

    @icon('icon_gift', 'Gift box (rewards).')
    def _(p):
        ribbon, box, lid = GOLD, '#f04a5a', '#ff6a78'
        p.path('M 48 30 C 34 8 16 16 26 28 Z', fill=ribbon, stroke='#9a5608', sw=3.5, join='round')
        p.path('M 48 30 C 62 8 80 16 70 28 Z', fill=ribbon, stroke='#9a5608', sw=3.5, join='round')
        p.rect(14, 47, 68, 40, rx=4, fill=OUTLINE, op=0.3)
        p.rect(14, 44, 68, 40, rx=4, fill=p.lin(box, dark(box, 0.25)), stroke='#6e1022', sw=4)
        p.rect(8, 28, 80, 20, rx=5, fill=p.lin(lid, box), stroke='#6e1022', sw=4)
        p.rect(40, 28, 16, 56, fill=ribbon)
        p.rect(40, 28, 16, 56, fill='none', stroke='#9a5608', sw=2)
        p.rect(14, 32, 22, 5, rx=2.5, fill=WHITE, op=0.4)

    @icon('icon_trophy', 'Trophy cup (leaderboard, victory).')
    def _(p):
        for side in (-1, 1):
            p.path('M %d 24 Q %d 24 %d 36 Q %d 50 %d 54' % (48 + side * 26, 48 + side * 42, 48 + side * 42,
                                                           48 + side * 40, 48 + side * 22),
                   fill='none', stroke=OUTLINE, sw=13, cap='round')
            p.path('M %d 24 Q %d 24 %d 36 Q %d 50 %d 54' % (48 + side * 26, 48 + side * 42, 48 + side * 42,
                                                           48 + side * 40, 48 + side * 22),
                   fill='none', stroke=GOLD, sw=6, cap='round')
        p.path('M 20 12 L 76 12 Q 76 52 48 62 Q 20 52 20 12 Z', fill=p.lin('#ffe680', GOLD, GOLD_D), stroke='#9a5608',
               sw=4, join='round')
        p.rect(42, 60, 12, 14, fill=GOLD_D, stroke='#9a5608', sw=3)
        p.rect(24, 72, 48, 16, rx=4, fill=p.lin('#9a5a2e', '#6a3a1a'), stroke=OUTLINE, sw=4)
        p.path(star_d(48, 34, 12, 5.5), fill='#fff3b0')
        p.path('M 28 18 Q 28 36 36 46', fill='none', stroke=WHITE, sw=4, so=0.6, cap='round')

    @icon('icon_close', 'Close (red round button with a cross).')
    def _(p):
        p.circle(48, 51, 40, fill=OUTLINE, op=0.3)
        p.circle(48, 48, 40, fill=p.lin('#ff8a7a', '#e63c3c', '#b52828'), stroke='#6e1414', sw=4)
        for a, b in (((32, 32), (64, 64)), ((64, 32), (32, 64))):
            p.line(a[0], a[1], b[0], b[1], stroke=WHITE, sw=11)
        p.path('M 22 36 A 28 28 0 0 1 40 20', fill='none', stroke=WHITE, sw=4, so=0.45, cap='round')

    @icon('icon_check', 'Check mark (done, claimed).')
    def _(p):
        p.circle(48, 51, 40, fill=OUTLINE, op=0.3)
        p.circle(48, 48, 40, fill=p.lin('#93ec70', '#45bf4c', '#2b9a3f'), stroke='#145a24', sw=4)
        p.polyline([(28, 50), (42, 64), (68, 34)], stroke=WHITE, sw=11, cap='round', join='round')
        p.path('M 22 36 A 28 28 0 0 1 40 20', fill='none', stroke=WHITE, sw=4, so=0.45, cap='round')

    @icon('icon_plus', 'Plus (buy more of a currency).')
    def _(p):
        p.circle(48, 51, 40, fill=OUTLINE, op=0.3)
        p.circle(48, 48, 40, fill=p.lin('#93ec70', '#45bf4c', '#2b9a3f'), stroke='#145a24', sw=4)
        p.line(48, 28, 48, 68, stroke=WHITE, sw=12)
        p.line(28, 48, 68, 48, stroke=WHITE, sw=12)
        p.path('M 22 36 A 28 28 0 0 1 40 20', fill='none', stroke=WHITE, sw=4, so=0.45, cap='round')

    @icon('icon_calendar', 'Calendar page (daily rewards).')
    def _(p):
        p.rect(12, 19, 72, 68, rx=10, fill=OUTLINE, op=0.3)
        p.rect(12, 16, 72, 68, rx=10, fill=p.lin('#ffffff', '#e3e8f2'), stroke=OUTLINE, sw=4)
        p.path('M 12 40 L 12 26 Q 12 16 22 16 L 74 16 Q 84 16 84 26 L 84 40 Z', fill=p.lin('#ff8a7a', RED, RED_D),
               stroke=OUTLINE, sw=4, join='round')
        for x in (30, 66):
            p.rect(x - 4, 8, 8, 18, rx=4, fill=STEEL, stroke=OUTLINE, sw=3)
        for i in range(3):
            for j in range(2):
                p.rect(24 + i * 18, 48 + j * 16, 12, 10, rx=2, fill='#c7cedc')
        p.path(star_d(60, 64, 13, 6), fill=GOLD, stroke='#9a5608', sw=2.5, join='round')


# -- chests and avatars --------------------------------------------------------------------------
CHESTS = [  # body, band, trim, description
    ('#b87844', '#6b7384', '#8a929f', 'wooden'),
    ('#7e9cc8', '#3d4e78', '#c9d6ea', 'silver'),
    ('#f2b632', '#9a5a14', '#fff0a8', 'golden'),
    ('#9a52e6', '#f2b632', '#ffe680', 'epic'),
    ('#e8433a', '#ffcf3a', '#fff3b0', 'legendary'),
]


def make_chests():
    for i, (body, band, trim, kind) in enumerate(CHESTS):
        p = Pic(160, 160)
        if i >= 3:
            glow = '#c890ff' if i == 3 else '#ffd84a'
            p.circle(80, 82, 78, fill=p.rad((0, glow, 0.85), (0.55, glow, 0.35), (1, glow, 0)))
        if i == 4:
            for a in range(0, 360, 30):
                r = math.radians(a)
                p.poly([(80 + 78 * math.cos(r - 0.12), 82 + 78 * math.sin(r - 0.12)), (80, 82),
                        (80 + 78 * math.cos(r + 0.12), 82 + 78 * math.sin(r + 0.12))], fill='#fff2a0', op=0.35)
        edge = dark(body, 0.55)
        p.ellipse(80, 142, 62, 8, fill=INK, op=0.3)
        p.rect(20, 74, 120, 66, rx=8, fill=p.lin(body, dark(body, 0.25)), stroke=edge, sw=4)
        for y in (94, 114):
            p.line(24, y, 136, y, stroke=dark(body, 0.3), sw=2.5)
        p.path('M 18 78 L 18 56 Q 18 26 80 26 Q 142 26 142 56 L 142 78 Z', fill=p.lin(light(body, 0.25), body),
               stroke=edge, sw=4, join='round')
        p.path('M 30 50 Q 34 36 60 33', fill='none', stroke=WHITE, sw=4, so=0.45, cap='round')
        for x in (34, 114):
            p.path('M %d 30 L %d 138 L %d 138 L %d 29 Z' % (x, x, x + 12, x + 12), fill=p.lin(light(band, 0.2), band),
                   stroke=dark(band, 0.45), sw=2.5)
            for y in (44, 90, 124):
                p.circle(x + 6, y, 2.2, fill=trim)
        p.rect(14, 70, 132, 12, rx=4, fill=p.lin(light(band, 0.2), band), stroke=dark(band, 0.45), sw=2.5)
        p.rect(64, 60, 32, 34, rx=6, fill=p.lin(trim, band), stroke=dark(band, 0.5), sw=3)
        p.circle(80, 74, 5, fill=INK)
        p.path('M 78 76 L 76 86 L 84 86 L 82 76 Z', fill=INK)
        if i >= 3:
            gem = '#3fe0ff' if i == 4 else '#ff5ab4'
            for x in (48, 112):
                p.path(rounded_poly_d([(x, 44), (x + 7, 51), (x, 58), (x - 7, 51)], 1.5), fill=gem,
                       stroke=dark(gem, 0.5), sw=2)
            p.path(rounded_poly_d([(80, 30), (88, 38), (80, 46), (72, 38)], 1.5), fill=gem, stroke=dark(gem, 0.5), sw=2)
        if i == 4:
            for x, y, s in ((26, 22, 7), (136, 30, 6), (146, 104, 5), (12, 112, 5)):
                p.poly(star_points(x, y, s, s * 0.35, n=4, rot=0), fill=WHITE)
        register('chests', 'chest%d' % i, p, 'Chest kind %d, %s.' % (i, kind))


def make_open_chests():
    """Each chest kind with its lid thrown back and light pouring out, shown once it is opened."""
    for i, (body, band, trim, kind) in enumerate(CHESTS):
        p = Pic(160, 160)
        edge = dark(body, 0.55)
        glow = ['#fff4c0', '#e8f4ff', '#fff0a0', '#f2d8ff', '#fff6b0'][i]
        p.circle(80, 70, 76, fill=p.rad((0, glow, 0.95), (0.5, glow, 0.45), (1, glow, 0)))
        for a in range(-150, -20, 22):
            r = math.radians(a)
            p.poly([(80 + 80 * math.cos(r - 0.09), 74 + 80 * math.sin(r - 0.09)), (80, 78),
                    (80 + 80 * math.cos(r + 0.09), 74 + 80 * math.sin(r + 0.09))], fill=WHITE, op=0.4)
        p.ellipse(80, 142, 62, 8, fill=INK, op=0.3)
        # the lid, tipped back behind the box
        p.path('M 22 66 L 26 40 Q 32 16 80 14 Q 128 16 134 40 L 138 66 Z', fill=p.lin(dark(body, 0.15), dark(body, 0.4)),
               stroke=edge, sw=4, join='round')
        for x in (36, 112):
            p.rect(x, 18, 12, 48, fill=p.lin(light(band, 0.1), dark(band, 0.15)), stroke=dark(band, 0.45), sw=2.5)
        # the opening, lit from inside
        p.ellipse(80, 76, 58, 12, fill=p.lin(glow, GOLD), stroke=edge, sw=3)
        for x, y, r in ((60, 72, 7), (80, 70, 8), (100, 73, 7), (70, 77, 6), (92, 78, 6)):
            p.circle(x, y, r, fill=p.lin('#ffe27a', GOLD_D), stroke='#9a5608', sw=1.5)
        p.rect(20, 80, 120, 60, rx=8, fill=p.lin(body, dark(body, 0.25)), stroke=edge, sw=4)
        for y in (100, 120):
            p.line(24, y, 136, y, stroke=dark(body, 0.3), sw=2.5)
        for x in (34, 114):
            p.rect(x, 80, 12, 60, fill=p.lin(light(band, 0.2), band), stroke=dark(band, 0.45), sw=2.5)
            for y in (94, 128):
                p.circle(x + 6, y, 2.2, fill=trim)
        p.rect(14, 76, 132, 10, rx=4, fill=p.lin(light(band, 0.2), band), stroke=dark(band, 0.45), sw=2.5)
        p.rect(68, 84, 24, 22, rx=5, fill=p.lin(trim, band), stroke=dark(band, 0.5), sw=3)
        for x, y, sz in ((30, 30, 7), (132, 24, 6), (148, 60, 5), (10, 58, 5)):
            p.poly(star_points(x, y, sz, sz * 0.35, n=4, rot=0), fill=WHITE)
        register('chests', 'chest_open%d' % i, p, 'Chest kind %d, %s, opened.' % (i, kind))


def make_cards():
    """The reward cards of the chest window: the back the player turns, the face, and the two big
    reward pictures a face shows."""
    p = Pic(180, 250)
    p.rect(4, 8, 172, 240, rx=18, fill=INK, op=0.3)
    p.rect(4, 4, 172, 240, rx=18, fill=p.lin('#5a7cf0', '#3a4fc4', '#2a3490'), stroke='#1a2060', sw=5)
    p.rect(18, 18, 144, 212, rx=12, fill='none', stroke='#9fb4ff', sw=3, so=0.7)
    for k in range(-4, 6):
        p.line(18 + k * 30, 18, 18 + k * 30 + 144, 230, stroke='#6f8cff', sw=6, so=0.25)
    p.circle(90, 124, 36, fill=p.lin('#ffe27a', GOLD, GOLD_D), stroke='#9a5608', sw=4)
    p.path('M 80 108 Q 80 98 90 98 Q 102 98 102 110 Q 102 118 92 122 L 92 132', fill='none', stroke='#7a4206',
           sw=7, cap='round', join='round')
    p.circle(92, 144, 4.5, fill='#7a4206')
    register('ui', 'card_back', p, 'Reward card, face down (chest window).')

    p = Pic(180, 250)
    p.rect(4, 8, 172, 240, rx=18, fill=INK, op=0.3)
    p.rect(4, 4, 172, 240, rx=18, fill=p.lin('#fffaf0', '#ffe9c0'), stroke='#c98a2a', sw=5)
    p.rect(16, 16, 148, 216, rx=12, fill='none', stroke='#f2c46a', sw=3)
    p.circle(90, 100, 62, fill=p.rad((0, '#fff6c8', 1), (1, '#fff6c8', 0)))
    register('ui', 'card_face', p, 'Reward card, face up (chest window).')

    p = Pic(140, 120)
    p.ellipse(70, 108, 56, 9, fill=INK, op=0.3)
    for x, y in ((34, 86), (70, 90), (106, 86), (52, 64), (88, 64), (70, 40)):
        p.ellipse(x, y + 4, 26, 11, fill='#9a5608')
        p.ellipse(x, y, 26, 11, fill=p.lin('#ffe680', GOLD), stroke='#9a5608', sw=3)
        p.ellipse(x, y, 16, 6, fill='none', stroke='#d4850f', sw=2)
    p.path('M 58 34 Q 64 30 72 31', fill='none', stroke=WHITE, sw=3, so=0.8, cap='round')
    register('ui', 'coins_big', p, 'Pile of coins, a card\'s coin reward.')

    p = Pic(140, 120)
    p.ellipse(70, 108, 56, 9, fill=INK, op=0.3)
    for cx, cy, sc in ((40, 74, 0.8), (100, 74, 0.8), (70, 56, 1.0)):
        pts = [(cx - 26 * sc, cy - 24 * sc), (cx + 26 * sc, cy - 24 * sc), (cx + 40 * sc, cy - 6 * sc),
               (cx, cy + 40 * sc), (cx - 40 * sc, cy - 6 * sc)]
        p.path(rounded_poly_d(pts, 2), fill=p.lin('#f6a8ff', '#c150f0', '#7a22c0'), stroke='#4a1280', sw=3, join='round')
        p.poly([(cx - 26 * sc, cy - 24 * sc), (cx + 26 * sc, cy - 24 * sc), (cx + 16 * sc, cy - 6 * sc),
                (cx - 16 * sc, cy - 6 * sc)], fill='#f7c4ff')
        p.poly([(cx + 40 * sc, cy - 6 * sc), (cx + 16 * sc, cy - 6 * sc), (cx, cy + 40 * sc)], fill='#9a36d8')
    register('ui', 'gems_big', p, 'Handful of gems, a card\'s gem reward.')

    p = Pic(48, 48)
    p.circle(24, 26, 21, fill=INK, op=0.3)
    p.circle(24, 24, 21, fill=p.lin('#ff7a7a', RED, RED_D), stroke=WHITE, sw=3.5)
    p.rect(21, 11, 6, 17, rx=3, fill=WHITE)
    p.circle(24, 35, 3.5, fill=WHITE)
    register('ui', 'badge', p, 'Red badge on a main-page entry: something to claim or open.')


AVATARS = [  # background top, bottom, shirt, hat
    ('#7cd0ff', '#3a8ff0', '#f04848', None),
    ('#ffc27a', '#f07a3a', '#2c3658', 'headband'),
    ('#a6ec84', '#45bf4c', '#ffd23a', 'cap'),
    ('#ffe680', '#f2b632', '#2fb5a8', 'cowboy'),
    ('#d6a8ff', '#8a4ae0', '#ff7ab8', 'crown'),
    ('#8ef0e0', '#2fb5a8', '#ff8a3d', 'beanie'),
    ('#ffb0c8', '#f0507a', '#3a3f58', 'headphones'),
]


def make_avatars():
    for i, (bg_top, bg_bot, shirt_c, hat) in enumerate(AVATARS):
        p = Pic(160, 160)
        cx, cy, r = 80, 80, 72
        p.circle(cx, cy, 78, fill=p.lin('#ffffff', '#cfd8e8'))
        p.circle(cx, cy, r, fill=p.lin(bg_top, bg_bot))
        p.ellipse(cx, 40, 46, 18, fill=WHITE, op=0.18)
        a1, a2 = math.radians(145), math.radians(35)
        lx, ly = cx + r * math.cos(a1), cy + r * math.sin(a1)
        rx_, ry_ = cx + r * math.cos(a2), cy + r * math.sin(a2)
        p.line(cx, 100, cx, 120, stroke=INK, sw=14)
        p.path('M %s %s Q 30 106 80 106 Q 130 106 %s %s A 72 72 0 0 1 %s %s Z' % (
            num(float(lx)), num(float(ly)), num(float(rx_)), num(float(ry_)), num(float(lx)), num(float(ly))),
            fill=p.lin(light(shirt_c, 0.15), dark(shirt_c, 0.15)), stroke=dark(shirt_c, 0.4), sw=2.5)
        p.path('M 70 107 L 80 120 L 90 107', fill='none', stroke=dark(shirt_c, 0.4), sw=2.5, join='round')
        if hat == 'headband':
            p.path('M 48 62 Q 34 64 26 76 M 48 64 Q 38 72 34 84', fill='none', stroke='#e0393e', sw=6, cap='round')
        p.circle(cx, 72, 34, fill=INK)
        p.path('M 58 52 A 26 26 0 0 1 74 42', fill='none', stroke=WHITE, sw=4, so=0.18, cap='round')
        for ex in (70, 93):
            p.ellipse(ex, 72, 7.5, 9.5, fill=WHITE)
            p.circle(ex + 2.5, 74, 4, fill=INK)
            p.circle(ex + 3.5, 72, 1.4, fill=WHITE)
        p.path('M 72 88 Q 83 97 95 87', fill='none', stroke=WHITE, sw=4, cap='round')
        if hat == 'headband':
            p.path('M 46 58 Q 80 48 114 58 L 114 65 Q 80 56 46 66 Z', fill='#e0393e', stroke='#8a1a1e', sw=1.5)
        elif hat == 'cap':
            p.path('M 46 60 Q 46 32 80 32 Q 112 32 114 58 Z', fill=p.lin('#5aa8ff', '#2a62c8'), stroke='#173a80', sw=2.5)
            p.path('M 100 56 Q 122 52 134 60 Q 120 64 100 62 Z', fill='#2a62c8', stroke='#173a80', sw=2.5, join='round')
            p.circle(80, 33, 3.5, fill='#173a80')
            p.path('M 60 52 Q 70 40 86 40', fill='none', stroke=WHITE, sw=3, so=0.4, cap='round')
        elif hat == 'cowboy':
            p.path('M 58 50 Q 56 24 68 22 Q 80 28 92 22 Q 104 24 102 50 Z', fill=p.lin('#c08040', '#8a5224'),
                   stroke='#4e2c10', sw=2.5)
            p.rect(58, 42, 44, 7, fill='#3a2614')
            p.path('M 30 52 Q 40 60 80 56 Q 120 60 130 50 Q 126 64 80 64 Q 34 64 30 52 Z', fill='#a0682f',
                   stroke='#4e2c10', sw=2.5, join='round')
        elif hat == 'crown':
            pts_ = [(54, 50), (52, 22), (66, 36), (80, 16), (94, 36), (108, 22), (106, 50)]
            p.path(rounded_poly_d(pts_, 2.5), fill=p.lin('#ffe680', GOLD, GOLD_D), stroke='#9a5608', sw=2.5, join='round')
            for x, c in ((66, '#3fe0ff'), (80, '#f04848'), (94, '#3fe0ff')):
                p.circle(x, 44, 3.6, fill=c, stroke=dark(c, 0.4), sw=1)
        elif hat == 'beanie':
            p.path('M 46 60 Q 44 28 80 28 Q 116 28 114 60 Z', fill=p.lin('#7ad14a', '#3a9a2a'), stroke='#1f5a14', sw=2.5)
            p.rect(44, 52, 72, 12, rx=6, fill='#2f8a24', stroke='#1f5a14', sw=2.5)
            for x in range(52, 112, 8):
                p.line(x, 54, x, 62, stroke='#1f5a14', sw=1.5)
            p.circle(80, 26, 9, fill='#fff3b0', stroke='#b8a040', sw=2)
        elif hat == 'headphones':
            p.path('M 48 70 Q 46 30 80 30 Q 114 30 112 70', fill='none', stroke='#2a2a34', sw=7)
            for x in (46, 114):
                p.rect(x - 9, 60, 18, 26, rx=8, fill=p.lin('#ff8ab0', '#e03a78'), stroke='#7a1840', sw=2.5)
        register('chests', 'avatar%d' % i, p, 'Round player portrait %d%s.' % (i, ', ' + hat if hat else ', bare head'))


def edge_glow(name, inner, outer, rim, desc):
    """A full-screen glow along the screen's edges, clear in the middle, with a bright rim line just
    inside the edge."""
    p = Pic(1280, 720)
    p.rect(0, 0, 1280, 720, fill=p.rad_ellipse(640, 360, 860, 520, (0, inner, 0), (0.62, inner, 0),
                                                 (0.86, inner, 0.5), (1, outer, 0.92)))
    for inset, width, opacity in ((14, 10, 0.35), (14, 4, 0.95)):
        p.rect(inset, inset, 1280 - 2 * inset, 720 - 2 * inset, rx=26, fill='none', stroke=rim, sw=width,
               so=opacity)
    register('fx', name, p, desc)


def make_fx():
    p = Pic(140, 44)
    p.ellipse(70, 22, 66, 19, fill=p.rad((0, '#ffd54a', 0), (0.55, '#ffd54a', 0.15), (0.8, '#ffd54a', 0.55),
                                         (1, '#ffb020', 0)))
    p.ellipse(70, 22, 52, 13, fill='none', stroke='#ffe27a', sw=4, so=0.95)
    register('fx', 'player_ring', p, 'Gold ring glowing at the feet of the player\'s own fighter; pivot at the centre.')

    edge_glow('zone_edge', '#3a5cff', '#141a8a', '#9fc0ff',
              'Full-screen glow of a closed area along the screen edges, with a rim line; clear in the middle.')
    edge_glow('hurt_edge', '#ff3030', '#8a0a10', '#ff9a8a',
              'Full-screen red glow along the screen edges, the flash of a hit; clear in the middle.')

    p = Pic(64, 64)
    d = 'M 32 6 Q 50 30 50 42 A 18 18 0 0 1 14 42 Q 14 30 32 6 Z'
    p.path(d, fill=p.lin('#e8283c', '#b0101e', '#7a0a14'), stroke='#5a0610', sw=2)
    p.ellipse(24, 40, 4, 7, fill=WHITE, op=0.5, tf='rotate(20 24 40)')
    register('fx', 'blood', p, 'Blood drop particle (tint for other liquids).')

    p = Pic(64, 64)
    p.circle(32, 32, 30, fill=p.rad((0, '#fff6c0', 0.95), (0.35, '#ffd24a', 0.6), (1, '#ff9a1a', 0)))
    p.poly(star_points(32, 32, 30, 5, n=4, rot=0), fill='#fffbe0')
    p.poly(star_points(32, 32, 16, 4, n=4, rot=45), fill='#fff3b0', op=0.8)
    register('fx', 'spark', p, 'Spark particle: bullet hits, sparkles, chest rewards.')

    p = Pic(64, 64)
    p.circle(32, 32, 31, fill=p.rad((0, '#ffffff', 0.9), (0.6, '#e6e6ea', 0.55), (1, '#d8d8de', 0)))
    for x, y, r in ((24, 26, 12), (40, 28, 11), (32, 40, 12)):
        p.circle(x, y, r, fill=p.rad((0, '#ffffff', 0.7), (1, '#ececf0', 0)))
    register('fx', 'smoke', p, 'Soft smoke puff particle (dust, gun smoke, door puff).')

    p = Pic(256, 128, pivot=(0, 0))
    colours = ['#f04848', '#ffc43d', '#4aa8ff', '#5bd45a', '#ff6ab4', '#a45cff', '#ff8a3d', '#3fe0d0']
    for i, c in enumerate(colours):
        ox, oy = (i % 4) * 64 + 32, (i // 4) * 64 + 32
        e = dark(c, 0.35)
        kind = i
        if kind == 0:
            p.rect(ox - 8, oy - 22, 16, 44, rx=3, fill=c, stroke=e, sw=2, tf='rotate(25 %d %d)' % (ox, oy))
        elif kind == 1:
            p.circle(ox, oy, 14, fill=c, stroke=e, sw=2)
        elif kind == 2:
            p.path(rounded_poly_d([(ox, oy - 18), (ox + 18, oy + 14), (ox - 18, oy + 14)], 3), fill=c, stroke=e, sw=2)
        elif kind == 3:
            p.path(star_d(ox, oy + 2, 20, 9), fill=c, stroke=e, sw=2, join='round')
        elif kind == 4:
            p.path('M %d %d q 8 -12 16 0 t 16 0 t 16 0' % (ox - 24, oy), fill='none', stroke=e, sw=9, cap='round')
            p.path('M %d %d q 8 -12 16 0 t 16 0 t 16 0' % (ox - 24, oy), fill='none', stroke=c, sw=5, cap='round')
        elif kind == 5:
            p.rect(ox - 14, oy - 14, 28, 28, rx=4, fill=c, stroke=e, sw=2, tf='rotate(15 %d %d)' % (ox, oy))
        elif kind == 6:
            p.path('M %d %d A 16 16 0 1 1 %d %d' % (ox - 14, oy + 8, ox + 14, oy + 8), fill='none', stroke=e, sw=10, cap='round')
            p.path('M %d %d A 16 16 0 1 1 %d %d' % (ox - 14, oy + 8, ox + 14, oy + 8), fill='none', stroke=c, sw=6, cap='round')
        else:
            p.path(rounded_poly_d([(ox, oy - 20), (ox + 12, oy), (ox, oy + 20), (ox - 12, oy)], 2), fill=c, stroke=e, sw=2)
    register('fx', 'confetti_sheet', p, 'Confetti sheet, 4x2 tiles of 64x64 (strip, dot, triangle, star, squiggle, square, curl, diamond); tile pivot at each tile centre.')


# ---------------------------------------------------------------------------------------------
# Scenery (world sprites, 100 px = 1 unit). Standing things have their pivot at the bottom centre;
# tiles and parallax layers at their left edge, on the line a fighter walks on.
# ---------------------------------------------------------------------------------------------
def ridge(width, base, waves, step=16):
    """Points of a horizontally periodic skyline: y = base + sum(a * sin(2 pi k x / width + phase))."""
    out = []
    for x in range(0, width + 1, step):
        y = base + sum(a * math.sin(2 * math.pi * k * x / width + ph) for a, k, ph in waves)
        out.append((x, y))
    return out


def smooth_d(points):
    """Smooth path through points (midpoint quadratic curves)."""
    d = 'M %s %s' % (num(float(points[0][0])), num(float(points[0][1])))
    for i in range(1, len(points) - 1):
        x0, y0 = points[i]
        x1, y1 = points[i + 1]
        d += ' Q %s %s %s %s' % (num(float(x0)), num(float(y0)), num(float((x0 + x1) / 2)), num(float((y0 + y1) / 2)))
    d += ' L %s %s' % (num(float(points[-1][0])), num(float(points[-1][1])))
    return d


def scallop_d(width, y, period, depth, up=False):
    """Closed-at-the-ends wavy edge made of arcs, periodic so a tile repeats seamlessly."""
    d = ''
    for x in range(0, width, period):
        d += ' Q %s %s %s %s' % (num(float(x + period / 2)), num(float(y + (-depth if up else depth))),
                                 num(float(x + period)), num(float(y)))
    return d


def blob_circles(p, circles, base, shade, lightc, hi=True):
    for x, y, r in circles:
        p.circle(x, y + 6, r, fill=shade)
    for x, y, r in circles:
        p.circle(x, y, r, fill=p.rad(light(base, 0.15), base, dark(base, 0.1), cx=0.4, cy=0.3, r=0.8))
    if hi:
        for x, y, r in circles:
            p.circle(x - r * 0.3, y - r * 0.35, r * 0.35, fill=lightc, op=0.35)


def hills(suffix, far, near, clump, what):
    """The two parallax hill strips behind an area, in one season's colours: `far` (back ridge top and
    bottom, front ridge top and bottom), `near` (top, bottom, rim line), `clump` (tree clumps and their
    light)."""
    W = 2560
    p = Pic(W, 360, pivot=(0, 1))
    ridge1 = ridge(W, 170, [(60, 2, 0.3), (28, 5, 1.1), (12, 11, 2.0)])
    p.path(smooth_d(ridge1) + ' L %d 360 L 0 360 Z' % W, fill=p.lin((0, far[0]), (1, far[1])))
    ridge2 = ridge(W, 235, [(40, 3, 2.2), (20, 7, 0.4), (8, 13, 1.0)])
    p.path(smooth_d(ridge2) + ' L %d 360 L 0 360 Z' % W, fill=p.lin((0, far[2]), (1, far[3])))
    p.path(smooth_d(ridge2), fill='none', stroke=WHITE, sw=4, so=0.3)
    register('scenery', 'hills_far' + suffix, p, 'Far parallax hills, hazy, %s; tiles left-right; pivot at the '
             'bottom-left corner.' % what)

    p = Pic(W, 300, pivot=(0, 1))
    waves = [(42, 3, 0.8), (18, 8, 2.5), (7, 17, 0.2)]
    top = ridge(W, 130, waves)
    for i, x in enumerate(range(160, W - 100, 310)):
        y = 130 + sum(a * math.sin(2 * math.pi * k * x / W + ph) for a, k, ph in waves)
        sc = 0.8 + 0.3 * ((i * 37) % 5) / 4
        p.circle(x, y - 10 * sc, 26 * sc, fill=clump[0])
        p.circle(x + 24 * sc, y - 2 * sc, 20 * sc, fill=clump[0])
        p.circle(x - 22 * sc, y, 18 * sc, fill=clump[0])
        p.circle(x - 6 * sc, y - 18 * sc, 12 * sc, fill=clump[1], op=0.7)
    p.path(smooth_d(top) + ' L %d 300 L 0 300 Z' % W, fill=p.lin((0, near[0]), (1, near[1])))
    p.path(smooth_d([(x, y + 6) for x, y in top]), fill='none', stroke=near[2], sw=6, so=0.6)
    register('scenery', 'hills_near' + suffix, p, 'Near parallax hills with tree clumps, %s; tiles left-right; '
             'pivot at the bottom-left corner.' % what)


def pine_tree(name, pine, edge, snowy, desc):
    """A pine of three tiers on its trunk; `snowy` caps every tier with snow and lays some along its foot."""
    p = Pic(190, 350, origin=(95, 350))
    p.ellipse(0, -5, 56, 8, fill=INK, op=0.2)
    p.rect(-10, -60, 20, 58, rx=3, fill=p.lin('#6e4424', '#9a6434', x1=0, y1=0, x2=1, y2=0), stroke='#4a2a14', sw=2)
    for base, hw, top in ((-52, 90, -170), (-130, 72, -245), (-205, 54, -335)):
        pts_ = [(-hw, base), (0, top), (hw, base)]
        if not snowy:
            p.path(rounded_poly_d([(x, y + 6) for x, y in pts_], 10), fill='#2c7444')
        p.path(rounded_poly_d(pts_, 10), fill=p.lin(dark(pine, 0.1), pine, light(pine, 0.2), x1=0, y1=0, x2=1, y2=0),
               stroke=edge, sw=2.5, join='round')
        if snowy:
            cap = [(-hw * 0.62, base - (base - top) * 0.38), (0, top), (hw * 0.62, base - (base - top) * 0.38)]
            p.path(rounded_poly_d(cap, 8), fill='#f6faff', stroke='#c8d8ea', sw=2, join='round')
            p.path('M %d %d Q %d %d %d %d' % (-hw + 10, base - 2, 0, base + 10, hw - 10, base - 2), fill='none',
                   stroke='#f6faff', sw=6, cap='round')
        else:
            p.path('M %d %d Q %d %d %d %d' % (-hw + 18, base - 4, 0, base + 8, hw - 18, base - 4), fill='none',
                   stroke=edge, sw=2, so=0.5)
    register('scenery', name, p, desc)


def stone_platform(name, top, depth, desc):
    """A stone block ledge whose top is covered (moss, snow) down to `depth` px."""
    p = Pic(256, 52, pivot=(0.5, 4 / 52))
    p.path('M 6 30 L 250 30 L 232 50 L 24 50 Z', fill='#6e7888', stroke='#4a5262', sw=2, join='round')
    p.rect(1, 4, 254, 30, rx=7, fill=p.lin('#c4ccd8', '#9aa4b4', '#7a8494'), stroke='#4a5262', sw=2.5)
    for x in (64, 128, 192):
        p.line(x, 6, x, 32, stroke='#5e6878', sw=2, cap='butt')
    p.line(6, 18, 250, 18, stroke='#5e6878', sw=1.5, so=0.5, cap='butt')
    for x in (32, 96, 160, 224):
        p.line(x, 18, x, 32, stroke='#5e6878', sw=1.5, so=0.5, cap='butt')
    p.path('M 6 6 Q 40 0 80 6 Q 120 1 160 6 Q 200 0 250 6 L 250 %d L 6 %d Z' % (depth, depth), fill=top)
    p.line(10, 12, 246, 12, stroke=WHITE, sw=2, so=0.35)
    register('scenery', name, p, desc)


def make_scenery():
    p = Pic(1280, 720)
    p.rect(0, 0, 1280, 720, fill=p.lin((0, '#3aa2ec'), (0.55, '#8cd2fa'), (1, '#e2f6ff')))
    p.circle(1040, 150, 260, fill=p.rad((0, '#fffbe6', 0.95), (0.18, '#fff3b8', 0.75), (0.45, '#fff0b0', 0.22),
                                        (1, '#fff0b0', 0)))
    p.circle(1040, 150, 44, fill='#fffbe8')
    register('scenery', 'sky', p, 'Sky backdrop with a soft sun, drawn behind everything (screen-sized).')

    hills('', far=('#a4dcc0', '#c8ecdc', '#8fd0ae', '#b4e4cc'), near=('#74c85e', '#4aa24a', '#a6e47a'),
          clump=('#3f9a4a', '#57b258'), what='summer')
    hills('_snow', far=('#c4d4e8', '#e4ecf6', '#aabcd6', '#d4e0ee'), near=('#ffffff', '#dce8f4', '#ffffff'),
          clump=('#2f6a5a', '#f4f8ff'), what='snow-covered')

    # round tree
    p = Pic(240, 330, origin=(120, 330))
    p.ellipse(0, -6, 70, 10, fill=INK, op=0.2)
    bark = '#8a5a32'
    p.path('M -14 -4 Q -10 -70 -8 -150 L 8 -150 Q 10 -70 14 -4 Z', fill=p.lin(dark(bark, 0.15), light(bark, 0.15), x1=0, y1=0, x2=1, y2=0),
           stroke=dark(bark, 0.4), sw=2.5)
    p.path('M -2 -100 Q 20 -118 36 -140', fill='none', stroke=bark, sw=8, cap='round')
    leaf = '#5ab94a'
    blob_circles(p, [(-58, -168, 52), (58, -172, 52), (0, -160, 56), (-36, -228, 54), (36, -236, 54), (0, -272, 46)],
                 leaf, '#3f8f3a', '#c8f09a')
    register('scenery', 'tree_a', p, 'Round leafy tree; pivot at the foot of the trunk.')

    pine_tree('tree_b', '#3f9a5a', '#24603a', False, 'Pine tree; pivot at the foot of the trunk.')
    pine_tree('tree_b_snow', '#2f6a5a', '#1f4a3e', True, 'Pine tree under snow; pivot at the foot of the trunk.')

    p = Pic(150, 84, origin=(75, 84))
    p.ellipse(0, -5, 64, 7, fill=INK, op=0.2)
    blob_circles(p, [(-42, -26, 26), (42, -26, 26), (-16, -40, 32), (20, -42, 30), (0, -24, 30)], '#4fb04a', '#3a8a3a', '#c8f09a')
    for x, y, c in ((-30, -40, '#ff6a8a'), (10, -56, WHITE), (40, -34, '#ffd23a'), (-6, -30, '#ff6a8a')):
        p.circle(x, y, 4, fill=c)
        p.circle(x, y, 1.5, fill='#ffb13a')
    register('scenery', 'bush', p, 'Bush with a few flowers; pivot at its bottom centre.')

    p = Pic(124, 76, origin=(62, 76))
    p.ellipse(0, -5, 58, 7, fill=INK, op=0.22)
    rock = [(-56, -6), (-46, -40), (-18, -62), (18, -66), (48, -44), (58, -6)]
    p.path(rounded_poly_d(rock, 12), fill=p.lin('#b8c0cc', '#8a94a4', '#6a7484'), stroke='#4a5262', sw=2.5, join='round')
    p.path(rounded_poly_d([(-40, -38), (-18, -58), (10, -60), (-6, -40)], 6), fill=WHITE, op=0.25)
    p.path('M 10 -60 L 4 -30 L 30 -12', fill='none', stroke='#5a6272', sw=2, so=0.6)
    p.path('M -20 -60 Q 0 -72 20 -64 Q 6 -58 -20 -60 Z', fill='#6ab84a', op=0.9)
    register('scenery', 'rock', p, 'Boulder with a little moss; pivot at its bottom centre.')

    p = Pic(256, 96, pivot=(0, 1))
    for y in (22, 52):
        p.rect(0, y, 256, 13, fill=p.lin('#d9a060', '#a86e38'))
        p.line(0, y + 1, 256, y + 1, stroke='#f2c890', sw=1.5, cap='butt')
        p.line(0, y + 13, 256, y + 13, stroke='#6e4420', sw=2, cap='butt')
    for x in (64, 192):
        p.path('M %d 96 L %d 12 L %d 2 L %d 12 L %d 96 Z' % (x - 9, x - 9, x, x + 9, x + 9),
               fill=p.lin('#a86e38', '#d9a060', '#a86e38', x1=0, y1=0, x2=1, y2=0), stroke='#6e4420', sw=2, join='round')
        for y in (28, 58):
            p.circle(x, y, 2, fill='#5a3a1a')
    register('scenery', 'fence', p, 'Wooden fence section; tiles left-right every 256 px; pivot at its bottom-left corner.')

    def ground(name, body_top, body_bot, top_c, top_d, speck, desc, snow=False):
        p = Pic(256, 128, pivot=(0, 16 / 128))
        p.rect(0, 16, 256, 112, fill=p.lin(body_top, body_bot))
        for x, y, rx, ry in ((30, 70, 9, 5), (96, 100, 12, 6), (150, 62, 7, 4), (210, 96, 10, 5), (250, 58, 6, 4),
                             (-6, 58, 6, 4), (70, 118, 8, 4), (180, 120, 9, 4), (120, 84, 5, 3)):
            p.ellipse(x, y, rx, ry, fill=speck, op=0.55)
            p.ellipse(x - rx * 0.3, y - ry * 0.4, rx * 0.4, ry * 0.3, fill=WHITE, op=0.25)
        depth = 16 if snow else 10
        band = 34 if snow else 30
        d = 'M 0 12 L 256 12 L 256 %d' % band
        for x in range(256, 0, -32):
            d += ' Q %d %d %d %d' % (x - 16, band + depth, x - 32, band)
        p.path(d + ' Z', fill=top_d)
        d = 'M 0 10 L 256 10 L 256 %d' % (band - 6)
        for x in range(256, 0, -32):
            d += ' Q %d %d %d %d' % (x - 16, band - 6 + depth, x - 32, band - 6)
        p.path(d + ' Z', fill=p.lin(light(top_c, 0.2), top_c))
        p.rect(0, 10, 256, 6, fill=light(top_c, 0.35))
        if not snow and name == 'ground_grass':
            for i, x in enumerate(range(8, 256, 32)):
                s = (1.0, 0.7, 1.2, 0.85, 1.1, 0.6, 1.0, 0.9)[i]
                x += (0, 9, -3, 6, 2, 11, -4, 5)[i]
                for dx, h in ((0, 10), (6, 14), (12, 9)):
                    p.poly([(x + dx - 3, 13), (x + dx + 1 + (dx - 6) * 0.2, 13 - h * s), (x + dx + 3, 13)],
                           fill=light(top_c, 0.1))
        if snow:
            for x in range(20, 256, 64):
                p.ellipse(x, 12, 18, 4, fill=WHITE)
        register('scenery', name, p, desc)

    ground('ground_grass', '#a86a3c', '#7a4a28', '#6cc84a', '#3f9a3a', '#5a361c',
           'Grass ground tile; the walking surface is the top of the grass band, 16 px down; tiles left-right.')
    ground('ground_sand', '#eccb82', '#cfa35c', '#f8e2a4', '#e2bd74', '#b88a48',
           'Sand ground tile (beach areas); walking surface 16 px down; tiles left-right.')
    ground('ground_snow', '#8ea4bc', '#5e7490', '#f4f9ff', '#c8dcf0', '#46586e',
           'Snow ground tile (northern areas); walking surface 16 px down; tiles left-right.', snow=True)

    p = Pic(256, 44, pivot=(0.5, 4 / 44))
    for x in (40, 216):
        p.path('M %d 20 L %d 42 L %d 42 L %d 20 Z' % (x - 12, x - 4, x + 4, x + 12), fill='#7a4a24', stroke='#4a2a10', sw=2)
    p.rect(1, 4, 254, 22, rx=6, fill=p.lin('#dca062', '#b07038', '#8a5428'), stroke='#5a3414', sw=2.5)
    for x in (64, 128, 192):
        p.line(x, 6, x, 24, stroke='#6e4420', sw=2, cap='butt')
    for x in (10, 54, 74, 118, 138, 182, 202, 246):
        p.circle(x, 15, 2, fill='#5a3414')
    p.line(8, 8, 248, 8, stroke='#f2c890', sw=2, so=0.7)
    register('scenery', 'platform_wood', p, 'Wooden plank platform; stand on its top edge, pivot at the top centre of the planks.')

    stone_platform('platform_stone', '#6cc84a', 9, 'Stone block platform with a mossy top; stand on its top edge, '
                   'pivot at the top centre.')
    stone_platform('platform_stone_snow', '#f6faff', 13, 'Stone block platform under snow; stand on its top edge, '
                   'pivot at the top centre.')


def door_shape(p, x, w, h, colour='#b0683a'):
    """A wooden door with its frame, bottom-left at (x, 0)."""
    edge = dark(colour, 0.5)
    p.rect(x - 8, -h - 8, w + 16, h + 8, rx=6, fill='#f4efe4', stroke='#8a8070', sw=2.5)
    p.rect(x, -h, w, h, rx=4, fill=p.lin(light(colour, 0.15), colour, dark(colour, 0.15), x1=0, y1=0, x2=1, y2=0),
           stroke=edge, sw=2.5)
    p.rect(x + w * 0.16, -h * 0.9, w * 0.68, h * 0.3, rx=4, fill=dark(colour, 0.12), stroke=edge, sw=2)
    p.rect(x + w * 0.16, -h * 0.52, w * 0.68, h * 0.42, rx=4, fill=dark(colour, 0.12), stroke=edge, sw=2)
    p.rect(x + w * 0.26, -h * 0.84, w * 0.48, h * 0.18, rx=3, fill=p.lin('#bfe8ff', '#6ab4e8'), stroke=edge, sw=1.5)
    p.circle(x + w * 0.82, -h * 0.5, 5, fill=GOLD, stroke=GOLD_D, sw=1.5)


def window_shape(p, x, y, w, h):
    p.rect(x - 6, y - 6, w + 12, h + 12, rx=5, fill='#f8f4ea', stroke='#8a8070', sw=2.5)
    p.rect(x, y, w, h, rx=3, fill=p.lin('#d4f0ff', '#8ccdf4', '#5aa8e0'))
    p.poly([(x + w * 0.15, y + h), (x + w * 0.55, y), (x + w * 0.75, y), (x + w * 0.35, y + h)], fill=WHITE, op=0.35)
    p.line(x + w / 2, y, x + w / 2, y + h, stroke='#f8f4ea', sw=6, cap='butt')
    p.line(x, y + h / 2, x + w, y + h / 2, stroke='#f8f4ea', sw=6, cap='butt')


# The room inside a house is built from pieces: a wall strip that repeats sideways (ceiling, wallpaper,
# wainscot, floor and the floor's depth), so a room fills a view of any width, the walls that end the
# room, and furniture hung on or stood against the wall. The strip reaches 9 units above the floor line
# and 5 below it, more than a view ever shows of a room.
ROOM_UP, ROOM_DOWN = 900, 500


def make_room():
    paper, paper_d = '#f4e4c2', '#ecd6aa'
    # 2 px wider than the 256 px it repeats at, drawn to its edges, so neighbouring strips overlap
    # instead of leaving a hairline between them.
    p = Pic(258, ROOM_UP + ROOM_DOWN, origin=(129, ROOM_UP))
    x0, w = -130, 260
    ceiling = -ROOM_UP + 200  # the ceiling's lower edge, 7 units above the floor
    p.rect(x0, ceiling, w, -ceiling, fill=p.lin(dark(paper, 0.1), light(paper, 0.1), paper, user=True,
                                                x1=0, y1=ceiling, x2=0, y2=-170))
    for x in range(-128 - 64, 128 + 64, 64):
        p.rect(x + 24, ceiling + 40, 16, -ceiling - 210, fill=paper_d, op=0.8)
    # ceiling: a dark beam with a moulding under it
    p.rect(x0, -ROOM_UP, w, 200, fill=p.lin('#4a2c14', '#7a4a24'))
    p.rect(x0, ceiling - 14, w, 14, fill='#8a5a32')
    p.rect(x0, ceiling, w, 18, fill='#b07a4a')
    p.rect(x0, ceiling + 18, w, 6, fill='#8a5a32')
    # wainscot
    p.rect(x0, -170, w, 170, fill=p.lin('#b87c48', '#9a6236'))
    for x in range(-128, 128, 128):
        p.rect(x + 14, -150, 100, 124, rx=6, fill='#a86c3c', stroke='#7a4a24', sw=3)
        p.line(x + 20, -146, x + 108, -146, stroke='#d8a26c', sw=2, cap='butt')
    p.rect(x0, -176, w, 12, fill='#d8a26c', stroke='#7a4a24', sw=2)
    p.rect(x0, -22, w, 22, fill='#6e4420')
    # floor boards, then the floor's depth fading into the dark under the room
    p.rect(x0, 0, w, 80, fill=p.lin('#c8864a', '#9a5e30', '#7a4622'))
    for row, y in enumerate((0, 26, 52)):
        p.line(x0, y, 130, y, stroke='#5e3618', sw=2.5, cap='butt')
        for x in range(-128 + (64 if row % 2 else 0), 128, 128):
            p.line(x, y, x, y + 26, stroke='#6e4220', sw=2, cap='butt')
    p.line(x0, 3, 130, 3, stroke='#e8b07a', sw=2, so=0.6, cap='butt')
    p.rect(x0, 80, w, ROOM_DOWN - 80, fill=p.lin('#5e3618', '#3a2010', '#24140a'))
    for x in range(-128 + 40, 128, 128):
        p.rect(x, 80, 48, ROOM_DOWN - 80, fill='#2a170b', op=0.3)
    register('scenery', 'room_wall', p, 'Strip of the wall inside a house (ceiling beam, wallpaper, wainscot, plank '
             'floor and the floor\'s depth); repeats every 256 px (2 px overlap); pivot on the floor line fighters '
             'walk on.')

    p = Pic(96, ROOM_UP + ROOM_DOWN, origin=(48, ROOM_UP))
    plaster = '#e8d8b8'
    p.rect(-48, -ROOM_UP, 96, ROOM_UP + ROOM_DOWN, fill=p.lin(dark(plaster, 0.25), plaster, dark(plaster, 0.1),
                                                              x1=0, y1=0, x2=1, y2=0))
    p.rect(-48, -ROOM_UP, 96, 200, fill='#4a2c14')
    p.rect(-48, -34, 96, 34, fill='#7a4a24')
    p.rect(-48, 0, 96, ROOM_DOWN, fill=p.lin('#6e4420', '#24140a'))
    for x in (-48, 48):
        p.line(x, -ROOM_UP, x, 0, stroke='#8a7250', sw=4, cap='butt')
    register('scenery', 'room_end', p, 'The wall that ends a room inside a house, from ceiling to below the floor; '
             'pivot on the floor line.')

    p = Pic(300, 330, origin=(150, 330))
    window_shape(p, -90, -300, 180, 170)
    p.path('M -120 -322 L 120 -322 L 110 -170 Q 90 -230 60 -310 L -60 -310 Q -90 -230 -110 -170 Z', fill='#d2553e',
           op=0.9)
    p.rect(-130, -330, 260, 12, rx=6, fill='#8a5a32')
    p.rect(-110, -122, 220, 14, rx=4, fill='#f8f4ea', stroke='#8a8070', sw=2)
    register('scenery', 'room_window', p, 'Curtained window on the wall of a room; pivot at the bottom centre of its sill.')

    for name, w, h, c in (('room_frame_a', 120, 90, '#7cc8f0'), ('room_frame_b', 90, 110, '#8ad07a')):
        p = Pic(w + 20, h + 20)
        p.rect(0, 0, w + 20, h + 20, rx=4, fill='#c8903a', stroke='#7a5420', sw=3)
        x, y = 10, 10
        p.rect(x, y, w, h, fill=p.lin(light(c, 0.3), c))
        p.path('M %d %d L %d %d L %d %d L %d %d Z' % (x, y + h, x + w * 0.35, y + h * 0.45, x + w * 0.6,
                                                      y + h * 0.7, x + w, y + h), fill=dark(c, 0.25))
        p.circle(x + w * 0.75, y + h * 0.28, 9, fill='#fff3b0')
        register('scenery', name, p, 'Framed landscape hung on the wall of a room; pivot at its centre.')

    p = Pic(120, 200, origin=(60, 0))
    p.line(0, 0, 0, 90, stroke='#3a2e22', sw=3)
    p.path('M -44 136 Q -40 92 0 88 Q 40 92 44 136 Z', fill=p.lin('#f0a040', '#c86a20'), stroke='#7a3a10', sw=2.5)
    p.ellipse(0, 140, 52, 40, fill=p.rad((0, '#fff2a0', 0.55), (1, '#fff2a0', 0)))
    p.ellipse(0, 138, 14, 9, fill='#fff6c8')
    register('scenery', 'room_lamp', p, 'Lamp hanging from the ceiling of a room on its cord; pivot at the top of the cord.')

    p = Pic(190, 250, origin=(95, 250))
    wood_c = '#8a5a32'
    p.rect(-90, -246, 180, 246, rx=4, fill=p.lin(light(wood_c, 0.1), wood_c, x1=0, y1=0, x2=1, y2=0),
           stroke='#4a2a14', sw=3)
    books = ['#d2553e', '#4aa8ff', '#5bd45a', '#ffc43d', '#9a6ad8', '#f08a4a', '#3fb0a0']
    for row, y in enumerate((-236, -160, -84)):
        p.rect(-80, y, 160, 66, fill='#4a2a14')
        x = -76
        k = row * 3
        while x < 70:
            bw = 12 + (k * 7) % 9
            bh = 48 + (k * 11) % 16
            p.rect(x, y + 66 - bh, bw, bh, rx=2, fill=books[k % len(books)], stroke='#2a1a0a', sw=1.2)
            x += bw + 2
            k += 1
        p.rect(-84, y + 66, 168, 8, fill='#6e4420')
    register('scenery', 'room_shelf', p, 'Bookshelf standing against the wall of a room; pivot at the bottom centre.')


def make_buildings():
    p = Pic(660, 540, origin=(330, 540))
    p.ellipse(0, -4, 300, 12, fill=INK, op=0.2)
    p.rect(150, -480, 44, 90, rx=3, fill='#b05a3a', stroke='#6a3020', sw=2.5)
    p.rect(144, -490, 56, 14, rx=3, fill='#8a4a30', stroke='#6a3020', sw=2.5)
    wall = '#f2dcaa'
    p.rect(-280, -340, 560, 340, fill=p.lin(wall, dark(wall, 0.08)), stroke='#a08a60', sw=2.5)
    for y in range(-320, -20, 24):
        p.line(-278, y, 278, y, stroke='#d8c08c', sw=2, cap='butt')
    p.rect(-290, -24, 580, 24, rx=3, fill='#9aa4b4', stroke='#5e6878', sw=2.5)
    for x in range(-260, 290, 60):
        p.line(x, -22, x, -2, stroke='#6e7888', sw=1.5, cap='butt')
    roof = '#d2553e'
    p.path('M -326 -326 L 0 -530 L 326 -326 Q 330 -312 316 -312 L -316 -312 Q -330 -312 -326 -326 Z',
           fill=p.lin(light(roof, 0.15), roof, dark(roof, 0.15)), stroke='#7a2a1a', sw=3, join='round')
    for i, y in enumerate((-360, -400, -440, -480)):
        hw = 326 * (530 + y) / 204
        p.line(-hw + 6, y, hw - 6, y, stroke='#a83a28', sw=2.5, cap='butt')
    p.circle(0, -410, 26, fill='#f8f4ea', stroke='#8a8070', sw=2.5)
    p.circle(0, -410, 19, fill=p.lin('#d4f0ff', '#6ab4e8'))
    p.line(0, -429, 0, -391, stroke='#f8f4ea', sw=4, cap='butt')
    door_shape(p, -58, 116, 226)
    p.rect(-74, -250, 148, 14, rx=4, fill='#8a4a30', stroke='#5a2a18', sw=2)
    p.circle(-96, -236, 10, fill='#fff2a0', stroke='#b8a040', sw=2)
    p.circle(-96, -236, 22, fill=p.rad((0, '#fff2a0', 0.6), (1, '#fff2a0', 0)))
    for x in (-236, 136):
        window_shape(p, x, -260, 100, 96)
        p.rect(x - 8, -156, 116, 16, rx=3, fill='#9a5a2e', stroke='#5a3414', sw=2)
        for fx, c in ((10, '#ff6a8a'), (34, '#ffd23a'), (58, '#ff6a8a'), (82, '#ffffff')):
            p.circle(x + fx + 4, -160, 7, fill='#4fb04a')
            p.circle(x + fx + 4, -164, 4.5, fill=c)
    p.path('M -34 0 L -40 6 L 40 6 L 34 0 Z', fill='#7a8494')
    p.extra['door'] = p.local(0, -113)
    register('scenery', 'house_outside', p, 'House seen from outside with its door in the middle (`door` = door centre, '
             'the place of the "Travel house trigger"); pivot at the bottom centre.')

    make_room()

    p = Pic(136, 240, origin=(68, 240))
    door_shape(p, -58, 116, 226)
    p.path('M -64 0 L -68 6 L 68 6 L 64 0 Z', fill='#7a8494')
    register('scenery', 'door', p, 'Door on its own (house doors, the way out of a room); pivot at the bottom centre.')

    p = Pic(130, 190, origin=(50, 190))
    p.ellipse(0, -4, 26, 5, fill=INK, op=0.22)
    p.rect(-7, -150, 14, 148, rx=3, fill=p.lin('#8a5a32', '#b07a48', x1=0, y1=0, x2=1, y2=0), stroke='#4a2a14', sw=2)
    board = [(-44, -180), (40, -180), (72, -150), (40, -120), (-44, -120)]
    p.path(rounded_poly_d([(x, y + 5) for x, y in board], 6), fill='#1f7a35')
    p.path(rounded_poly_d(board, 6), fill=p.lin('#7ce06a', '#3fb04a', '#2b8a3a'), stroke='#145a24', sw=3, join='round')
    p.path(rounded_poly_d([(-30, -158), (14, -158), (14, -168), (40, -150), (14, -132), (14, -142), (-30, -142)], 2),
           fill=WHITE)
    p.circle(-36, -150, 3, fill='#145a24')
    p.poly([(-16, -2), (-10, -16), (-4, -2)], fill='#4fb04a')
    p.poly([(4, -2), (11, -20), (16, -2)], fill='#4fb04a')
    register('scenery', 'exit_sign', p, 'Exit signpost with an arrow pointing right (flip for left) at the edge of an area; pivot at the foot of the post.')

    p = Pic(256, 128)
    parts = [(64, 80, 38), (116, 58, 50), (172, 70, 42), (208, 88, 30), (40, 94, 26)]
    for x, y, r in parts:
        p.circle(x, y + 8, r, fill='#cfe6f8')
    p.rect(30, 78, 200, 38, rx=19, fill='#cfe6f8')
    for x, y, r in parts:
        p.circle(x, y, r, fill=WHITE)
    p.rect(30, 72, 200, 36, rx=18, fill=WHITE)
    p.ellipse(104, 44, 24, 10, fill=WHITE)
    register('scenery', 'cloud', p, 'Puffy cloud drifting in the sky; pivot at the centre.')

    p = Pic(256, 96, pivot=(0, 12 / 96))
    d = 'M 0 12' + scallop_d(256, 12, 64, 8, up=True) + ' L 256 96 L 0 96 Z'
    p.path(d, fill=p.lin((0, '#6ad0f6', 0.92), (0.4, '#3a9ae0', 0.92), (1, '#1f5fb0', 0.95)))
    p.path('M 0 12' + scallop_d(256, 12, 64, 8, up=True), fill='none', stroke=WHITE, sw=3, so=0.8)
    for x, y, w in ((40, 36, 30), (150, 30, 40), (100, 58, 24), (210, 62, 28), (20, 80, 20), (170, 84, 22)):
        p.line(x, y, x + w, y, stroke=WHITE, sw=3, so=0.35)
    register('scenery', 'water', p, 'Water with a wavy top; the surface line is 12 px down; tiles left-right.')


# The game-over window's picture of the placing: a gold cup for the winner, a silver medal for the top
# ten, a lucky clover for everyone else ("Good luck next time").
def make_results():
    p = Pic(240, 240)
    for side in (-1, 1):  # laurel sprigs up both sides of the cup
        for k in range(6):
            a = math.radians(110 + 21 * k)
            x, y = 120 - side * 100 * math.cos(a), 128 + 100 * math.sin(a)
            turn = math.degrees(a) + 90 if side < 0 else 90 - math.degrees(a)
            p.ellipse(x, y, 16, 7, fill='#5bbd4a', stroke='#2b7a2a', sw=2,
                      tf='rotate(%s %s %s)' % (num(turn), num(x), num(y)))
    p.rect(78, 192, 84, 26, rx=6, fill=p.lin('#8a5a32', '#5e3618'), stroke='#3a2010', sw=3)
    p.rect(100, 160, 40, 34, rx=4, fill=p.lin(GOLD, GOLD_D), stroke='#8a4a08', sw=3)
    for side in (-1, 1):
        p.path('M %d 60 Q %d 60 %d 96 Q %d 128 %d 128' % (120 + side * 52, 120 + side * 92, 120 + side * 88,
                                                       120 + side * 80, 120 + side * 46),
               fill='none', stroke='#c8760e', sw=11, cap='round')
    p.path('M 66 46 L 174 46 Q 174 150 120 160 Q 66 150 66 46 Z', fill=p.lin('#ffe27a', GOLD, GOLD_D, x1=0, y1=0, x2=1, y2=0),
           stroke='#8a4a08', sw=4, join='round')
    p.rect(62, 38, 116, 14, rx=6, fill='#ffe9a0', stroke='#8a4a08', sw=3)
    p.poly(star_points(120, 94, 26, 11), fill='#fff6c8', stroke='#c8760e', sw=2.5, join='round')
    p.path('M 82 58 Q 82 110 100 134', fill='none', stroke=WHITE, sw=6, so=0.45, cap='round')
    register('chests', 'result_win', p, 'Gold cup with laurels: the game-over picture of the winner.')

    p = Pic(240, 240)
    p.poly([(78, 8), (112, 8), (132, 110), (100, 118)], fill='#2f6fd8', stroke='#1a3a7a', sw=3, join='round')
    p.poly([(162, 8), (128, 8), (108, 110), (140, 118)], fill='#e0393e', stroke='#7a1a1e', sw=3, join='round')
    p.circle(120, 150, 70, fill=p.lin('#f4f8ff', '#c9d2de', '#8a96a8'), stroke='#5a6678', sw=5)
    p.circle(120, 150, 54, fill='none', stroke='#eef2f8', sw=4)
    p.poly(star_points(120, 150, 36, 15), fill=p.lin('#ffffff', '#b8c2d0'), stroke='#5a6678', sw=3, join='round')
    p.path('M 80 118 Q 96 96 124 92', fill='none', stroke=WHITE, sw=6, so=0.6, cap='round')
    register('chests', 'result_top', p, 'Silver medal on its ribbon: the game-over picture of a place in the top ten.')

    p = Pic(240, 240)
    p.circle(120, 120, 104, fill=p.lin('#eaf7e4', '#c8e8bc'), stroke='#5a9a4a', sw=5)
    p.path('M 120 128 Q 126 176 150 206', fill='none', stroke='#2b7a2a', sw=9, cap='round')
    for ang in (0, 90, 180, 270):
        p.begin('rotate(%d 120 120)' % (ang + 45))
        p.path('M 120 120 C 92 100 84 62 106 56 C 114 54 120 62 120 70 C 120 62 126 54 134 56 C 156 62 148 100 120 120 Z',
               fill=p.lin('#7ad65a', '#3a9a3a'), stroke='#1f6a24', sw=3, join='round')
        p.end()
    p.circle(120, 120, 6, fill='#2b7a2a')
    register('chests', 'result_rest', p, 'Four-leaf clover on a round badge: the game-over picture for "good luck next time".')


# === END OF PICTURES ===


GROUPS = [
    ('rig', 'Stickman rig (world, 100 px = 1 unit)'),
    ('skins', 'Skin pieces (world)'),
    ('armor', 'Armour worn (world)'),
    ('weapons', 'Weapons and shots (world)'),
    ('pickups', 'Pick-ups (world)'),
    ('scenery', 'Scenery (world)'),
    ('ui', 'User interface (screen px on 1280x720)'),
    ('icons', 'Icons (screen px)'),
    ('chests', 'Chests and avatars (screen px)'),
    ('fx', 'Particles and screen effects'),
]


def build():
    for fn in BUILDERS:
        fn()


BUILDERS = [make_rig, make_skins, make_armor, make_weapons, make_pickups, make_ui, make_icons, make_chests,
            make_open_chests, make_cards,
            make_avatars, make_fx, make_scenery, make_buildings, make_results]


def write_all():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith('.svg'):
            os.remove(os.path.join(OUT, old))
    index = {}
    for name, (group, pic, desc) in PICTURES.items():
        with open(os.path.join(OUT, name + '.svg'), 'w', encoding='utf-8') as f:
            f.write(pic.svg())
        entry = {'file': name + '.svg', 'w': pic.w, 'h': pic.h, 'pivot': list(pic.pivot)}
        entry.update(pic.extra)
        index[name] = entry
    with open(os.path.join(OUT, 'art.json'), 'w', encoding='utf-8') as f:
        json.dump(index, f, indent=1, sort_keys=False)
        f.write('\n')
    write_readme(index)
    return index


def write_readme(index):
    lines = ['# Art', '',
             'Every picture here is written by `tools/art/make_art.py` (run it after changing it and commit',
             'both). `art.json` maps each picture name (file name without `.svg`) to its file, size in px and',
             'pivot; the pivot is the anchor point as a fraction of the size (0,0 = top left). Some entries carry',
             'extra points in the same fractions: `end` (the joint at the far end of a bone, where the next part',
             'goes), `shoulder` (torso), `grip` (hand), `muzzle` (guns: where shots and the flash start),',
             '`door` (house_outside: the middle of its door).',
             '',
             'World sprites are drawn at 100 px per world unit; a standing fighter is about 1.8 units tall.',
             'UI pictures are drawn at their size on a 1280x720 screen. Rig parts hang straight down from',
             'their pivot (rotation 0 = standing), the fighter faces right. Skin, armour and rig pieces of the',
             'same part share one pivot, so a skin piece is drawn at its part\'s position and rotation, on top.',
             'Draw order from back to front: back arm, back leg, torso, front leg, head, front arm;',
             'within a part: rig part, skin piece, armour.',
             '',
             'A held weapon puts its pivot on the hand\'s `grip` and turns with the forearm: weapon angle =',
             'forearm angle + 90 degrees (a forearm pointing right holds the gun level). Mirror the whole',
             'fighter to face left. Shots leave from the gun\'s `muzzle`; `muzzle_flash` and `shell_blast`',
             'put their pivot there.',
             '',
             'White or near-white pictures (`white`, `bar_fill`, glyph icons such as `icon_arrow`) are meant',
             'to be tinted by the image colour. The SVGs keep to what SDL2_image\'s reader draws (shapes,',
             'paths, gradients, fills, strokes, opacity); `tests/platform/render/ArtLoadTest.cpp` decodes every',
             'entry and checks its size, that it shows something, and that no unsupported feature slipped in.',
             '']
    for gid, title in GROUPS:
        names = [n for n, (g, _, _) in PICTURES.items() if g == gid]
        if not names:
            continue
        lines += ['## ' + title, '', '| file | size (px) | pivot | what for |', '|---|---|---|---|']
        for n in names:
            e = index[n]
            desc = PICTURES[n][2]
            lines.append('| %s | %dx%d | %s, %s | %s |' % (e['file'], e['w'], e['h'], num(float(e['pivot'][0])),
                                                           num(float(e['pivot'][1])), desc))
        lines.append('')
    with open(os.path.join(OUT, 'README.md'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))


def main():
    build()
    index = write_all()
    print('wrote %d pictures to %s' % (len(index), OUT))
    return 0


if __name__ == '__main__':
    sys.exit(main())
