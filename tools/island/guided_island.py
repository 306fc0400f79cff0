"""The guided first match's island: four small areas on the navigator's grid places B1, C1, B2 and C2.

The player lands in B1 beside a house. The house holds a bat and, once the bat is in hand, a med kit;
its back door (a passage that opens only with a weapon in hand and a kit) leads to B2, where a bot with
a pistol waits. A barricade stands before B2's east end until the script opens it; beyond lies C2, the
shotgun bot's area. C1 is never visited: it rounds the map off and is closed by the guided zone
together with B2. Rock walls keep the player off every other edge exit, so the only ways on are the
ones the script opens.

Every area keeps two edge exits (the camera and the navigator measure an area between them) and every
exit has an exit back, so the edges wrap around the little island: going west out of B1 would come out
east of C2, and so on. No area has two exits to the same place.
"""

AREAS = ["B1", "C1", "B2", "C2"]
START = "B1"
PLAYER_X = -13.0

HALF_LENGTH = {"B1": 20, "C1": 16, "B2": 22, "C2": 24}
WEST = {"B1": "C2", "C1": "B1", "B2": "C1", "C2": "B2"}
EAST = {"B1": "C1", "C1": "B2", "B2": "C2", "C2": "B1"}
# Passages (the travel button), with where along the area each stands.
PASSAGES = {"B1": [("B2", 6.0)], "B2": [("B1", 12.0)], "C1": [("C2", 4.0)], "C2": [("C1", -6.0)]}
# The one house: its area, its door, and the area its back door leads to.
HOUSE = ("B1", -6.0, "B2")
# Where the player comes out of the house's back door, in that area.
HOUSE_EXIT_X = -14.0
# Edge exits the player may walk through; walls stand before all the others.
OPEN_EDGES = {("B2", "east")}
WALL_INSET = 3.0  # walls stand this far inside the area's ends


def exits(area):
    """Every area an exit of this one leads to; the house's back door counts for the house's area."""
    out = {WEST[area], EAST[area], *(to for to, _ in PASSAGES[area])}
    if area == HOUSE[0]:
        out.add(HOUSE[2])
    return sorted(out)
