"""The menu's particle effects, drawn inside the UI by Qel_UIParticleSystem: the coin burst of a reward
and the slow glow behind reward and Play buttons. Sizes and speeds are canvas pixels; gravity is in
units of 9.81 pixels/s², so a modifier of 150 pulls at about 1500 px/s²."""
from ui.builder import DEFAULT as F


def _effect(ui, parent, name, rt, picture, system, active=True):
    graphic = {"type": "Qel_UIParticleSystem", "particleTexture": picture}
    return ui.add(parent, name, rt, [graphic, dict({"type": "ParticleSystem"}, **system)], active)


def coin_burst(ui, parent, name="CoinBurst", count=36):
    """A burst of spinning coins thrown up and falling, played by code (not on awake)."""
    return _effect(ui, parent, name, F.rect((0.5, 0.5), size=(10, 10)), "icon_coin", {
        "duration": 1, "loop": False, "playOnAwake": False, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": count}, {"time": 0.12, "count": count // 3}],
        "startLifetime": [1.1, 1.6], "startSpeed": [420, 820], "startSize": [30, 52],
        "startRotation": [0, 360], "rotationSpeed": [-360, 360], "gravityModifier": 150,
        "shape": "cone", "shapeDirection": 90, "shapeAngle": 65, "shapeRadius": 60,
        "maxParticles": 96, "simulationSpace": "local",
        "sizeOverLifetime": [[0, 0.4], [0.12, 1.1], [0.25, 1], [1, 0.8]],
        "colorOverLifetime": [[0, "#ffffffff"], [0.75, "#ffffffff"], [1, "#ffffff00"]],
    })


def glow(ui, parent, name="Glow", size=(300, 120), color="#ffd54a", rate=10, spark_size=(26, 46), pos=(0, 0)):
    """Soft sparks that rise and fade over a `size` area centred on `pos`, looping from the start."""
    r = (size[0] + size[1]) / 4
    return _effect(ui, parent, name, F.rect((0.5, 0.5), pos=pos, size=(10, 10)), "spark", {
        "duration": 2, "loop": True, "playOnAwake": True, "rateOverTime": rate,
        "startLifetime": [1.2, 2.0], "startSpeed": [10, 40], "startSize": list(spark_size),
        "startRotation": [0, 360], "rotationSpeed": [-60, 60], "startColor": color + "ff",
        "shape": "circle", "shapeRadius": r, "maxParticles": 64, "simulationSpace": "local",
        "sizeOverLifetime": [[0, 0.2], [0.3, 1], [1, 0.5]],
        "colorOverLifetime": [[0, "#ffffff00"], [0.25, "#ffffffd0"], [1, "#ffffff00"]],
    })
