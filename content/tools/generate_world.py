#!/usr/bin/env python3
"""Writes the island content that is easier to lay out in code than by hand: the unit shapes,
materials, items, props, ores, trees, islands, ships and levels under content/resources/.

Run it from anywhere:  python3 content/tools/generate_world.py
Every object is one short entry: a unit shape prefab (Shapes/...) placed, scaled and coloured.
Change the tables below and run it again; the files it writes say so in their first line.
"""
import math

from scenefile import Writer, compact, obj, r, take_args

OUT = Writer(__file__)
PIECE, GROUND, DESTRUCTIBLE, ITEM = 8, 10, 11, 12


def write(path, doc_type, root_or_fields, comment=None):
    if doc_type == "Prefab":
        OUT.prefab(path, root_or_fields, comment)
    else:
        OUT.document(path, doc_type, root_or_fields, comment)


# --- building blocks -----------------------------------------------------------------------

def mat(name):
    return {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Materials/" + name}]}}


def shape(kind, name, material, pos=None, scale=None, rot=None, extra=None, **kw):
    comps = [mat(material)] + (extra or [])
    return obj(name, pos, rot, scale, prefab="Shapes/" + kind, comps=comps, **kw)


def piece(kind, name, material, pos, scale, rot=None):
    """A pre-cut piece: a shape with a mesh collider made from its own drawn mesh. Off and on the
    piece layer until its object breaks; a hull from the start, so switching the pieces on
    builds no triangle trees that the release would throw away."""
    return shape(kind, name, material, pos, scale, rot, layer=PIECE, active=False,
                 extra=[{"type": "MeshCollider", "fields": {"convex": True}}])


def part(kind, name, material, pos, scale, rot=None):
    """A ship part: drawn only; the ship's root collider carries it."""
    return shape(kind, name, material, pos, scale, rot)


def box_collider(size, center=None, trigger=False):
    f = {"size": r(size)}
    if center:
        f["center"] = r(center)
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


# --- shapes and materials ------------------------------------------------------------------

SHAPES = {
    # unit size: 1 across and 1 high, centred on the origin
    "Box": {"type": "Box"},
    "Cylinder": {"type": "Cylinder", "cylinderVertices": 12},
    "Hexagon": {"type": "Cylinder", "cylinderVertices": 6},
    "Disc": {"type": "Cylinder", "cylinderVertices": 24},
    "Cone": {"type": "Cone", "coneVertices": 8},
    "Ball": {"type": "IcoSphere", "icoSphereSubdivisions": 1},
    "Rock": {"type": "IcoSphere", "icoSphereSubdivisions": 0},
    "Dome": {"type": "UvSphere", "uvSphereSegments": 10, "uvSphereRings": 6},
}

MATERIALS = {
    "Bark": "#8A5A34", "PineLeafMat": "#2E9E57", "OakLeafMat": "#79C843", "Stone": "#9AA3AD",
    "StoneDark": "#6F7882", "Ore": "#8E8FA0", "OreVein": "#C9D6E3", "GoldVein": "#FFC93C",
    "Ingot": "#B8C4CF", "Log": "#B07A45", "LogEnd": "#E8C48E", "Flower": "#FF6F91",
    "FlowerCenter": "#FFE066", "Bush": "#4CAF50", "Mushroom": "#E85D4A", "Stem": "#F5EBDD",
    "Hull": "#A8683A", "HullDark": "#7D4A28", "Deck": "#D9A066", "Trim": "#F2F2F2",
    "Rope": "#E0C68C", "Cradle": "#6D4C41", "Roller": "#8D6E63", "Stand": "#5C6BC0",
    "Awning": "#FF7043", "Barrel": "#A1887F", "AxeCrystal": "#3FD0E8",
}
TREE_MATERIALS = {"AutumnLeafMat": "#F08A24", "BlossomLeafMat": "#F48FB1", "FrostLeafMat": "#B3E5FC"}


def write_shapes_and_materials():
    for name, fields in SHAPES.items():
        f = dict(fields, isVertexNormal=False, rebuildEveryFrame=False)
        write("Shapes/" + name, "Prefab",
              obj(name, comps=[mat("Wood"), {"type": "PrimitiveShape", "fields": f}]),
              "a unit shape: place it, scale it and give it a material")
    for name, col in MATERIALS.items():
        write("Materials/" + name, "Material", {"shader": "Lit/Flat", "color": col})
    for name, col in TREE_MATERIALS.items():
        write("Trees/TreeMaterials/" + name, "Material", {"shader": "Lit/Flat", "color": col})


# --- items ---------------------------------------------------------------------------------

def item(name, visual, size):
    # Continuous: a log or a nugget lands at up to 9 units a second, about its own thickness a
    # step, and would otherwise sink through the island's ground now and then.
    return obj(name, layer=ITEM,
               comps=[{"type": "Rigidbody", "fields": {"mass": 1, "angularDrag": 0.5, "interpolation": "Interpolate",
                                                       "collisionDetectionMode": "Continuous"}},
                      box_collider(size), {"type": "Item", "fields": {"type": name}}],
               children=visual)


def write_items():
    write("Items/Wood", "Prefab", item("Wood", [
        shape("Cylinder", "Log", "Log", scale=(0.34, 0.7, 0.34), rot=(0, 0, 90)),
        shape("Cylinder", "EndA", "LogEnd", pos=(0.36, 0, 0), scale=(0.28, 0.02, 0.28), rot=(0, 0, 90)),
        shape("Cylinder", "EndB", "LogEnd", pos=(-0.36, 0, 0), scale=(0.28, 0.02, 0.28), rot=(0, 0, 90)),
    ], (0.74, 0.34, 0.34)), "a log: what trees drop and most ships are built of")
    write("Items/Rock", "Prefab", item("Rock", [
        shape("Rock", "Stone", "Stone", scale=(0.42, 0.34, 0.4)),
    ], (0.4, 0.32, 0.38)), "a grey stone")
    write("Items/Metal", "Prefab", item("Metal", [
        shape("Box", "Ingot", "Ingot", scale=(0.5, 0.16, 0.26)),
        shape("Box", "Top", "Ingot", pos=(0, 0.1, 0), scale=(0.4, 0.05, 0.18)),
    ], (0.5, 0.26, 0.26)), "a metal ingot")
    write("Items/Gold", "Prefab", item("Gold", [
        shape("Rock", "Nugget", "GoldVein", scale=(0.34, 0.26, 0.3)),
        shape("Rock", "Lump", "GoldVein", pos=(0.12, 0.06, 0.05), scale=(0.18, 0.16, 0.16)),
    ], (0.36, 0.26, 0.3)), "a gold nugget: the only item the sell zone takes")
    # The loose template the trees' falling branches turn into.
    OUT.text("Wood", compact({"type": "Prefab", "root": {"prefab": "Items/Wood"}}) + "\n")


# --- props: their models stand along +z, so the populator's ground alignment points them up --

def prop(name, parts, size=1.8):
    return obj(name, children=[obj("Model", rot=(90, 0, 0), scale=(size, size, size), children=parts)])


def write_props():
    write("Props/Bush", "Prefab", prop("Bush", [
        shape("Ball", "A", "Bush", pos=(0, 0.3, 0), scale=(0.8, 0.6, 0.8)),
        shape("Ball", "B", "Bush", pos=(0.35, 0.22, 0.15), scale=(0.5, 0.42, 0.5)),
        shape("Ball", "C", "OakLeafMat", pos=(-0.3, 0.2, -0.1), scale=(0.45, 0.38, 0.45)),
    ], size=1.1))
    write("Props/Flowers", "Prefab", prop("Flowers", [
        shape("Cylinder", "Stem1", "PineLeafMat", pos=(0, 0.15, 0), scale=(0.04, 0.3, 0.04)),
        shape("Dome", "Bloom1", "Flower", pos=(0, 0.32, 0), scale=(0.18, 0.08, 0.18)),
        shape("Dome", "Heart1", "FlowerCenter", pos=(0, 0.36, 0), scale=(0.07, 0.04, 0.07)),
        shape("Cylinder", "Stem2", "PineLeafMat", pos=(0.22, 0.1, 0.1), scale=(0.04, 0.2, 0.04)),
        shape("Dome", "Bloom2", "FlowerCenter", pos=(0.22, 0.22, 0.1), scale=(0.16, 0.07, 0.16)),
    ]))
    write("Props/Pebbles", "Prefab", prop("Pebbles", [
        shape("Rock", "A", "Stone", pos=(0, 0.06, 0), scale=(0.3, 0.14, 0.24)),
        shape("Rock", "B", "StoneDark", pos=(0.28, 0.04, 0.1), scale=(0.18, 0.1, 0.16)),
        shape("Rock", "C", "Stone", pos=(-0.2, 0.04, 0.2), scale=(0.14, 0.08, 0.12)),
    ]))
    write("Props/GrassTuft", "Prefab", prop("GrassTuft", [
        shape("Cone", "A", "PineLeafMat", pos=(0, 0.18, 0), scale=(0.1, 0.36, 0.1)),
        shape("Cone", "B", "OakLeafMat", pos=(0.1, 0.13, 0.05), scale=(0.08, 0.26, 0.08), rot=(0, 0, -18)),
        shape("Cone", "C", "OakLeafMat", pos=(-0.1, 0.14, -0.03), scale=(0.08, 0.28, 0.08), rot=(0, 0, 20)),
    ]))
    write("Props/Mushrooms", "Prefab", prop("Mushrooms", [
        shape("Cylinder", "Stem1", "Stem", pos=(0, 0.1, 0), scale=(0.08, 0.2, 0.08)),
        shape("Dome", "Cap1", "Mushroom", pos=(0, 0.2, 0), scale=(0.26, 0.14, 0.26)),
        shape("Cylinder", "Stem2", "Stem", pos=(0.18, 0.06, 0.08), scale=(0.06, 0.12, 0.06)),
        shape("Dome", "Cap2", "Mushroom", pos=(0.18, 0.12, 0.08), scale=(0.16, 0.09, 0.16)),
    ]))


# --- ores and trees: an intact model to hit, and the pre-cut pieces it breaks into -----------

ORES = {
    # name: (rock material, vein material, dropped item, hit points, drops). Each hit releases
    # the share of pieces the lost hit points call for on top of those already gone, so the
    # ten pieces are all off after five hits of the first axe (damage 10): 120 points in 12
    # bands drop one item per hit until then.
    "Stone": ("Stone", "StoneDark", "Items/Rock", 120, 12),
    "MetalOre": ("Ore", "OreVein", "Items/Metal", 120, 12),
    "GoldOre": ("Stone", "GoldVein", "Items/Gold", 120, 12),
}

# Trees lose 25 hit points on the levels played in order (their level index is -1 until the
# first random pick) and gain 25 per level index after: 145 gives 120 on level 1, where the
# first axe (damage 10) has a pine's six pieces off in five hits and an oak's seven in six,
# one log per hit (12 bands of 10).
TREE_HP, TREE_DROPS = 145, 12


def destructible(kind, root, drop, hp, drops, damping=1):
    """The component that makes root breakable: its two parts, hit points and what it drops."""
    return {"type": kind, "fields": {
        "DestructilbePart": {"ref": root + "/DestructilbePart", "component": "Transform"},
        "WholePart": {"ref": root + "/WholePart", "component": "Transform"},
        "maxHp": hp, "dropItem": {"asset": drop}, "TotalDropCount": drops, "damping": damping}}


def write_ores():
    chunks = [  # (position, scale) of the pieces; together they make up the rock
        ((-0.3, 0.35, -0.2), (0.75, 0.7, 0.7)), ((0.3, 0.35, -0.2), (0.7, 0.65, 0.7)),
        ((0, 0.35, 0.3), (0.8, 0.7, 0.7)), ((-0.05, 0.85, 0), (0.65, 0.55, 0.6)),
        ((0.35, 0.75, 0.25), (0.4, 0.4, 0.4)), ((-0.35, 0.7, 0.25), (0.4, 0.4, 0.4)),
    ]
    veins = [((0.5, 0.6, -0.25), (0.38, 0.34, 0.34)), ((-0.25, 1.0, 0.15), (0.34, 0.3, 0.34)),
             ((0.1, 0.45, 0.6), (0.4, 0.34, 0.34)), ((-0.6, 0.45, -0.3), (0.3, 0.28, 0.3))]
    for name, (rock, vein, drop, hp, drops) in ORES.items():
        whole = [shape("Rock", "Body", rock, pos=(0, 0.55, 0), scale=(1.5, 1.2, 1.35))]
        whole += [shape("Rock", f"Vein{i}", vein, pos=p, scale=s) for i, (p, s) in enumerate(veins)]
        pieces = [piece("Rock", f"Chunk{i}", rock, p, s) for i, (p, s) in enumerate(chunks)]
        pieces += [piece("Rock", f"Vein{i}", vein, p, s) for i, (p, s) in enumerate(veins)]
        write("Ores/" + name, "Prefab", obj(name, comps=[destructible("DestructibleObj", name, drop, hp, drops)], children=[
            obj("WholePart", tag="Destructible", layer=DESTRUCTIBLE,
                comps=[{"type": "SphereCollider", "fields": {"center": [0, 0.55, 0], "radius": 0.75}}],
                children=whole),
            obj("DestructilbePart", children=[obj("Chunks", children=pieces)]),
        ]), f"an ore rock that drops {drop}")


def write_tree(name, collider, trunk, crown_kind, crown_name, crown_mat, crown, trunk_pieces, comment):
    """A tree whole (one trunk shape under its crown) and in pieces: the crown's pieces top first,
    then the trunk's as given."""
    write("Trees/" + name, "Prefab", obj(name, comps=[destructible("TreeBehavior", name, "Items/Wood", TREE_HP, TREE_DROPS)], children=[
        obj("WholePart", tag="Destructible", layer=DESTRUCTIBLE,
            comps=[{"type": "CapsuleCollider", "fields": collider}],
            children=[shape("Cylinder", "Trunk", "Bark", pos=trunk[0], scale=trunk[1])]
            + [shape(crown_kind, f"{crown_name}{i}", crown_mat, pos=p, scale=s) for i, (p, s) in enumerate(crown)]),
        obj("DestructilbePart", children=[
            obj("Crown", children=[piece(crown_kind, f"{crown_name}{i}", crown_mat, p, s)
                                   for i, (p, s) in reversed(list(enumerate(crown)))]),
            obj("Trunk", children=[piece("Cylinder", n, "Bark", p, s) for n, p, s in trunk_pieces]),
        ]),
    ]), comment)


def write_trees():
    # Pine: a trunk and three stacked cones of needles.
    crowns = [((0, 1.5, 0), (1.9, 1.4, 1.9)), ((0, 2.3, 0), (1.5, 1.2, 1.5)), ((0, 3.0, 0), (1.0, 1.0, 1.0))]
    logs = [((0, 0.3, 0), (0.34, 0.6, 0.34)), ((0, 0.9, 0), (0.3, 0.6, 0.3)), ((0, 1.5, 0), (0.26, 0.6, 0.26))]
    write_tree("Pine", {"center": [0, 1.2, 0], "radius": 0.45, "height": 2.4}, ((0, 0.9, 0), (0.32, 1.8, 0.32)),
               "Cone", "Crown", "PineLeafMat", crowns,
               [(f"Log{i}", p, s) for i, (p, s) in reversed(list(enumerate(logs)))],
               "a pine: needles shed first, then the trunk in three logs")
    # Oak: a short trunk under a round crown of leaf balls.
    balls = [((0, 2.0, 0), (1.6, 1.3, 1.6)), ((0.6, 1.7, 0.2), (1.0, 0.9, 1.0)),
             ((-0.55, 1.75, -0.1), (1.0, 0.9, 1.0)), ((0.1, 1.7, -0.6), (0.9, 0.8, 0.9)),
             ((-0.1, 2.6, 0.1), (0.9, 0.8, 0.9))]
    write_tree("Oak", {"center": [0, 1.1, 0], "radius": 0.5, "height": 2.2}, ((0, 0.7, 0), (0.4, 1.4, 0.4)),
               "Ball", "Leaves", "OakLeafMat", balls,
               [("Upper", (0, 1.05, 0), (0.38, 0.7, 0.38)), ("Lower", (0, 0.35, 0), (0.42, 0.7, 0.42))],
               "an oak: the crown falls apart ball by ball, then the trunk")



# --- growing trees: stages nested one in the next, each a single mesh of bark and leaves ------
# A stage's smaller stage is its first child, raised by the height the cut takes off, so that
# it stands inside the bigger one's top and sinks onto the ground when the bigger one is cut.
# The other children are branches, knocked off one per hit, that fall and turn into logs.

GROWING_MATERIALS = {"BirchBark": "#EEE8DA", "BirchMark": "#4A4540", "BirchLeafMat": "#A5D648",
                     "FirLeafMat": "#1F8A5B"}


class GrowingMesh:
    """Flat-shaded triangles in sub-meshes, each triangle with its own three corners, turned
    so that its front (clockwise) faces away from the centre of the part it belongs to."""

    def __init__(self, subs):
        self.vertices, self.subs = [], [[] for _ in range(subs)]

    def tri(self, sub, a, b, c, centre):
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        mid = [(a[i] + b[i] + c[i]) / 3 - centre[i] for i in range(3)]
        if sum(n[i] * mid[i] for i in range(3)) < 0:
            b, c = c, b
        for p in (a, b, c):
            self.subs[sub].append(len(self.vertices))
            self.vertices.append(r(p))

    def frustum(self, sub, base, top, r0, r1, sides, turn=0.0):
        """A tapering prism from the point base (radius r0) to the point top (radius r1)."""
        axis = [top[i] - base[i] for i in range(3)]
        length = math.sqrt(sum(x * x for x in axis))
        w = [x / length for x in axis]
        helper = [0, 1, 0] if abs(w[1]) < 0.9 else [1, 0, 0]
        e1 = [helper[1] * w[2] - helper[2] * w[1], helper[2] * w[0] - helper[0] * w[2], helper[0] * w[1] - helper[1] * w[0]]
        n1 = math.sqrt(sum(x * x for x in e1))
        e1 = [x / n1 for x in e1]
        e2 = [w[1] * e1[2] - w[2] * e1[1], w[2] * e1[0] - w[0] * e1[2], w[0] * e1[1] - w[1] * e1[0]]

        def ring(centre, radius):
            out = []
            for k in range(sides):
                a = 2 * math.pi * k / sides + turn
                out.append([centre[i] + radius * (math.cos(a) * e1[i] + math.sin(a) * e2[i]) for i in range(3)])
            return out

        lo, hi = ring(base, r0), ring(top, r1)
        centre = [(base[i] + top[i]) / 2 for i in range(3)]
        for k in range(sides):
            j = (k + 1) % sides
            self.tri(sub, lo[k], lo[j], hi[k], centre)
            if r1 > 0:
                self.tri(sub, hi[k], lo[j], hi[j], centre)
            self.tri(sub, base, lo[k], lo[j], centre)
            if r1 > 0:
                self.tri(sub, top, hi[k], hi[j], centre)

    def ball(self, sub, centre, radii):
        """A scaled icosahedron: the low-poly leaf clump."""
        t = (1 + math.sqrt(5)) / 2
        pts = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
               (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
        s = math.sqrt(1 + t * t)
        pts = [[centre[i] + p[i] / s * radii[i] for i in range(3)] for p in pts]
        faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
                 (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
                 (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
        for a, b, c in faces:
            self.tri(sub, pts[a], pts[b], pts[c], centre)

    def write(self, path, comment):
        write(path, "Mesh", {"vertices": self.vertices, "subMeshes": self.subs}, comment)


def growing_fir_stage(height, width, tiers):
    """A fir of the given height: a bark trunk under stacked cones of needles."""
    m = GrowingMesh(2)
    m.frustum(0, (0, 0, 0), (0, height * 0.5, 0), 0.13 + 0.02 * tiers, 0.09, 6)
    base, tier_h = height * 0.28, height * 0.72 / (tiers * 0.72 + 0.28)
    for k in range(tiers):
        y0 = base + k * tier_h * 0.72
        radius = width / 2 * (1 - 0.2 * k)
        m.frustum(1, (0, y0, 0), (0, y0 + tier_h, 0), radius, 0, 8, turn=0.4 * k)
    return m


def growing_birch_stage(height, width, clumps):
    """A birch: a slender white trunk with dark marks, under a crown of leaf clumps."""
    m = GrowingMesh(3)
    m.frustum(0, (0, 0, 0), (0, height * 0.7, 0), 0.11 + 0.015 * clumps, 0.07, 6)
    for k in range(clumps):
        y = height * (0.18 + 0.14 * k)
        m.frustum(1, (0, y, 0), (0, y + 0.07, 0), 0.13 + 0.012 * clumps, 0.125 + 0.012 * clumps, 6, turn=0.5)
    crown = height * 0.68
    rx = width / 2
    m.ball(2, (0, crown, 0), (rx * 0.8, height * 0.25, rx * 0.8))
    for k in range(clumps - 1):
        a = 2 * math.pi * k / max(clumps - 1, 1) + 0.6
        m.ball(2, (math.cos(a) * rx * 0.45, crown - height * 0.08, math.sin(a) * rx * 0.45),
               (rx * 0.55, height * 0.17, rx * 0.55))
    return m


def growing_branch(leaf_kind):
    """A limb from the trunk's axis out along +x and a little up, with leaves at its end."""
    m = GrowingMesh(2)
    tip = (0.95, 0.32, 0)
    m.frustum(0, (0.0, 0, 0), tip, 0.06, 0.035, 5)
    if leaf_kind == "fir":
        m.frustum(1, (0.98, 0.16, 0), (1.02, 0.66, 0), 0.27, 0, 7)
    else:
        m.ball(1, (1.02, 0.38, 0), (0.27, 0.21, 0.27))
    return m


# name: (materials of a stage's sub-meshes, materials of a branch's, stages top first as
# (height, width, tiers or clumps, threshold, branch places (height, yaw)), MaxHp, dropCount,
# sprouting). The first axe (damage 10) cuts a stage in three or four hits.
TRUNK_RADIUS = 0.45  # of a growing tree's stage, for the axe and for what lies at its foot
GROWING_TREES = {
    "Fir": (["Bark", "FirLeafMat"], ["Bark", "FirLeafMat"], growing_fir_stage, "fir", [
        (4.2, 2.3, 3, 70, [(0.55, 20), (0.75, 140), (0.65, 260)]),
        (3.2, 1.9, 2, 40, [(0.45, 80), (0.6, 200)]),
        (2.0, 1.4, 1, 10, [(0.3, 320)]),
    ], 100, 3, False),
    "Birch": (["BirchBark", "BirchMark", "BirchLeafMat"], ["BirchBark", "BirchLeafMat"], growing_birch_stage, "leaf", [
        (3.9, 2.2, 3, 55, [(1.1, 60), (1.35, 180), (1.2, 300)]),
        (2.9, 1.8, 2, 30, [(0.85, 120), (1.0, 240)]),
        (1.6, 1.2, 1, 10, [(0.45, 30)]),
    ], 80, 3, True),
}


def write_growing_trees():
    for name, col in GROWING_MATERIALS.items():
        write("Materials/" + name, "Material", {"shader": "Lit/Flat", "color": col})
    for name, (stage_mats, branch_mats, build, leaf_kind, stages, max_hp, drops, sprout) in GROWING_TREES.items():
        growing_branch(leaf_kind).write(f"Trees/Meshes/{name}Branch", f"a branch of the {name.lower()}")
        thresholds, paths, parent_path = [], [], name
        nodes = []
        for k, (height, width, count, threshold, branches) in enumerate(stages):
            build(height, width, count).write(f"Trees/Meshes/{name}{k}", f"stage {k} of the {name.lower()}")
            path = f"{parent_path}/Stage{k}"
            paths.append(path)
            thresholds.append({"treePart": {"ref": path, "component": "Transform"}, "hpThershold": threshold})
            raise_by = stages[k - 1][0] - height if k > 0 else 0
            # The trunk's collider reaches one radius into the ground, so that it is straight where
            # it meets the ground: a stage that appears over wood lying at its foot pushes the wood
            # aside, where a rounded foot would press it down through the ground.
            top, foot = min(height, 2.4), TRUNK_RADIUS
            limbs = [obj(f"Branch{k}{b}", pos=(0, y, 0), rot=(0, yaw, 0), layer=PIECE, comps=[
                {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": f"Trees/Meshes/{name}Branch"}}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Materials/" + m} for m in branch_mats]}},
                {"type": "MeshCollider", "fields": {"convex": True}},
                {"type": "TreeBranch"}]) for b, (y, yaw) in enumerate(branches)]
            nodes.append(obj(f"Stage{k}", pos=(0, raise_by, 0), tag="Destructible", layer=DESTRUCTIBLE, comps=[
                {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": f"Trees/Meshes/{name}{k}"}}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Materials/" + m} for m in stage_mats]}},
                {"type": "CapsuleCollider", "fields": {"center": [0, r((top - foot) / 2), 0], "radius": TRUNK_RADIUS,
                                                       "height": r(top + foot)}}], children=limbs))
            parent_path = path
        for k in range(len(nodes) - 1, 0, -1):  # each stage first under the bigger one
            nodes[k - 1]["children"] = [nodes[k]] + nodes[k - 1]["children"]
        fields = {"MaxHp": max_hp, "treePartThresholds": thresholds, "dropCount": drops}
        if sprout:
            fields.update(isSprout=True, Sprout={"ref": paths[-1], "component": "Transform"})
        write("Trees/" + name, "Prefab", obj(name, comps=[{"type": "GrowingTree", "fields": fields}],
                                             children=[nodes[0]]),
              f"a {name.lower()} that is cut one stage at a time and grows back"
              + (", starting as a sprout" if sprout else ""))


