#!/usr/bin/env python3
"""Draws the pictures of the vehicles-by-size game from the cast's cut-out pieces and our own shapes.

It writes into content/pictures/sizes/:
- `driver-<i>`: the three drivers standing, small (i = 0, the rabbit), middle (1, the fox) and big
  (2, the bear), pivot at their feet, as stickers to pick up;
- `<kind>-<i>` and `<kind>-<i>-aboard`: each vehicle of the five levels in the three sizes, empty and
  with driver i in its seat, on one frame each, so that they replace each other in place. The pivot is
  the seat, where a driver is brought; the ground is 1.7 units times the size's scale below it. The
  wheels are loose (vehicles/tyre) and not drawn; `WHEELS` below gives where they go;
- `sign-<kind>`: the road sign that names a level's vehicle, pivot at the foot of its post;
- `tunnel`, `clouds`: the scenery drawn in front of the vehicles, which they drive and fly into;
- `lights`: the traffic light shown at the start; `menu`: the game's picture for its train car.

It also writes content/pictures/backdrops/road.svg. Run it from the repository's root.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import customers  # noqa: E402
import puzzles  # noqa: E402

OUT = Path("content/pictures/sizes")
INK = puzzles.INK
# Per size: the vehicle's scale and the driver (character, colour, scale).
VEHICLE_SCALE = [0.5, 0.7, 1.0]
DRIVERS = [("rabbit", "tan", 0.62), ("fox", "orange", 0.9), ("bear", "purple", 1.3)]
GROUND = 170  # SVG units below the seat at scale 1
HIP = 42  # the rigs' hips above their feet, in rig units
TYRE_RADIUS = 74  # vehicles/tyre, in its own SVG units


def shade(hex_colour, f):
    """The colour mixed toward ink (f < 0) or white (f > 0)."""
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    t = (255, 255, 255) if f > 0 else (0x3b, 0x2f, 0x5c)
    return "#" + "".join(f"{round(v + (w - v) * abs(f)):02x}" for v, w in zip(c, t))


def character(name, colour, scale, seated):
    """The character's pieces as SVG, feet (or hips, when seated) at the origin."""
    parts = []
    for piece, body, m, vb in customers.pieces(name, colour, {}):
        if seated and piece.startswith("leg"):
            continue
        parts.append(customers.group(m, body))
    shift = HIP * scale if seated else 0
    return f'<g transform="translate(0 {shift:.1f}) scale({scale})">' + "".join(parts) + "</g>"


def wheel_arch(x, r):
    return f'<path d="M{x - r - 14} {GROUND - 60}a{r + 14} {r + 14} 0 0 1 {2 * r + 28} 0z" fill="{INK}" opacity=".22"/>'


# Each kind: colour, wheels ((x, y, radius) in SVG units at scale 1, y down from the seat), and two
# layers of drawing around the driver: behind and in front.
def car(c):
    back = (f'<rect x="-95" y="-130" width="70" height="130" rx="30" fill="{shade(c, -0.35)}"/>'
            f'<rect x="-85" y="-118" width="40" height="60" rx="18" fill="{shade(c, 0.3)}" opacity=".6"/>')
    front = (f'<path d="M-300 60q0-80 60-80h160q20 40 80 40t80-40h150q90 0 130 60l20 40q6 36-30 36h-610q-40 0-40-36z"'
             f' fill="{c}"/>'
             f'<path d="M-300 80h660q-4 36-30 36h-600q-30 0-30-36z" fill="{INK}" opacity=".18"/>'
             f'<rect x="-270" y="-2" width="120" height="14" rx="7" fill="#fff" opacity=".4"/>'
             f'<path d="M150 -24l40-80" stroke="#bfe6ff" stroke-width="16" stroke-linecap="round"/>'
             f'<circle cx="338" cy="40" r="18" fill="#ffd23c"/><rect x="-310" y="20" width="22" height="30" rx="8" fill="#f0483e"/>'
             + wheel_arch(-190, 62) + wheel_arch(200, 62))
    return back, front


