#!/usr/bin/env python3
"""Lays out the counted groups of sea creatures of the underwater number games.

Each group shows exactly its number of one creature, in rows that the eye counts at a glance
(the dots of a die up to six, then rows of three and two, ten as two, three, three and two). The
creatures are drawn as large as the card allows: rows that alternate in length nest into each other.
Run it from the repository's root; it rewrites the variant tables of
content/pictures/underwater/count.svg and group.svg.
"""
import json
from pathlib import Path

UNDERWATER = Path("content/pictures/underwater")
THINGS = {
    "fish": "tropical-fish",
    "shell": "spiral-shell",
    "crab": "crab",
    "octopus": "octopus",
    "blowfish": "blowfish",
}
# Row lengths, top to bottom, of each number.
ROWS = {
    1: [1],
    2: [2],
    3: [1, 2],
    4: [2, 2],
    5: [2, 1, 2],
    6: [3, 3],
    7: [2, 3, 2],
    8: [3, 2, 3],
    9: [3, 3, 3],
    10: [2, 3, 3, 2],
}
BOX = 250  # the card's inner pane is 256 across; keep a thin margin
GAP = 0.95  # a creature fills this share of its cell
NEST = 0.82  # the height of a row that is offset from its neighbours, in cells


def layout(rows):
    """Returns the cell's size and the cells' centres in card units, the card's middle at 0."""
    widest = max(rows)
    steps = [NEST if abs(a - b) == 1 else 1.0 for a, b in zip(rows, rows[1:])]
    cell = min(BOX / widest, BOX / (1 + sum(steps)), 118)
    places = []
    y = -cell * sum(steps) / 2
    for r, count in enumerate(rows):
        if r > 0:
            y += cell * steps[r - 1]
        for i in range(count):
            x = (i - (count - 1) / 2) * cell
            places.append((x, y))
    return cell, places


def items(picture, n):
    cell, places = layout(ROWS[n])
    size = cell * GAP
    return "".join(
        f'<use href="noto:{picture}" x="{x - size / 2:.1f}" y="{y - size / 2:.1f}" '
        f'width="{size:.1f}" height="{size:.1f}"/>'
        for x, y in places
    )


def main():
    table = {
        f"{thing}-{n}": {"items": items(picture, n)} for thing, picture in THINGS.items() for n in range(1, 11)
    }
    text = json.dumps(table, indent=1) + "\n"
    for name in ("count", "group"):
        (UNDERWATER / f"{name}.variants.json").write_text(text)


if __name__ == "__main__":
    main()