def growing_trees_in_level(i):
    """The growing kinds mixed into level i's trees: from the second level on."""
    return [] if i < 2 else ["Fir", "Birch"] if i % 2 == 0 else ["Birch", "Fir"]

def sail_group(ship, pos, scale, cloth):
    """The sail: a fore-and-aft sail (it faces the camera) hung from the mast, in a group whose
    own object sits on the mast and swings in the wind (its animator, off until the character
    is aboard); the cloth pieces are its parts. Returned as a marker the ship writer unpacks."""
    return {"__group__": obj("Sail", pos=pos, scale=scale, comps=[
        {"type": "Animator", "enabled": False, "fields": {"controller": {"asset": f"Ships/{ship}Sail"}}}]),
            "parts": cloth, "scale": scale}


def ship_sloop():
    parts = {}
    # Keel and hull strakes from the bottom up ("havirga"), the deck from its middle out
    # ("jijig_zuils"), everything else from stern (-x) to bow (+x).
    parts["Keel_havirga"] = [part("Box", f"Keel{i}", "HullDark", (x, 0.15, 0), (1.1, 0.2, 0.3))
                             for i, x in enumerate([-1.6, -0.5, 0.6, 1.7])]
    strakes = []
    for level, (y, half, h) in enumerate([(0.38, 0.55, 0.26), (0.62, 0.75, 0.26), (0.86, 0.85, 0.26)]):
        for side in (-1, 1):
            for k, x in enumerate([-1.1, 1.1]):
                strakes.append(part("Box", f"Strake{level}{'LR'[side > 0]}{k}", "Hull" if level % 2 else "HullDark",
                                     (x, y, side * half), (2.2, h, 0.12)))
    parts["Hull_havirga"] = strakes
    parts["Bow"] = [part("Box", "Stem", "HullDark", (2.45, 0.6, 0), (0.5, 0.9, 1.2), rot=(0, 45, 0)),
                    part("Box", "Transom", "HullDark", (-2.25, 0.62, 0), (0.14, 0.8, 1.7))]
    parts["Deck_jijig_zuils"] = [part("Box", f"Plank{i}", "Deck", (x, 1.0, 0), (0.52, 0.08, 1.6))
                                 for i, x in enumerate([-1.95, -1.4, -0.85, -0.3, 0.25, 0.8, 1.35, 1.9])]
    parts["Rails"] = [part("Box", f"Rail{'LR'[s > 0]}{i}", "Trim", (x, 1.15, s * 0.86), (1.4, 0.08, 0.08))
                      for s in (-1, 1) for i, x in enumerate([-1.4, 0, 1.4])]
    parts["Mast_suuri2"] = [part("Cylinder", f"Mast{i}", "Hull", (0.1, 1.5 + 0.8 * i, 0), (0.16, 0.8, 0.16))
                            for i in range(4)]
    parts["Cargo"] = [part("Cylinder", "Barrel", "Barrel", (-1.5, 1.3, 0.35), (0.4, 0.5, 0.4)),
                      part("Box", "Crate", "Deck", (1.4, 1.28, -0.3), (0.45, 0.45, 0.45))]
    parts["Sail"] = sail_group("Sloop", (0.1, 2.55, 0), (1.7, 1.6, 1),
                               [shape("Box", "Cloth", "Sail", pos=(0.5, 0, 0), scale=(1, 1, 0.06)),
                                shape("Box", "Stripe", "Awning", pos=(0.5, 0, 0), scale=(1, 0.2, 0.07))])
    return "Sloop", parts, (-2.4, 1.05, 0)