def fire_engine(c):
    back = (f'<rect x="-335" y="-230" width="300" height="240" rx="30" fill="{shade(c, -0.25)}"/>'
            f'<g stroke="#c2c7d6" stroke-width="14" stroke-linecap="round"><path d="M-320 -262h290M-320 -222h290"/>'
            + "".join(f'<path d="M{x} -262v40"/>' for x in range(-300, -20, 50)) + '</g>'
            f'<rect x="-250" y="-290" width="70" height="36" rx="14" fill="#2f8fef"/>'
            f'<rect x="-240" y="-284" width="24" height="14" rx="7" fill="#fff" opacity=".6"/>')
    front = (f'<path d="M-340 -20q0-30 30-30h240q20 40 70 40t70-40h130q50 0 80 40l60 80v70q0 30-30 30h-620q-30 0-30-30z"'
             f' fill="{c}"/>'
             f'<path d="M-340 80h680v20q0 30-30 30h-620q-30 0-30-30z" fill="{INK}" opacity=".18"/>'
             f'<rect x="-320" y="20" width="250" height="16" rx="8" fill="#fff8e7" opacity=".9"/>'
             f'<path d="M140 -40l30-70" stroke="#bfe6ff" stroke-width="16" stroke-linecap="round"/>'
             f'<circle cx="325" cy="50" r="18" fill="#ffd23c"/><rect x="-350" y="20" width="22" height="30" rx="8" fill="#ff9430"/>'
             + wheel_arch(-200, 64) + wheel_arch(190, 64))
    return back, front


def plane(c):
    back = (f'<path d="M-330 -10l-40-190q-4-24 20-20l60 20 90 150z" fill="{shade(c, -0.3)}"/>'
            f'<path d="M-40 -40h120l-40 -30h-60z" fill="{shade(c, -0.2)}"/>')
    front = (f'<path d="M-330 -40q0-30 40-30h90q40 50 120 50t110-50h150q90 0 130 60q10 30-10 50q-60 50-200 50h-390'
             f'q-40 0-40-40z" fill="{c}"/>'
             f'<path d="M-330 30q260 20 620 -10q-40 60-180 60h-400q-40 0-40-40z" fill="{INK}" opacity=".15"/>'
             f'<path d="M-120 20h300q30 0 30 20t-30 20h-300q-30 0-30-20t30-20z" fill="{shade(c, -0.3)}"/>'
             f'<path d="M-60 60l-20 75M120 60l10 75" stroke="#a0a6b8" stroke-width="14" stroke-linecap="round"/>'
             f'<path d="M90 -70l30 -50" stroke="#bfe6ff" stroke-width="16" stroke-linecap="round"/>'
             f'<ellipse cx="335" cy="5" rx="14" ry="22" fill="#ffd23c"/>'
             f'<g fill="#a0a6b8"><ellipse cx="350" cy="-60" rx="10" ry="52"/><ellipse cx="350" cy="70" rx="10" ry="52"/></g>'
             f'<circle cx="-250" cy="-30" r="22" fill="#fff" opacity=".35"/><circle cx="-180" cy="-30" r="22" fill="#fff" opacity=".35"/>')
    return back, front


def tractor(c):
    back = (f'<rect x="-70" y="-150" width="60" height="150" rx="24" fill="{shade(c, -0.4)}"/>'
            f'<path d="M210 -20v-130" stroke="{INK}" stroke-width="22" stroke-linecap="round" opacity=".7"/>'
            f'<path d="M70 -40l40 -70" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
            f'<ellipse cx="112" cy="-112" rx="40" ry="12" fill="{INK}"/>')
    front = (f'<path d="M-260 -20q0-40 40-40h140q30 0 40 40h300q40 0 40 40v80q0 30-30 30h-500q-30 0-30-30z" fill="{c}"/>'
             f'<path d="M-260 80h560q0 50-30 50h-500q-30 0-30-50z" fill="{INK}" opacity=".18"/>'
             f'<g fill="#fff8e7" opacity=".8"><rect x="40" y="20" width="16" height="60" rx="8"/><rect x="80" y="20" width="16"'
             f' height="60" rx="8"/><rect x="120" y="20" width="16" height="60" rx="8"/></g>'
             f'<path d="M-300 70a140 140 0 0 1 280 0" fill="none" stroke="{shade(c, -0.3)}" stroke-width="30" stroke-linecap="round"/>'
             f'<circle cx="318" cy="40" r="16" fill="#ffd23c"/>')
    return back, front


