#!/usr/bin/env python3
"""Draws the school game's things to pick up from the things to wear.

A thing to wear has its pivot on the neck joint, so that it sits right on a head; a thing lying on
the classroom floor to be picked up wants its pivot in its middle and a sticker rim. For each thing
this writes `content/pictures/school/thing-<name>.svg`: the same drawing, its pivot in the middle,
with a sticker. Run it from the repository's root after changing a thing to wear.
"""
import re
from pathlib import Path

SOURCES = {
    "crown": "content/pictures/cast/wear/crown.svg",
    "sunhat": "content/pictures/cast/wear/sunhat.svg",
    "cap": "content/pictures/school/cap.svg",
    "sunglasses": "content/pictures/cast/wear/sunglasses.svg",
    "scarf": "content/pictures/cast/wear/scarf.svg",
    "bow-tie": "content/pictures/school/bow-tie.svg",
    "winter-hat": "content/pictures/cast/wear/winter-hat.svg",
    "bow": "content/pictures/school/bow.svg",
}
OUT = Path("content/pictures/school")


# Every thing lying ready fits this box (SVG units, 100 a world unit), so that the small and the big
# thing of a level differ by their scale alone. It is wider than tall things need, so that a flat
# thing (the sunglasses, the sunhat, the cap) covers about as much as the others and is as easy to grab.
BOX = (260, 140)
MARGIN = 6  # room for strokes that reach past the worn picture's frame


def main():
    for name, source in SOURCES.items():
        text = Path(source).read_text()
        root = re.match(r'<svg [^>]*viewBox="([^"]*)"[^>]*>', text)
        if not root:
            raise SystemExit(f"{source}: no viewBox on the root")
        x, y, w, h = (float(v) for v in root.group(1).split())
        x, y, w, h = x - MARGIN, y - MARGIN, w + 2 * MARGIN, h + 2 * MARGIN
        scale = min(BOX[0] / w, BOX[1] / h)
        body = text[root.end():text.rindex("</svg>")]
        body = re.sub(r"\s*<!--.*?-->", "", body, count=1, flags=re.S)
        view = " ".join(f"{v * scale:.1f}" for v in (x, y, w, h))
        (OUT / f"thing-{name}.svg").write_text(
            f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view}" data-extra="sticker" data-ppu="256">\n'
            f"  <!-- The {name.replace('-', ' ')} lying ready to be picked up: the drawing of the thing to wear,\n"
            f"       fitted to {BOX[0] / 100:g} x {BOX[1] / 100:g} units, its pivot in its middle. Written by tools/art/school_things.py. -->\n"
            f'  <g transform="scale({scale:.4f})">{body}</g>\n'
            "</svg>\n")


if __name__ == "__main__":
    main()
