#!/usr/bin/env python3
"""Draws the ice-cream shop's customers from the cast's cut-out pieces.

For each customer it writes two pictures on one frame, so that they can replace each other in place:
`customer-<name>` (waiting, with a thought bubble that shows the treat it wants) and
`customer-<name>-holding` (happy, the treat in its raised right hand). The pivot of both is the
middle of the character's body, 1.4 units above the ground: where a treat is brought. Run it from the repository's root after changing
the cast or the treats; it rewrites content/pictures/icecream/customer-*.svg.
"""
import json
import math
import re
from pathlib import Path

from puzzles import INK, shadow

CAST = Path("content/pictures/cast")
ICECREAM = Path("content/pictures/icecream")

# name: (character, colour, treat picture, treat parameters)
CUSTOMERS = {
    "bear-purple": ("bear", "purple", "treat-strawberry", {}),
    "fox-orange": ("fox", "orange", "treat-sundae", {}),
    "rabbit-tan": ("rabbit", "tan", "treat-lolly", {"colour": "#ff9430", "light": "#ffd23c"}),
    "cat-grey": ("cat", "grey", "treat-mint", {}),
    "bear-blue": ("bear", "blue", "treat-soft", {}),
    "fox-yellow": ("fox", "yellow", "treat-three-scoops", {}),
    "cat-pink": ("cat", "pink", "treat-chocolate", {}),
    "rabbit-green": ("rabbit", "green", "treat-shaved-ice", {}),
    "fox-red": ("fox", "red", "treat-vanilla-chocolate", {}),
    "bear-yellow": ("bear", "yellow", "treat-lolly", {"colour": "#f0483e", "light": "#ff8ab8"}),
}
HOLD_TURN = 60  # degrees, anticlockwise: the right arm held out with the treat
TREAT_HAND = 1.75  # units: the treat's height in the hand
TREAT_BUBBLE = 1.35  # and in the bubble
BUBBLE_R = 1.0
CHEST = 140  # the pivot's height above the ground, in SVG units


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def translate(x, y):
    return [[1, 0, x], [0, 1, y], [0, 0, 1]]


def rotate(deg):
    # Anticlockwise with y up is clockwise in the SVG's y-down frame.
    r = math.radians(-deg)
    return [[math.cos(r), -math.sin(r), 0], [math.sin(r), math.cos(r), 0], [0, 0, 1]]


def apply(m, x, y):
    return (m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2])


def read_svg(path, params, prefix):
    text = path.read_text()
    for k, v in params.items():
        text = text.replace("{{" + k + "}}", v)
    root = re.search(r"<svg[^>]*>", text).group(0)
    vb = [float(v) for v in re.search(r'viewBox="([^"]+)"', root).group(1).split()]
    pivot = re.search(r'data-pivot="([^"]+)"', root)
    fx, fy = (float(v) for v in pivot.group(1).split()) if pivot else (0.5, 0.5)
    body = text[text.index(root) + len(root): text.rindex("</svg>")]
    body = re.sub(r"<!--.*?-->", "", body, flags=re.S)
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    body = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', body)
    px = vb[0] + fx * vb[2]
    py = vb[1] + (1 - fy) * vb[3]
    return body, vb, (px, py)


def colours(character):
    table = CAST / character / "body.variants.json"
    return {k: v["colour"] for k, v in json.loads(table.read_text()).items()}


# A cub's body plan, for pieces(): a larger head on a smaller body with shorter legs.
CUB = {"body": 0.86, "leg-left": 0.8, "leg-right": 0.8, "head": 1.24}

# Kivro's orange tuft and its highlight on the bear's head, which the cubs have not.
TUFT = re.compile(r'<path d="M-10-128[^>]*/>\s*<path d="M-4-170[^>]*/>')