def racer(c):
    back = (f'<path d="M-340 -130h110l20 120h-60z" fill="{shade(c, -0.6)}"/>'
            f'<rect x="-60" y="-80" width="50" height="80" rx="20" fill="{shade(c, -0.35)}"/>')
    front = (f'<path d="M-330 40q0-60 60-60h200q30 30 80 30t80-30h120q160 30 180 70q14 40-20 50h-660q-40 0-40-40z" fill="{c}"/>'
             f'<path d="M-330 60h700q-4 30-26 30h-640q-34 0-34-30z" fill="{INK}" opacity=".18"/>'
             f'<circle cx="-160" cy="30" r="34" fill="#fff8e7"/><circle cx="-160" cy="30" r="18" fill="{shade(c, -0.3)}"/>'
             f'<path d="M120 -16l30 -50" stroke="#bfe6ff" stroke-width="14" stroke-linecap="round"/>'
             f'<rect x="-250" y="0" width="60" height="12" rx="6" fill="#fff" opacity=".4"/>'
             + wheel_arch(-200, 66) + wheel_arch(220, 66))
    return back, front


# kind: (drawing, colour, wheels (x, y, r) at scale 1, the sign's Noto picture)
KINDS = {
    "car": (car, "#ff8ab8", [(-190, 108, 62), (200, 108, 62)], "automobile"),
    "fire-engine": (fire_engine, "#f0483e", [(-200, 106, 64), (190, 106, 64)], "fire-engine"),
    "plane": (plane, "#2f8fef", [(-80, 125, 45), (130, 125, 45)], "airplane"),
    "tractor": (tractor, "#4cc15a", [(-160, 60, 110), (220, 110, 60)], "tractor"),
    "racer": (racer, "#ff9430", [(-200, 104, 66), (220, 104, 66)], "racing-car"),
}
# The frame of every vehicle picture at scale 1, (left, top, right, bottom), y down from the seat.
FRAME = (-400, -480, 420, GROUND + 20)


def svg(viewbox, pivot, comment, body, extra=""):
    vb = " ".join(f"{v:.1f}" for v in viewbox)
    extra_attr = f' data-extra="{extra}"' if extra else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{vb}" data-pivot="{pivot[0]:.4f} {pivot[1]:.4f}"'
            f'{extra_attr}>\n  <!-- {comment} Drawn by tools/art/vehicles_by_size.py. -->\n  {body}\n</svg>\n')


def vehicle(kind, size, aboard):
    draw, colour, _, _ = KINDS[kind]
    s = VEHICLE_SCALE[size]
    back, front = draw(colour)
    who, hue, cs = DRIVERS[size]
    driver = character(who, hue, cs / s, True) if aboard else ""
    shadow = puzzles.shadow(10, GROUND, 380, 22, ".16")
    body = f'<g transform="scale({s})">{shadow}{back}{driver}{front}</g>'
    left, top, right, bottom = (v * s for v in FRAME)
    pivot = (-left / (right - left), bottom / (bottom - top))
    state = f"with the {who} aboard" if aboard else "empty"
    return svg((left, top, right - left, bottom - top), pivot,
               f"The {['small', 'middle', 'big'][size]} {kind} of the vehicles-by-size game, {state}; pivot on the seat.",
               body)


def driver(size):
    who, hue, cs = DRIVERS[size]
    xs, ys = [], []
    for _, _, m, vb in customers.pieces(who, hue, {}):
        for x in (vb[0], vb[0] + vb[2]):
            for y in (vb[1], vb[1] + vb[3]):
                px, py = customers.apply(m, x, y)
                xs.append(px * cs)
                ys.append(py * cs)
    left, right, top, bottom = min(xs) - 10, max(xs) + 10, min(ys) - 10, 30 * cs
    body = puzzles.shadow(0, 0, round(100 * cs), round(16 * cs), ".16") + character(who, hue, cs, False)
    return svg((left, top, right - left, bottom - top), (-left / (right - left), bottom / (bottom - top)),
               f"Driver {size} of the vehicles-by-size game, the {who}, standing; pivot at its feet.", body, "sticker")


def sign(kind):
    picture = KINDS[kind][3]
    body = (puzzles.shadow(0, 0, 50, 10, ".16") +
            f'<rect x="-10" y="-200" width="20" height="200" rx="8" fill="#a0a6b8"/>'
            f'<rect x="0" y="-200" width="10" height="200" rx="5" fill="{INK}" opacity=".12"/>'
            f'<circle cx="0" cy="-280" r="96" fill="#2f8fef"/><circle cx="0" cy="-280" r="80" fill="#fff8e7"/>'
            + puzzles.noto(picture, 0, -218, 124) +
            f'<path d="M-70 -310a80 80 0 0 1 50-48" stroke="#fff" stroke-width="10" fill="none" stroke-linecap="round" opacity=".6"/>')
    return svg((-110, -390, 220, 410), (0.5, 20 / 410), f"The road sign of the {kind} level.", body)


