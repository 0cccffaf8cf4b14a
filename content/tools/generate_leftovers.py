#!/usr/bin/env python3
"""Writes the content of the scenes that show the components the game's flow does not use
(the Roads, AtlasMap and Movers scenes): the building templates that line a road
(resources/Shop/), the level-map atlas picture and its texture file (resources/Maps/), and
the materials of those scenes (resources/Houses/, Roads/, Maps/, Movers/).

Run it from anywhere:  python3 content/tools/generate_leftovers.py
It needs only Python 3: the atlas PNG is written with zlib and struct.
"""
import os
import struct
import zlib

import scenefile
from scenefile import Writer, compact, take_args

OUT = Writer(__file__)


def material(path, colour):
    OUT.document(path, "Material", {"shader": "Lit/Flat", "color": colour})


# --- materials -----------------------------------------------------------------------------

MATERIALS = {
    "Roads/Asphalt": "#4A4F57", "Roads/Dash": "#F4F1E6", "Roads/Lawn": "#8CCB6A",
    "Houses/Walls/Cream": "#F3E3C3", "Houses/Walls/Brick": "#C7674B", "Houses/Walls/Mint": "#A9D8C4",
    "Houses/Walls/Sky": "#A8C8EA", "Houses/Roofs/Red": "#B5443A", "Houses/Roofs/Slate": "#56606E",
    "Houses/Roofs/Green": "#3E7F5C", "Houses/Trim": "#FFFFFF", "Houses/Door": "#6D4C41",
    "Houses/Window": "#5AA9D6",
    "Maps/Plate": "#E9E2D0",
    "Movers/Floor": "#D7DEE6", "Movers/Glass": "#7FD3F5", "Movers/Buster": "#FF7043",
    "Movers/Collector": "#7E57C2", "Movers/Rail": "#9AA3AD",
}


# --- buildings -----------------------------------------------------------------------------
# Each building faces +x, the road of the left row; the spawner turns the right row round.
# Its size is the root's box collider: width along x, height, depth along z.

BUILDINGS = [
    # name, width, height, depth, walls, roof
    ("Cottage", 14, 9, 16, "Cream", "Red"),
    ("Townhouse", 12, 16, 14, "Brick", "Slate"),
    ("Store", 18, 8, 24, "Mint", "Green"),
    ("Villa", 16, 11, 20, "Sky", "Red"),
]


def r(v):
    return [round(x, 3) for x in v]


def box(name, material_path, pos, scale, rot=None):
    o = {"prefab": "Shapes/Box", "name": name, "transform": {"position": r(pos), "scale": r(scale)}}
    if rot:
        o["transform"]["rotation"] = rot
    o["components"] = [{"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": material_path}]}}]
    return o


def building(name, w, h, d, walls, roof):
    wall_h = h * 0.65
    roof_h = h - wall_h
    children = [
        box("Walls", "Houses/Walls/" + walls, [0, wall_h / 2, 0], [w, wall_h, d]),
        # A gable: a box turned 45 degrees about z, its ridge along z, sunk into the walls.
        box("Roof", "Houses/Roofs/" + roof, [0, wall_h, 0], [w * 0.72, w * 0.72 * roof_h / (w * 0.5), d + 0.6],
            rot=[0, 0, 45]),
        box("Door", "Houses/Door", [w / 2 + 0.05, 1.6, 0], [0.2, 3.2, 2.2]),
    ]
    for k, z in enumerate((-d * 0.3, d * 0.3)):
        children.append(box("Window %d" % (k + 1), "Houses/Window", [w / 2 + 0.05, wall_h * 0.6, z], [0.2, 2.2, 2.6]))
    root = {"name": name,
            "components": [{"type": "BoxCollider", "fields": {"size": [w, h, d], "center": [0, h / 2, 0]}}],
            "children": children}
    lines = ",\n".join("  " + compact(c) for c in children)
    head = compact({k: v for k, v in root.items() if k != "children"})[:-1]
    return '{"type": "Prefab", "root":\n ' + head + ', "children": [\n' + lines + "\n ]}\n}\n"


# --- the atlas -----------------------------------------------------------------------------
# Level maps framed in magenta, one character a pixel: "." is empty (white), the letters are
# the tile colours. Two rows of two frames, one pixel apart; the frames touch all four edges of
# the picture (the first row stands on its top edge, the last one on its bottom edge).

BORDER = (255, 0, 255, 255)
BACKGROUND = (200, 200, 200, 255)
COLOURS = {
    ".": (255, 255, 255, 255), "G": (88, 178, 84, 255), "S": (240, 214, 140, 255),
    "W": (70, 140, 220, 255), "R": (200, 80, 70, 255), "B": (120, 90, 60, 255),
}

MAPS = [
    [  # an island with a beach and a pond
        "..........",
        "...GGGG...",
        "..GGGGGGS.",
        ".GGGWWGGS.",
        ".GGGWWGGS.",
        "..GGGGGS..",
        "...SS.....",
        "..........",
    ],
    [  # a ring round a hole, and pixels touching only at their corners
        "..........",
        ".RRRRR....",
        ".R...R..R.",
        ".R...R.R..",
        ".R...R..R.",
        ".RRRRR.R..",
        "..........",
        "B.B.B.B.B.",
    ],
    [  # a maze of walls
        "BBBBBBBBBB",
        "B......B.B",
        "B.BBBB.B.B",
        "B.B....B.B",
        "B.B.BBBB.B",
        "B.B......B",
        "B.BBBBBB.B",
        "B........B",
    ],
    [  # a single tile, an L and a plus
        "..........",
        ".W..SS....",
        "....S..G..",
        "....S.GGG.",
        "...SS..G..",
        "..........",
        ".WWWWWWWW.",
        "..........",
    ],
]


def framed(rows):
    w, h = len(rows[0]) + 2, len(rows) + 2
    px = [[BORDER] * w for _ in range(h)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            px[y + 1][x + 1] = COLOURS[ch]
    return px


def atlas_pixels():
    frames = [framed(m) for m in MAPS]
    fw, fh = len(frames[0][0]), len(frames[0])
    width, height = 2 * fw + 1, 2 * fh + 1
    px = [[BACKGROUND] * width for _ in range(height)]
    for i, f in enumerate(frames):
        ox, oy = (i % 2) * (fw + 1), (i // 2) * (fh + 1)
        for y in range(fh):
            for x in range(fw):
                px[oy + y][ox + x] = f[y][x]
    return px


def png(pixels):
    """An 8-bit RGBA PNG, rows top down."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    take_args(__doc__)
    for path, colour in MATERIALS.items():
        material(path, colour)
    for b in BUILDINGS:
        OUT.text("Shop/" + b[0], building(*b), "a building for the road-side spawner: its box collider is its size")
    os.makedirs(os.path.join(scenefile.ROOT, "Maps"), exist_ok=True)
    with open(os.path.join(scenefile.ROOT, "Maps", "Atlas.png"), "wb") as f:
        f.write(png(atlas_pixels()))
    OUT.document("Maps/Atlas", "Texture", {"image": "Atlas.png", "filterMode": "Point"},
                 "the level-map atlas: frames of magenta around maps of tiles (white: empty)")


if __name__ == "__main__":
    main()
