"""The island's layout: sixteen outdoor areas on a 4 x 4 grid, their exits and their houses.

Columns A..D run west to east, rows 1..4 north to south (A1 is the north-west corner). Every area is a
side-view strip from its left edge exit to its right edge exit. Neighbours east and west are reached
over the edge exits, neighbours north and south through passages (signposts with the travel button).
Where the island ends on the west or east side, the edge exit follows the coast to the area north or
south of it instead, so every area keeps two ends and every exit has an exit back in the area it
leads to. The connections are exactly the grid's neighbours, which is what the navigator routes on.
"""

COLUMNS = "ABCD"
ROWS = "1234"
AREAS = [c + r for r in ROWS for c in COLUMNS]  # A1, B1, C1, D1, A2, ...

# The coast pairs of the west and east sides: (area, the area its outer edge exit leads to).
COAST = {"A1": "A2", "A2": "A1", "A3": "A4", "A4": "A3",
         "D1": "D2", "D2": "D1", "D3": "D4", "D4": "D3"}

# Areas with a house, and where along the area its door stands (x of the door).
HOUSES = [("B1", -4.0), ("D1", 6.0), ("A2", 5.0), ("C2", -6.0), ("B3", 3.0),
          ("D3", -5.0), ("A4", -3.0), ("C4", 7.0), ("B2", 8.0), ("C1", 2.0)]

# Half the length of each area (the edge exits stand at -L and +L).
HALF_LENGTH = {"A1": 24, "B1": 26, "C1": 23, "D1": 25, "A2": 27, "B2": 24, "C2": 26, "D2": 23,
               "A3": 25, "B3": 27, "C3": 24, "D3": 26, "A4": 23, "B4": 25, "C4": 28, "D4": 24}


def grid_neighbours(area):
    """North, south, west and east neighbours that exist, in that order."""
    c, r = COLUMNS.index(area[0]), ROWS.index(area[1])
    out = []
    for dc, dr in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        nc, nr = c + dc, r + dr
        if 0 <= nc < 4 and 0 <= nr < 4:
            out.append(COLUMNS[nc] + ROWS[nr])
    return out


def west_of(area):
    c = COLUMNS.index(area[0])
    return COLUMNS[c - 1] + area[1] if c > 0 else COAST[area]


def east_of(area):
    c = COLUMNS.index(area[0])
    return COLUMNS[c + 1] + area[1] if c < 3 else COAST[area]


def passages(area):
    """Areas reached through passages: north and south neighbours not already reached over an edge."""
    edges = {west_of(area), east_of(area)}
    return [n for n in grid_neighbours(area) if n not in edges]


def exits(area):
    """Every area an exit of this one leads to."""
    return sorted({west_of(area), east_of(area), *passages(area)})