def lights():
    body = (puzzles.shadow(0, 0, 60, 12, ".16") +
            f'<rect x="-12" y="-200" width="24" height="200" rx="8" fill="#a0a6b8"/>'
            f'<rect x="-70" y="-480" width="140" height="300" rx="40" fill="{INK}"/>'
            f'<circle cx="0" cy="-420" r="36" fill="#f0483e" opacity=".3"/><circle cx="0" cy="-330" r="36" fill="#ffd23c" opacity=".3"/>'
            f'<circle cx="0" cy="-240" r="54" fill="#4cc15a" opacity=".35"/><circle cx="0" cy="-240" r="36" fill="#4cc15a"/>'
            f'<circle cx="-10" cy="-252" r="10" fill="#fff" opacity=".6"/>')
    return svg((-100, -500, 200, 520), (0.5, 20 / 520), "The traffic light that starts the game, green.", body)


def menu():
    """A small, a middle and a big car with their drivers aboard, on a 4 x 3 picture."""
    cars = []
    for x, ground, size, s in ((265, 200, 2, 0.33), (110, 262, 1, 0.25), (300, 288, 0, 0.17)):
        back, front = car("#f0483e")
        who, hue, cs = DRIVERS[size]
        driver = character(who, hue, cs / VEHICLE_SCALE[size], True)
        tyres = "".join(f'<circle cx="{wx}" cy="{wy}" r="{r}" fill="{INK}"/><circle cx="{wx}" cy="{wy}" r="{r * 0.5}"'
                        f' fill="#e6e9f2"/>' for wx, wy, r in KINDS["car"][2])
        shadow = puzzles.shadow(10, GROUND, 380, 26, ".16")
        cars.append(f'<g transform="translate({x} {ground - GROUND * s}) scale({s})">{shadow}{back}{driver}{front}{tyres}</g>')
    return svg((0, 0, 400, 300), (0.5, 0.5), "The vehicles-by-size game on its train car.", "".join(cars))


def tunnel():
    """The hill that the road goes into, drawn in front of the vehicles: the tunnel's dark mouth
    starts 0.4 units right of the picture's left edge; the pivot is the bottom left, on the road's
    lower edge."""
    body = ('<path d="M0 700V260q0-200 220-250q320-50 580 80V700z" fill="#5cbf4e"/>'
            '<path d="M0 700V260q0-200 220-250q40-8 80-10q-200 60-240 260V700z" fill="#7fd064"/>'
            '<path d="M20 700V330a220 220 0 0 1 440 0V700z" fill="#b9a58a"/>'
            '<path d="M60 700V330a180 180 0 0 1 360 0V700z" fill="#2e2547"/>'
            '<path d="M60 330a180 180 0 0 1 180-180v40a140 140 0 0 0-140 140V700H60z" fill="#3b2f5c" opacity=".6"/>'
            + "".join(f'<rect x="{x}" y="{y}" width="44" height="26" rx="9" fill="#cdbb9f"/>'
                      for x, y in ((24, 640), (24, 560), (24, 480), (24, 400), (418, 640), (418, 560), (418, 480), (418, 400)))
            + puzzles.grass(560, 700, 1.2, "#4fa83c") + puzzles.grass(700, 420, 1.0, "#4fa83c")
            + puzzles.flower(620, 300, 1.2))
    return svg((0, 0, 800, 700), (0, 0), "The hill with the road's tunnel, in front of the vehicles.", body)


def clouds():
    """A bank of clouds at the right, in front of the aeroplanes that fly into it: a row of round puffs
    inside a frame 4.2 units high, whose pivot stands 3 above the middle, so that the bank is whole
    inside the top of every screen; it runs on past the right edge. It is solid from 0.3 units right of
    its left edge and 0.4 above its bottom up to the aeroplanes' tails where they stop; pivot at the
    bottom left."""
    w, h = 1420, 420
    # (x, y, r): the bottom row, the left end, then the tops, highest where the big aeroplane's tail stops.
    puffs = [(x, h - 128 + (i % 3 - 1) * 3, 110) for i, x in enumerate(range(140, w + 120, 120))]
    puffs += [(120, h - 150, 120), (128, 190, 108), (210, 140, 120), (420, 138, 128), (620, 165, 125),
              (820, 175, 125), (1020, 170, 125), (1220, 180, 125), (1420, 172, 128)]
    under = "".join(f'<circle cx="{x}" cy="{y + 14}" r="{r}"/>' for x, y, r in puffs)
    over = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in puffs)
    core = f'<rect x="128" y="160" width="{w}" height="140"/>'
    tops = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in
                   ((180, 100, 42), (390, 70, 52), (600, 105, 45), (810, 115, 42), (1010, 110, 45), (1210, 120, 42)))
    body = f'<g fill="#cfe6f7">{under}</g><g fill="#fff">{core}{over}</g><g fill="#f3faff">{tops}</g>'
    return svg((0, 0, w, h), (0, 0), "The bank of clouds that the aeroplanes fly into.", body)