def ship_cog():
    parts = {}
    parts["Keel_suuri2"] = [part("Box", f"Keel{i}", "HullDark", (x, 0.15, 0), (1.3, 0.22, 0.4))
                            for i, x in enumerate([-1.9, -0.65, 0.6, 1.85])]
    strakes = []
    for level, (y, half) in enumerate([(0.4, 0.6), (0.66, 0.8), (0.92, 0.95), (1.18, 1.0)]):
        for side in (-1, 1):
            for k, x in enumerate([-1.25, 1.25]):
                strakes.append(part("Box", f"Strake{level}{'LR'[side > 0]}{k}", "Hull" if level % 2 else "HullDark",
                                     (x, y, side * half), (2.5, 0.27, 0.12)))
    parts["Hull_havirga"] = strakes
    parts["Ends"] = [part("Box", "Stern", "HullDark", (-2.55, 0.8, 0), (0.16, 1.1, 2.0)),
                     part("Box", "Bow", "HullDark", (2.75, 0.75, 0), (0.6, 1.1, 1.4), rot=(0, 45, 0))]
    parts["Deck_jijig_zuils"] = [part("Box", f"Plank{i}", "Deck", (x, 1.3, 0), (0.55, 0.08, 1.9))
                                 for i, x in enumerate([-2.2, -1.62, -1.04, -0.46, 0.12, 0.7, 1.28, 1.86, 2.4])]
    parts["Castle"] = [part("Box", "CastleFloor", "Deck", (-1.9, 1.75, 0), (1.1, 0.1, 1.9)),
                       part("Box", "CastleFront", "Hull", (-1.35, 1.55, 0), (0.1, 0.4, 1.9)),
                       part("Box", "CastleRailL", "Trim", (-1.9, 1.9, -0.9), (1.1, 0.1, 0.08)),
                       part("Box", "CastleRailR", "Trim", (-1.9, 1.9, 0.9), (1.1, 0.1, 0.08))]
    parts["Mast_havirga"] = [part("Cylinder", f"Mast{i}", "Hull", (0.3, 1.8 + 0.8 * i, 0), (0.18, 0.8, 0.18))
                             for i in range(4)]
    parts["Cargo"] = [part("Cylinder", "BarrelA", "Barrel", (1.5, 1.6, 0.5), (0.45, 0.55, 0.45)),
                      part("Cylinder", "BarrelB", "Barrel", (1.5, 1.6, -0.5), (0.45, 0.55, 0.45)),
                      part("Box", "Crate", "Deck", (0.9, 1.55, 0), (0.45, 0.45, 0.45))]
    parts["Sail"] = sail_group("Cog", (0.3, 3.0, 0), (1.9, 1.7, 1),
                               [shape("Box", "Cloth", "Sail", pos=(0.5, 0, 0), scale=(1, 1, 0.06)),
                                shape("Box", "Band", "Stand", pos=(0.5, 0.2, 0), scale=(1, 0.18, 0.07))])
    return "Cog", parts, (-1.9, 1.85, 0)


