#!/usr/bin/env python3
"""Draws the aeroplane game's passengers, bear cubs of the cast, in any colour of their variant table.

`traveller` is a whole cub waiting to board: the piece that the child drags. Its pivot is the
middle of its head, so that the head comes to the window that it is dropped on and the body
follows it in. `passenger` is the same cub's head alone, 2.2 units across with its pivot in the
middle: the faint face that a window waits for and the face that looks out of it in flight.
Both take `{{colour}}` from content/pictures/aeroplane/passenger.variants.json, which traveller's
table repeats. Run it from the repository's root after changing the cast; it rewrites
content/pictures/aeroplane/traveller.svg, traveller.variants.json and passenger.svg.
"""
import json
from pathlib import Path

from customers import CUB, group, mul, pieces, translate
from puzzles import shadow

AEROPLANE = Path("content/pictures/aeroplane")
PAINT = "{{colour}}"
BODY_SCALE = 0.72  # of the cast's size: 2.1 units from ears to feet
HEAD_SCALE = 0.98  # the head alone: ear to ear 2.04 of the passenger's 2.2
# The head's middle above its neck joint, in the head's own SVG units (y down).
HEAD_MIDDLE = -62


def scale(s):
    return [[s, 0, 0], [0, s, 0], [0, 0, 1]]


def head_matrix(drawn):
    return [m for name, _, m, _ in drawn if name == "head"][0]


def traveller():
    drawn = pieces("bear", "", {"arm-left": -24, "arm-right": 24}, scales=CUB, paint=PAINT, cub=True)
    head = head_matrix(drawn)
    # Moves the head's middle to the origin, the pivot.
    hx = head[0][1] * HEAD_MIDDLE + head[0][2]
    hy = head[1][1] * HEAD_MIDDLE + head[1][2]
    place = mul(scale(BODY_SCALE), translate(-hx, -hy))
    feet = -hy * BODY_SCALE
    parts = [shadow(0, round(feet), 78, 12, ".16")]
    parts += [group(mul(place, m), body) for _, body, m, _ in drawn]
    left, top, width, height = -90, -72, 180, round(feet) + 86
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{left} {top} {width} {height}" '
            f'data-pivot="{-left / width:.4f} {(top + height) / height:.4f}" data-extra="sticker">\n'
            f'  <!-- A passenger waiting to board: a whole cub of the cast, its pivot in the middle of its head. '
            f'Drawn by tools/art/passengers.py. -->\n  ' + "\n  ".join(parts) + "\n</svg>\n")


def passenger():
    drawn = pieces("bear", "", {}, paint=PAINT, cub=True)
    head = head_matrix(drawn)
    keep = {"head", "eyes-open", "mouth-happy"}
    # Each head piece relative to the head: the head's own matrix undone, its middle put at 110 110.
    inverse = [[1, 0, -head[0][2]], [0, 1, -head[1][2]], [0, 0, 1]]
    place = mul(translate(110, 110), mul(scale(HEAD_SCALE), translate(0, -HEAD_MIDDLE)))
    parts = [group(mul(place, mul(inverse, m)), body) for name, body, m, _ in drawn if name in keep]
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 220 220" data-extra="sticker">\n'
            '  <!-- A passenger\'s head, 2.2 units across: the cub of traveller.svg, to look out of a window. '
            'Drawn by tools/art/passengers.py. -->\n  ' + "\n  ".join(parts) + "\n</svg>\n")


def main():
    table = json.loads((AEROPLANE / "passenger.variants.json").read_text())
    (AEROPLANE / "traveller.variants.json").write_text(
        json.dumps({k: {"colour": v["colour"]} for k, v in table.items()}, indent=2) + "\n")
    (AEROPLANE / "traveller.svg").write_text(traveller())
    (AEROPLANE / "passenger.svg").write_text(passenger())


if __name__ == "__main__":
    main()