def pieces(character, colour, pose, skip=frozenset({"eyes-shut", "mouth-sad"}), scales=None, paint=None, cub=False):
    """The character's pieces in drawing order, each as (svg group, matrix, viewBox), without those in `skip`.

    `scales` grows or shrinks a piece about its joint, its children with it; `paint` is the colour
    itself (a hex or a variant's parameter) instead of the named `colour`; a `cub` bear has no tuft."""
    rig = json.loads((CAST / character / "rig.json").read_text())
    hexes = colours(character)
    by_name = {p["name"]: p for p in rig["pieces"]}
    mats = {}

    def matrix(name):
        if name in mats:
            return mats[name]
        p = by_name[name]
        parent = matrix(p["parent"]) if p["parent"] else [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        s = (scales or {}).get(name, 1)
        m = mul(parent, mul(translate(100 * p["joint"][0], -100 * p["joint"][1]),
                            mul(rotate(pose.get(name, 0)), [[s, 0, 0], [0, s, 0], [0, 0, 1]])))
        mats[name] = m
        return m

    out = []
    for n, p in enumerate(sorted(rig["pieces"], key=lambda p: p["order"])):
        if p["name"] in skip:
            continue
        file = CAST / character / (p["name"] + ".svg")
        params = {"colour": paint or hexes.get(colour, "#888888")}
        body, vb, (px, py) = read_svg(file, params, f"{p['name']}-")
        if cub and p["name"] == "head":
            body, found = TUFT.subn("", body)
            assert found == 1, "the bear's head has changed: mend TUFT"
        m = mul(matrix(p["name"]), translate(-px, -py))
        out.append((p["name"], body, m, vb))
    return out


def hand(character, pose):
    """Where the right hand is, in the frame's SVG units: the arm's far end from its shoulder."""
    rig = json.loads((CAST / character / "rig.json").read_text())
    by_name = {p["name"]: p for p in rig["pieces"]}
    for name, body, m, vb in pieces(character, "", pose):
        if name == "arm-right":
            path = re.search(r'd="M([-\d.]+)[ ,]([-\d.]+)Q[-\d. ]+ ([-\d.]+) ([-\d.]+)"', body)
            return apply(m, float(path.group(3)), float(path.group(4)))
    return (100, -100)


def nested(treat, params, prefix, x, y, height, anchor_bottom=True):
    body, vb, _ = read_svg(ICECREAM / (treat + ".svg"), params, prefix)
    width = height * vb[2] / vb[3] * 100
    h = height * 100
    top = y - h if anchor_bottom else y - h / 2
    return (f'<svg x="{x - width / 2:.1f}" y="{top:.1f}" width="{width:.1f}" height="{h:.1f}" '
            f'viewBox="{" ".join(f"{v:g}" for v in vb)}">{body}</svg>')


def group(m, body):
    return (f'<g transform="matrix({m[0][0]:.4f} {m[1][0]:.4f} {m[0][1]:.4f} {m[1][1]:.4f} '
            f'{m[0][2]:.2f} {m[1][2]:.2f})">{body}</g>')


def picture(name, character, colour, treat, params, holding):
    rig = json.loads((CAST / character / "rig.json").read_text())
    height = rig["height"] * 100
    pose = {"arm-right": HOLD_TURN} if holding else {}
    parts = []
    parts.append(shadow(0, 0, 110, 18, ".16"))
    drawn = pieces(character, colour, pose)
    front = ""
    for piece, body, m, vb in drawn:
        parts.append(group(m, body))
    if holding:
        hx, hy = hand(character, pose)
        front = nested(treat, params, "t-", hx + 8, hy + 0.3 * TREAT_HAND * 100, TREAT_HAND)
        # The treat is held in front of the arm, the paw over its cone.
        arm = [p for p in drawn if p[0] == "arm-right"][0]
        parts.append(front)
        parts.append(f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="19" fill="{colours(character).get(colour, "#888")}"/>')
        parts.append(f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="19" fill="{INK}" opacity=".1"/>')
    else:
        bx, by = 135, -(height + 95)
        parts.append(f'<circle cx="62" cy="{-(height - 20):.0f}" r="13" fill="#fff"/>')
        parts.append(f'<circle cx="84" cy="{-(height + 10):.0f}" r="20" fill="#fff"/>')
        parts.append(f'<circle cx="{bx}" cy="{by:.0f}" r="{BUBBLE_R * 100:.0f}" fill="#fff"/>')
        parts.append(f'<path d="M{bx - 92} {by + 36:.0f}a{BUBBLE_R * 100:.0f} {BUBBLE_R * 100:.0f} 0 0 0 184 0'
                     f'a104 104 0 0 1-184 0z" fill="{INK}" opacity=".08"/>')
        parts.append(nested(treat, params, "t-", bx, by, TREAT_BUBBLE, anchor_bottom=False))
    # One frame for both pictures of a customer.
    left, right = -150, 260
    top, bottom = -(height + 95 + BUBBLE_R * 100 + 20), 30
    w, h = right - left, bottom - top
    pivot = (-left / w, (bottom + CHEST) / h)
    kind = "holding its treat" if holding else "waiting, thinking of its treat"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{left} {top:.0f} {w} {h:.0f}" '
            f'data-pivot="{pivot[0]:.4f} {pivot[1]:.4f}">\n'
            f'  <!-- A customer of the ice-cream shop, the {colour} {character}, {kind}. Drawn by '
            f'tools/art/customers.py from the cast\'s pieces. -->\n  ' + "\n  ".join(parts) + "\n</svg>\n")


def main():
    for old in ICECREAM.glob("customer-*.svg"):
        old.unlink()
    for name, (character, colour, treat, params) in CUSTOMERS.items():
        for holding in (False, True):
            suffix = "-holding" if holding else ""
            (ICECREAM / f"customer-{name}{suffix}.svg").write_text(
                picture(name, character, colour, treat, params, holding))


if __name__ == "__main__":
    main()