def write_ships():
    for make in (ship_sloop, ship_cog):
        name, groups, seat = make()
        count = sum(len(p["parts"]) if isinstance(p, dict) else len(p) for p in groups.values())
        assert 30 <= count <= 60, (name, count)
        # The seat and the depth mask ride inside a group's last part: a group's first part must
        # stay childless, or the part walk would take the group for a section.
        deck = groups["Deck_jijig_zuils"][-1]
        deck["children"] = [obj("PlayerSeat", pos=r([seat[i] - deck["transform"]["position"][i] for i in range(3)]))]
        keel = groups[next(iter(groups))][-1]
        keel["children"] = [obj("DepthMask", active=False, pos=r([-keel["transform"]["position"][0], 0.55, 0]),
                                prefab="Shapes/Box", scale=(4.4, 0.8, 1.7), comps=[mat("Water")])]
        group_objs = []
        for g, p in groups.items():
            if isinstance(p, dict):
                group_objs.append(dict(p["__group__"], children=p["parts"]))
            else:
                group_objs.append(obj(g, children=p))
        # Not parts: the splash bursts from both sides of the hull when the ship hits the water.
        group_objs.append(obj("Wake_particle", children=[
            obj("SplashL", pos=(0.3, 0.3, -1.0), rot=(-60, 0, 0), comps=[splash_particles()]),
            obj("SplashR", pos=(0.3, 0.3, 1.0), rot=(60, 0, 0), comps=[splash_particles()]),
            obj("SplashBow", pos=(2.4, 0.3, 0), rot=(0, 0, -60), comps=[splash_particles()])]))
        seat_path = f"{name}/Model/Deck_jijig_zuils/{deck['name']}/PlayerSeat"
        mask_path = f"{name}/Model/{next(iter(groups))}/{keel['name']}/DepthMask"
        write("Ships/" + name, "Prefab", obj(name, children=[obj("Model", children=group_objs)], comps=[
            # Two parts per delivered item: a level's ship takes about twenty loads of the stack.
            {"type": "Ship", "fields": {"playerSeat": {"ref": seat_path}, "depthMasktf": {"ref": mask_path},
                                        "ItemToPartRatio": 2}},
            # Mass 1: the buoyancy lift is a plain force of gravity's size at the surface, so
            # the ship floats with its lift point on the water line.
            {"type": "Rigidbody", "fields": {"mass": 1, "isKinematic": True, "drag": 0.8, "angularDrag": 2,
                                             "interpolation": "Interpolate"}},
            # The lower hull: its middle is the centre of mass, below the lift point, so the
            # ship rights itself after the tipped launch.
            box_collider((5.0, 0.6, 1.9), center=(0, 0.3, 0)),
            # The lift point sits 0.6 up the hull: afloat, the keel is under water and the deck
            # above it, and the whole hull box stays inside the island's water volume.
            {"type": "Floater", "fields": {"waterLevel": 0, "floatHeight": 1.5, "buoyancyCentreOffset": [0, 0.6, 0],
                                           "angularVelocityDamper": 0.9, "bounceDamp": 0.4}},
        ]), f"{count} parts")
        # The sail works in the wind once the ship sails: it swings about the mast and fills.
        sx = groups["Sail"]["scale"][0]
        write(f"Ships/{name}Sail", "AnimatorController", {
            "clips": [{"name": "Billow", "loop": True, "curves": [
                {"path": "", "property": "rotation", "keys": [[0, [0, -10, 0]], [0.9, [0, 10, 0]], [1.8, [0, -10, 0]]]},
                {"path": "", "property": "scale.x", "keys": [[0, sx], [0.45, r(sx * 1.08)], [0.9, sx],
                                                              [1.35, r(sx * 1.08)], [1.8, sx]]}]}],
            "layers": [{"name": "Base", "states": [{"name": "Billow", "clip": "Billow"}]}],
        })
    write_finish_effect()


