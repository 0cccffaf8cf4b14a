"""What both content generators share for writing scene files: where they go, the layout of one
object per line, the object builder and the writer that marks a file as generated.

A generator makes its writer with Writer(__file__) and calls take_args() first, so that
--resources DIR sends its files into DIR instead of content/resources (the suite compares a run
into a temporary folder with the committed files).
"""
import argparse
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def take_args(description):
    """Reads the generator's command line: only --resources DIR."""
    global ROOT
    parser = argparse.ArgumentParser(description=description.strip().splitlines()[0])
    parser.add_argument("--resources", metavar="DIR", help="write into DIR instead of content/resources")
    args = parser.parse_args()
    if args.resources:
        ROOT = args.resources


def compact(v):
    return json.dumps(v, separators=(", ", ": "))


def dump(node, indent=0):
    """One line per object: an object's own keys on its line, its children indented below."""
    pad = " " * indent
    if isinstance(node, dict) and node.get("children"):
        head = {k: v for k, v in node.items() if k != "children"}
        inner = ",\n".join(dump(c, indent + 2) for c in node["children"])
        return f'{pad}{compact(head)[:-1]}, "children": [\n{inner}\n{pad}]}}'
    return pad + compact(node)


def r(v, nd=3):
    """A number or a vector rounded for the file."""
    return [round(x, nd) for x in v] if isinstance(v, (list, tuple)) else round(v, nd)


def obj(name, pos=None, rot=None, scale=None, prefab=None, comps=None, children=None, tag=None,
        layer=None, active=None):
    """One object: its keys in the order the files show them, those left out that are unset."""
    o = {}
    if prefab:
        o["prefab"] = prefab
    o["name"] = name
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = r(pos)
    if rot is not None:
        t["rotation"] = r(rot, 1)
    if scale is not None:
        t["scale"] = r(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


class Writer:
    """Writes resources/PATH.json, each file opening with the line that names its generator."""

    def __init__(self, script):
        name = os.path.basename(script)
        self.header = f"// Written by content/tools/{name}: change the generator, not this file.\n"

    def text(self, path, body, comment=None):
        full = os.path.join(ROOT, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(self.header + (f"// {comment}\n" if comment else "") + body)

    def prefab(self, path, root, comment=None):
        self.text(path, '{"type": "Prefab", "root":\n' + dump(root, 1) + "\n}\n", comment)

    def document(self, path, doc_type, fields, comment=None):
        """A one-line asset of another type (material, level, animator ...)."""
        self.text(path, compact(dict(type=doc_type, **fields)) + "\n", comment)
