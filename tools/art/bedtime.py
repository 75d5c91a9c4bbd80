#!/usr/bin/env python3
"""Draws the good-night game's two bears from the cast's cut-out pieces.

The big one is Kivro, purple; the little one is a honey-yellow cub with a larger head, shorter
limbs and a pink bow, so that a child tells them apart by more than size. For each, three pictures
share one frame, so that the game can swap them in place: `<name>` (awake, waiting for its things),
`<name>-cap` (in its nightcap) and `<name>-asleep` (cap on, eyes shut, a few z's). The pivot is the
frame's middle: the game's resting places for the things are given from it, in units (the head
about 0.9 above it, the feet 1.4 below). Run it from the repository's root after changing the cast;
it rewrites content/pictures/goodnight/bear*.svg and cub*.svg.
"""
from pathlib import Path

from customers import CUB, colours, group, pieces

GOODNIGHT = Path("content/pictures/goodnight")
CHARACTER = "bear"
# name: (colour, size of the cast's, pieces grown about their joints, drawn over the head)
BEARS = {
    "bear": ("purple", 0.86, {}, ""),
    "cub": ("yellow", 0.84, CUB, "bow"),
}
FEET = 140  # SVG units below the pivot
# The frame, in SVG units around the pivot (y down).
LEFT, TOP, WIDTH, HEIGHT = -165, -215, 330, 375

# A nightcap in the head's own units (its pivot on the neck, y down), in the colours of the
# nightcap that the child brings: it sits between the ears and flops to the right.
NIGHTCAP = """
<path d="M-62-130q-4-92 70-124q52-20 96 18q20 22 8 52q-40-44-80-20q-20 18-22 74z" fill="#2373c4"/>
<path d="M-56-132q-2-84 66-114q46-16 84 14q14 16 8 34q-40-36-82-12q-22 18-24 78z" fill="#2f8fef"/>
<clipPath id="cap"><path d="M-56-132q-2-84 66-114q46-16 84 14q14 16 8 34q-40-36-82-12q-22 18-24 78z"/></clipPath>
<g clip-path="url(#cap)" fill="#fff8e7" opacity=".9"><path d="M-80-150l200-90v22l-200 90z"/><path d="M-80-200l200-90v22l-200 90z"/></g>
<rect x="-72" y="-148" width="144" height="36" rx="18" fill="#fff8e7"/>
<rect x="-72" y="-128" width="144" height="16" rx="8" fill="#e6dccb"/>
<circle cx="112" cy="-178" r="24" fill="#ffd23c"/>
<circle cx="106" cy="-184" r="8" fill="#fff" opacity=".6"/>
"""

# A pink bow on the top of the head, in the head's units: the cub's own mark.
BOW = """
<path d="M4-150q-44-40-66-18q-12 22 10 40q26 12 56-22z" fill="#e0628f"/>
<path d="M4-150q44-40 66-18q12 22-10 40q-26 12-56-22z" fill="#e0628f"/>
<path d="M2-152q-40-32-58-14q-8 16 8 30q22 10 50-16z" fill="#ff8ab8"/>
<path d="M6-152q40-32 58-14q8 16-8 30q-22 10-50-16z" fill="#ff8ab8"/>
<path d="M-44-160q10-8 22-2" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" opacity=".55"/>
<circle cx="4" cy="-148" r="17" fill="#e0628f"/><circle cx="2" cy="-151" r="12" fill="#ff8ab8"/>
"""

# A sleeping mouth: a small calm smile, in the head's units.
SLEEPY_MOUTH = '<path d="M-14-22q14 12 28 0" fill="none" stroke="#3b2f5c" stroke-width="7" stroke-linecap="round"/>'


def z(x, y, size, opacity):
    s = size
    return (f'<path d="M{x - s:.0f} {y - s:.0f}h{2 * s:.0f}l{-2 * s:.0f} {2 * s:.0f}h{2 * s:.0f}" fill="none" '
            f'stroke="#fff8e7" stroke-width="{s * 0.45:.1f}" stroke-linecap="round" stroke-linejoin="round" '
            f'opacity="{opacity}"/>')


def picture(name, cap, asleep):
    colour, scale, scales, mark = BEARS[name]
    skip = {"eyes-open", "mouth-happy", "mouth-sad"} if asleep else {"eyes-shut", "mouth-sad"}
    pose = {"arm-left": 18, "arm-right": -18} if asleep else {}
    drawn = pieces(CHARACTER, colour, pose, skip=skip, scales=scales, cub=mark == "bow")
    inner = []
    for _, body, m, _ in drawn:
        inner.append(group(m, body))
    head = [m for name, _, m, _ in drawn if name == "head"][0]
    if asleep:
        inner.append(group(head, SLEEPY_MOUTH))
    if mark == "bow" and not cap:
        inner.append(group(head, BOW))
    if cap:
        inner.append(group(head, NIGHTCAP))
    parts = [f'<ellipse cx="0" cy="{FEET}" rx="{105 * scale:.0f}" ry="16" fill="#1d1640" opacity=".28"/>',
             f'<g transform="translate(0 {FEET}) scale({scale})">' + "".join(inner) + "</g>"]
    if asleep:
        # Up to the right of the head, under the pompom: the milk stands on the left.
        parts += [z(104, -38, 10, 0.95), z(128, -72, 12, 0.85), z(150, -106, 14, 0.75)]
    kind = ("asleep in its nightcap" if asleep else "in its nightcap") if cap else "awake, waiting for bedtime"
    who = "big bear, Kivro" if name == "bear" else "little bear, a cub"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{LEFT} {TOP} {WIDTH} {HEIGHT}" '
            f'data-pivot="{-LEFT / WIDTH:.4f} {(TOP + HEIGHT) / HEIGHT:.4f}">\n'
            f'  <!-- The good-night {who}, {kind}. Drawn by tools/art/bedtime.py from the cast\'s pieces. -->\n  '
            + "\n  ".join(parts) + "\n</svg>\n")


def main():
    for name, (colour, _, _, _) in BEARS.items():
        assert colour in colours(CHARACTER)
        for suffix, cap, asleep in (("", False, False), ("-cap", True, False), ("-asleep", True, True)):
            (GOODNIGHT / f"{name}{suffix}.svg").write_text(picture(name, cap, asleep))


if __name__ == "__main__":
    main()