def splash_particles():
    return {"type": "ParticleSystem", "fields": {
        "playOnAwake": False, "looping": False, "duration": 0.3, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 26}], "startLifetime": 0.9, "startLifetimeSpread": 0.25,
        "startSpeed": 5.5, "startSpeedSpread": 1.5, "startSize": 0.28, "startSizeSpread": 0.1, "endSizeScale": 0.3,
        "startColor": [0.93, 0.98, 1, 1], "colorOverLifetime": True, "endColor": [0.75, 0.92, 1, 0],
        "gravityModifier": 1.2, "shape": "Cone", "shapeAngle": 30, "shapeRadius": 0.6}}


def write_finish_effect():
    """The ship's finish: a burst of confetti in the palette's bright colours."""
    def burst(name, colour, angle):
        return obj(name, rot=(0, angle, 0), comps=[{"type": "ParticleSystem", "fields": {
            "playOnAwake": False, "looping": False, "duration": 0.5, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 30}, {"time": 0.2, "count": 20}],
            "startLifetime": 1.6, "startLifetimeSpread": 0.4, "startSpeed": 9, "startSpeedSpread": 3,
            "startSize": 0.32, "startSizeSpread": 0.12, "endSizeScale": 0.5,
            "startColor": colour, "colorOverLifetime": True, "endColor": colour[:3] + [0],
            "gravityModifier": 0.9, "drag": 0.6, "shape": "Cone", "shapeAngle": 35, "shapeRadius": 1.2,
            "stopAction": "Destroy"}}])
    write("FX/ShipFinishedBuildingParticle", "Prefab", obj("ShipFinishedBuildingParticle", children=[
        burst("Gold", [1.0, 0.79, 0.24, 1], 0), burst("Coral", [1.0, 0.44, 0.57, 1], 120),
        burst("Sky", [0.31, 0.76, 0.97, 1], 240)]), "the burst when the last part of a ship is in place")


