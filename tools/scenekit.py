"""Builders shared by the content generators: user-interface objects and images in the scene format."""


def ui(name, rt, comps=(), children=(), active=True):
    """A UI object: its RectTransform first, then its other components."""
    o = {"name": name, "components": [rt] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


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