def road():
    w, h = 3400, 1800
    parts = [
        '<defs><linearGradient id="sky" x2="0" y2="1"><stop stop-color="#7fd0fb"/>'
        '<stop offset=".6" stop-color="#e3f7ff"/></linearGradient></defs>',
        f'<rect width="{w}" height="{h}" fill="url(#sky)"/>',
        puzzles.sun(1250, 220, 110),
        puzzles.cloud(520, 300, 1.4), puzzles.cloud(1900, 200, 0.9, 0.85),
        # Far: pale hills and the rooftops of a town.
        '<path d="M0 900q500-170 1000-60t900-40t900 20t600-40V1400H0z" fill="#cdebd6"/>',
        puzzles.house(700, 930, 0.45, "#f4f1ff", "#e8b7c6", "#c7def3"),
        puzzles.house(900, 915, 0.35, "#f4f1ff", "#c6d9f2", "#c7def3"),
        puzzles.house(2300, 900, 0.4, "#f4f1ff", "#f2d3a8", "#c7def3"),
        # Middle: the meadow where the drivers wait.
        '<path d="M0 1000q600-80 1200-30t1200-10t1000 20V1400H0z" fill="#9bdc72"/>',
        '<path d="M0 1120q800-60 1700-20t1700 0V1500H0z" fill="#7fcd5a"/>',
        puzzles.tree(250, 1130, 1.3), puzzles.tree(3180, 1080, 1.1, "#5cbf4e", "#3a9c48"),
        puzzles.grass(800, 1250), puzzles.grass(1500, 1240, 0.9), puzzles.grass(2300, 1250),
        puzzles.flower(600, 1260), puzzles.flower(2050, 1270, 1.0, "#ff8ab8"),
        # The road.
        '<rect y="1300" width="3400" height="40" fill="#e6e9f2"/>',
        '<rect y="1340" width="3400" height="300" fill="#8b8fa8"/>',
        '<rect y="1340" width="3400" height="30" fill="#3b2f5c" opacity=".12"/>',
        "".join(f'<rect x="{x}" y="1484" width="140" height="16" rx="8" fill="#fff8e7" opacity=".8"/>'
                for x in range(40, 3400, 260)),
        '<rect y="1640" width="3400" height="30" fill="#e6e9f2"/>',
        # Near: bright grass.
        '<rect y="1670" width="3400" height="130" fill="#66bf4a"/>',
        puzzles.grass(300, 1760, 1.2), puzzles.grass(1200, 1770, 1.1), puzzles.grass(2100, 1760, 1.2),
        puzzles.flower(700, 1740), puzzles.flower(1700, 1750, 1.0, "#ffd23c", "#ff9430"),
    ]
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3400 1800">\n  <!-- A road through the meadow'
            ' with a town far away and a tunnel into the hill at the right. Drawn by tools/art/vehicles_by_size.py. -->\n  '
            + "\n  ".join(parts) + "\n</svg>\n")


def main():
    OUT.mkdir(exist_ok=True)
    for size in range(3):
        (OUT / f"driver-{size}.svg").write_text(driver(size))
        for kind in KINDS:
            (OUT / f"{kind}-{size}.svg").write_text(vehicle(kind, size, False))
            (OUT / f"{kind}-{size}-aboard.svg").write_text(vehicle(kind, size, True))
    for kind in KINDS:
        (OUT / f"sign-{kind}.svg").write_text(sign(kind))
    (OUT / "lights.svg").write_text(lights())
    (OUT / "menu.svg").write_text(menu())
    (OUT / "tunnel.svg").write_text(tunnel())
    (OUT / "clouds.svg").write_text(clouds())
    Path("content/pictures/backdrops/road.svg").write_text(road())


if __name__ == "__main__":
    main()