# --- islands -------------------------------------------------------------------------------

ISLANDS = {
    # name: ground fields, zone pad places (x, z), ship site x, z. The cradle stands 3 to 4 units
    # short of the waterline, so the tipped ship slides into the water.
    "Island1": dict(ground=dict(radius=11.5, seed=3), sell=(-6.0, -4.5), shop=(-6.5, 0.5), build=(3.6, -2.0),
                    ship=(7.6, -2.0)),
    "Island2": dict(ground=dict(radius=12, seed=7, hillHeight=0.6), sell=(-5.5, -5.0), shop=(-6.8, -0.5),
                    build=(3.8, -3.0), ship=(8.0, -3.0)),
    "Island3": dict(ground=dict(radius=12.5, seed=11, hillHeight=0.7, shoreWobble=0.16), sell=(-6.5, -4.0),
                    shop=(-6.0, 1.5), build=(5.2, -1.0), ship=(9.7, -1.0)),  # its coast bulges out here
}


# Each pad's sign: an icon and a word, in the pad's own colour.
PAD_SIGNS = {
    "Sell": ("$", "SELL", "#8A5300FF"),
    "Shop": ("\u25B2", "SHOP", "#6A3FA0FF"),
    "Build": ("\u2692", "BUILD", "#1A73B0FF"),
}


def pad_sign(tag):
    """A sign standing at the pad's near edge, facing the camera, so it never covers the character."""
    icon, word, colour = PAD_SIGNS[tag]
    def label(name, text, pos, size, font):
        return obj(name, comps=[
            {"type": "RectTransform", "fields": {"sizeDelta": list(size), "anchoredPosition": list(pos)}},
            {"type": "Text", "fields": {"text": text, "fontSize": font, "bold": True, "wrap": False,
                                        "alignment": "MiddleCenter", "color": "#FFFFFFFF"}}])
    return obj("Sign", pos=(0, 0.55, -1.9), rot=(48, 0, 0), scale=(0.01, 0.01, 0.01), comps=[
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 110]}},
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
        {"type": "Image", "fields": {"sprite": {"asset": "UI/Pill"}, "color": colour, "raycastTarget": False}},
        {"type": "Shadow", "fields": {"effectColor": "#0B2A3A66", "effectDistance": [0, -8]}},
    ], children=[
        obj("Icon", comps=[
            {"type": "RectTransform", "fields": {"sizeDelta": [84, 84], "anchoredPosition": [-96, 0]}},
            {"type": "Image", "fields": {"sprite": {"asset": "UI/Circle"}, "color": "#FFFFFFFF", "raycastTarget": False}}],
            children=[obj("Mark", comps=[
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": icon, "fontSize": 56, "bold": True, "wrap": False,
                                            "alignment": "MiddleCenter", "color": colour}}])]),
        label("Word", word, (40, 0), (190, 100), 64),
    ])


def zone(name, tag, material, x, z, y, extra=None, zone_comps=None):
    return obj(name, tag=tag, pos=(x, y, z), comps=[box_collider((2.6, 2.0, 2.6), center=(0, 1.0, 0), trigger=True)]
               + (zone_comps or []),
               children=[shape("Disc", "Pad", material, pos=(0, 0.03, 0), scale=(2.6, 0.06, 2.6)),
                         shape("Disc", "Rim", "Trim", pos=(0, 0.01, 0), scale=(2.9, 0.04, 2.9)),
                         pad_sign(tag)]
               + (extra or []))


def write_islands():
    for name, island in ISLANDS.items():
        g = dict(island["ground"])
        R = g["radius"]
        flats = [[island[k][0], island[k][1], 1.8] for k in ("sell", "shop", "build")]
        sx, sz = island["ship"]
        flats.append([sx - 1.0, sz, 3.2])
        g["flatSpots"] = flats
        y = 0.6  # the meadow's height, which the flat spots keep
        barriers = []
        n = 24
        for i in range(n):
            a = 2 * math.pi * i / n
            br = R - 1.4
            barriers.append(obj(f"Barrier{i}", pos=(br * math.cos(a), 1.0, br * math.sin(a)),
                                rot=(0, -math.degrees(a), 0), comps=[box_collider((0.4, 2.0, 2 * math.pi * br / n + 0.3))]))
        stand = [shape("Box", "Counter", "Stand", pos=(0, 0.45, 1.6), scale=(1.6, 0.9, 0.6)),
                 shape("Box", "Awning", "Awning", pos=(0, 1.5, 1.6), scale=(1.9, 0.12, 0.9), rot=(-12, 0, 0)),
                 shape("Cylinder", "PoleL", "Trim", pos=(-0.8, 0.75, 1.85), scale=(0.08, 1.5, 0.08)),
                 shape("Cylinder", "PoleR", "Trim", pos=(0.8, 0.75, 1.85), scale=(0.08, 1.5, 0.08)),
                 shape("Rock", "Coins", "GoldVein", pos=(0, 0.98, 1.55), scale=(0.45, 0.18, 0.3))]
        # The launch site: a cradle on the beach facing the water on +x, rollers down the
        # slope. The cradle turns 90 degrees so that its forward is +x and it tips its front
        # towards the water; the ship container turns back so the ship's bow keeps to +x.
        # The cradle stands on two trestles, high enough that the tipped ship slides out over
        # the rollers (which keep half a unit above the ground) instead of into them.
        cradle_y = 1.1
        rollers = [shape("Cylinder", f"Roller{i}", "Roller", pos=(sx + 2.9 + 1.1 * i, 0.3, sz),
                         scale=(0.4, 2.2, 0.4), rot=(90, 0, 0),
                         extra=[{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 1}},
                                {"type": "Dunz", "fields": {"rollSpeed": 6}}]) for i in range(3)]
        trestles = [shape("Box", f"Trestle{k}", "Cradle", pos=(sx + dx, 0.8, sz), scale=(0.5, 0.5, 1.8))
                    for k, dx in enumerate((-1.4, 1.4))]
        site = obj("LaunchSite", children=[
            obj("shipHolder", pos=(sx, cradle_y, sz), rot=(0, 90, 0), children=[
                shape("Box", "BeamStern", "Cradle", pos=(0, 0, -1.4), scale=(2.0, 0.3, 0.3),
                      extra=[box_collider((1, 1, 1))]),
                shape("Box", "BeamBow", "Cradle", pos=(0, 0, 1.4), scale=(2.0, 0.3, 0.3),
                      extra=[box_collider((1, 1, 1))]),
                shape("Box", "ChockL", "Cradle", pos=(0.8, 0.1, 0), scale=(0.2, 0.25, 3.2)),
                shape("Box", "ChockR", "Cradle", pos=(-0.8, 0.1, 0), scale=(0.2, 0.25, 3.2)),
                obj("ShipContainer", pos=(0, 0.15, 0), rot=(0, -90, 0)),
            ]),
            obj("Rollers", children=rollers),
            obj("Trestles", children=trestles),
            # Its forward is the way the ship is pushed: towards the water (+x), down the
            # slope of the tipped cradle.
            obj("Launcher", pos=(sx, cradle_y, sz), rot=(20, 90, 0), comps=[
                {"type": "ShipToWater", "fields": {"shipHolder": {"ref": f"{name}/LaunchSite/shipHolder"}}}]),
        ])
        progress = obj("BuildProgress", pos=(sx, 5.2, sz), rot=(40, 0, 0), children=[
            obj("Canvas", scale=(0.01, 0.01, 0.01), comps=[
                {"type": "RectTransform", "fields": {"sizeDelta": [320, 110]}},
                {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
                {"type": "Image", "fields": {"sprite": {"asset": "UI/Pill"}, "color": [1, 1, 1, 0.92], "raycastTarget": False}},
            ], children=[obj("Label", comps=[
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "Text", "fields": {"text": "0", "fontSize": 64, "bold": True, "alignment": "MiddleCenter",
                                            "color": "#6D4C41FF"}}])])])
        wx = R + 10
        root = obj(name, comps=[{"type": "IslandData", "fields": {
            "shipContainer": {"ref": f"{name}/LaunchSite/shipHolder/ShipContainer"},
            "woodMaterialProgress": {"ref": f"{name}/BuildProgress"},
            "barriers": {"ref": f"{name}/Barriers"}}}], children=[
            obj("Ground", tag="Ground", layer=GROUND, comps=[
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Materials/Grass"},
                                                                       {"asset": "Materials/Sand"}]}},
                {"type": "MeshCollider"},
                {"type": "IslandGround", "fields": g}]),
            shape("Box", "Sea", "Water", pos=(0, -0.1, 0), scale=(160, 0.1, 160)),
            # Off the beach beyond the launch site, clear of the ship on its cradle, and tall
            # and long enough to hold the whole hull once it has slid in and settled.
            obj("WaterVolume", tag="Water", pos=(wx, -0.9, sz), comps=[
                box_collider((18, 4.2, 14), trigger=True),
                {"type": "Water", "fields": {"barrier": {"ref": f"{name}/Barriers"}}}]),
            obj("Barriers", children=barriers),
            zone("SellZone", "Sell", "ZoneSell", *island["sell"], y, extra=stand,
                 zone_comps=[{"type": "Sell", "fields": {"Seller": {"ref": f"{name}/SellZone/Counter"}}}]),
            # The upgrade panel stands over the shop pad, leaning back toward the camera.
            zone("ShopZone", "Shop", "ZoneShop", *island["shop"], y,
                 # High and behind the pad: open, it never hides the character standing on it.
                 extra=[obj("ShopPanel", prefab="Main/ShopPanel", pos=(0, 5.2, 2.4), rot=(40, 0, 0))],
                 zone_comps=[{"type": "Shop", "fields": {"ShopUI": {"ref": f"{name}/ShopZone/ShopPanel"},
                                                         "curve": "EaseInOut"}}]),
            zone("BuildZone", "Build", "ZoneBuild", *island["build"], y),
            site,
            progress,
        ])
        write("Islands/" + name, "Prefab", root, "an island: ground, water, zones, launch site")


# --- levels --------------------------------------------------------------------------------

LEVELS = [
    # island, ship, upgrades, trees, ores
    ("Island1", "Sloop", ["Axe"], ["Pine", "Oak"], ["Stone", "GoldOre"]),
    ("Island2", "Cog", ["Axe", "Cap"], ["Oak", "Pine"], ["Stone", "MetalOre", "GoldOre"]),
    ("Island3", "Sloop", ["Axe", "Cap", "Speed"], ["Pine", "Pine", "Oak"], ["Stone", "MetalOre", "GoldOre"]),
    ("Island1", "Cog", ["Axe", "Cap", "Speed"], ["Oak", "Oak", "Pine"], ["MetalOre", "GoldOre", "Stone"]),
    ("Island2", "Sloop", ["Axe", "Cap", "Speed"], ["Pine", "Oak"], ["GoldOre", "MetalOre", "Stone"]),
]


def write_levels():
    for i, (island, ship, upgrades, trees, ores) in enumerate(LEVELS, start=1):
        write(f"Levels/Level{i}", "Level", {"fields": {
            "upgrades": upgrades,
            "islandToSpawn": {"asset": "Islands/" + island},
            "boatModelToSpawn": {"asset": "Ships/" + ship},
            # The north of the island grows trees, its south-east holds the ores.
            "treeSpawnRegion": {"spawnOrigin": [-9, 0, 1.5], "spawnRegion": [14, 8], "minDistanceBetweenObjects": 2.6},
            "oreSpawnRegion": {"spawnOrigin": [-3, 0, -9], "spawnRegion": [6.5, 4], "minDistanceBetweenObjects": 2.2},
            "treesToSpawn": [{"asset": "Trees/" + t} for t in trees + growing_trees_in_level(i)],
            "oresToSpawn": [{"asset": "Ores/" + o} for o in ores],
        }})


# --- the demo island: a fixed little scene for the Demo scene and the render benchmark ---------

def write_demo_island():
    def pine(name, pos, yaw=0, size=1.0):
        return obj(name, pos=pos, rot=(0, yaw, 0), scale=(size, size, size), prefab="Demo/Pine")

    def round_tree(name, pos, yaw, size, crown):
        return obj(name, pos=pos, rot=(0, yaw, 0), scale=(size, size, size), prefab="Demo/RoundTree",
                   children=[shape("Rock", "Crown", "LeavesLight", pos=(0, 1.3, 0), scale=(2 * crown,) * 3)])

    write("Demo/Pine", "Prefab", obj("Pine", children=[
        shape("Hexagon", "Trunk", "Wood", pos=(0, 0.4, 0), scale=(0.24, 0.8, 0.24)),
        shape("Cone", "Crown0", "Leaves", pos=(0, 1.2, 0), scale=(1.4, 1, 1.4)),
        shape("Cone", "Crown1", "Leaves", pos=(0, 1.65, 0), scale=(1.04, 1, 1.04)),
        shape("Cone", "Crown2", "Leaves", pos=(0, 2.1, 0), scale=(0.68, 1, 0.68))]))
    write("Demo/RoundTree", "Prefab", obj("RoundTree", children=[
        shape("Hexagon", "Trunk", "Wood", pos=(0, 0.4, 0), scale=(0.24, 0.8, 0.24))]),
        "a trunk; each placement adds its own crown")
    nuggets = [shape("Box", f"Nugget{i}", "Gold", pos=p, rot=rot, scale=(0.18, 0.18, 0.18)) for i, (p, rot) in
               enumerate([((0.25, 0.35, 0), (0, 0, 10)), ((-0.126, 0.35, 0.216), (20, 35, 10)),
                          ((-0.123, 0.35, -0.218), (40, 70, 10))])]

    def rock(name, pos, yaw, size, gold):
        return shape("Rock", name, "Rock", pos=pos, rot=(0, yaw, 0), scale=(1.1 * size, 0.88 * size, 1.1 * size),
                     children=nuggets if gold else None)

    write("Demo/Island", "Prefab", obj("DemoIsland", children=[
        shape("Box", "Sea", "Water", pos=(0, -0.35, 0), scale=(120, 0.2, 120)),
        shape("Disc", "Shallows", "ShallowWater", pos=(0, -0.2, 0), scale=(21, 0.2, 21)),
        shape("Disc", "Beach", "Sand", scale=(17, 0.5, 17)),
        shape("Disc", "Meadow", "Grass", pos=(0, 0.3, 0), scale=(14, 0.4, 14)),
        shape("Disc", "SellZone", "ZoneSell", pos=(-3.2, 0.52, 1.0), scale=(2.2, 0.04, 2.2)),
        shape("Disc", "ShopZone", "ZoneShop", pos=(0.3, 0.52, 3.4), scale=(2.2, 0.04, 2.2)),
        shape("Disc", "BuildZone", "ZoneBuild", pos=(2.8, 0.52, -1.6), scale=(2.2, 0.04, 2.2)),
        shape("Box", "Pier", "Planks", pos=(4.6, 0.35, -6.3), rot=(0, 35, 0), scale=(1.4, 0.15, 4.0)),
        pine("Tree0", (-4.5, 0.5, 4.0)), pine("Tree1", (-2.6, 0.5, 5.2), 37, 1.1),
        round_tree("Tree2", (-5.6, 0.5, 1.8), 74, 0.9, 0.54), round_tree("Tree3", (1.8, 0.5, 5.6), 111, 1, 0.6),
        pine("Tree4", (3.9, 0.5, 4.6), 148, 1.2), pine("Tree5", (5.6, 0.5, 2.0), 185, 0.9),
        pine("Tree6", (-5.2, 0.5, -1.6), 222), round_tree("Tree7", (-1.0, 0.5, 6.0), 259, 0.8, 0.48),
        round_tree("Tree8", (5.2, 0.5, -0.4), 296, 1, 0.6), pine("Tree9", (-3.8, 0.5, -4.6), 333, 1.1),
        rock("Rock0", (3.0, 0.75, 1.8), 0, 1.0, True), rock("Rock1", (-1.2, 0.75, -3.8), 53, 1.2, False),
        rock("Rock2", (1.4, 0.75, -4.2), 106, 0.9, True), rock("Rock3", (-0.6, 0.75, 1.6), 159, 0.8, False),
        obj("Boat", pos=(2.2, -0.1, -9.4), rot=(0, 80, 0), children=[
            shape("Box", "Hull", "Planks", scale=(1.6, 0.5, 3.2)),
            shape("Hexagon", "Mast", "Wood", pos=(0, 1.2, 0), scale=(0.12, 2.2, 0.12)),
            shape("Box", "Sail", "Sail", pos=(0, 1.4, 0.35), scale=(0.04, 1.4, 0.9))]),
    ]), "the demo scene's island: fixed scenery, nothing to cut")


if __name__ == "__main__":
    take_args(__doc__)
    write_demo_island()
    write_shapes_and_materials()
    write_items()
    write_props()
    write_ores()
    write_trees()
    write_growing_trees()
    write_ships()
    write_islands()
    write_levels()
