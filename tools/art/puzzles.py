#!/usr/bin/env python3
"""Draws the jigsaw pictures: each a named subject in its setting, 14 x 10 units.

Every picture is a few layers of a place (pale far, middle, saturated ground), a soft shadow under
whatever stands, and its subject: Noto pictures by name and shapes drawn here (the dinosaurs the set
lacks, trees, bamboo, reeds). Run it from the repository's root; it writes
content/pictures/puzzle/<name>.svg for the pictures listed below and leaves the others alone.
"""
from pathlib import Path

OUT = Path("content/pictures/puzzle")
W, H = 1400, 1000
INK = "#3b2f5c"


def noto(name, x, y, size, flip=False, extra=""):
    """A Noto picture whose box's bottom middle stands at (x, y)."""
    left, top = x - size / 2, y - size
    if flip:
        return (f'<g transform="translate({2 * x:g} 0) scale(-1 1)"><use href="noto:{name}" x="{left:g}" y="{top:g}" '
                f'width="{size:g}" height="{size:g}"{extra}/></g>')
    return f'<use href="noto:{name}" x="{left:g}" y="{top:g}" width="{size:g}" height="{size:g}"{extra}/>'


def shadow(x, y, rx, ry=None, opacity=0.16):
    """The soft shadow on the ground under whatever stands at (x, y); `opacity` is written as given."""
    return f'<ellipse cx="{x:g}" cy="{y:g}" rx="{rx:g}" ry="{ry or rx * 0.14:g}" fill="{INK}" opacity="{opacity}"/>'


def sky(top, bottom, name="sky"):
    return (f'<defs><linearGradient id="{name}" x2="0" y2="1"><stop stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{W}" height="{H}" fill="url(#{name})"/>')


def sun(x=1220, y=140, r=70, colour="#ffe680"):
    return f'<circle cx="{x}" cy="{y}" r="{r * 1.6:g}" fill="#fff6c9" opacity=".4"/><circle cx="{x}" cy="{y}" r="{r}" fill="{colour}"/>'


def cloud(x, y, s=1.0, opacity=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})" opacity="{opacity}">'
            '<path d="M-95 40a38 38 0 0 1 6-75a55 55 0 0 1 100-22a45 45 0 0 1 68 28a35 35 0 0 1 8 69z" fill="#fff"/>'
            '<path d="M-125 20q60 14 120 6t118-4a35 35 0 0 1-26 18h-182a38 38 0 0 1-30-20z" fill="#e2f3ff"/></g>')


def hills(far, near, far_y=600, near_y=720):
    return (f'<path d="M0 {far_y}q350-80 700-20t700-30V1000H0z" fill="{far}"/>'
            f'<path d="M0 {near_y}q400-60 800-10t600-20V1000H0z" fill="{near}"/>')


def ground(colour, y, wave=30):
    return f'<path d="M0 {y}q350-{wave} 700 0t700 0V1000H0z" fill="{colour}"/>'


def flower(x, y, s=1.0, petal="#fff", heart="#ffd23c"):
    petals = "".join(f'<circle cy="-10" r="8" transform="rotate({a})"/>' for a in range(0, 360, 72))
    return f'<g transform="translate({x} {y}) scale({s})"><g fill="{petal}">{petals}</g><circle r="6" fill="{heart}"/></g>'


def grass(x, y, s=1.0, colour="#4fa83c"):
    return (f'<path transform="translate({x} {y}) scale({s})" d="M-24 0q4-30-10-50q22 18 20 50zM-6 0q0-40 6-64q10 30 4 64z'
            f'M10 0q2-26 20-44q-8 22-8 44z" fill="{colour}"/>')


def tree(x, y, s=1.0, leaf="#4cc15a", dark="#3a9c48", trunk="#a8683a"):
    """A round tree standing at (x, y)."""
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<rect x="-16" y="-150" width="32" height="150" rx="10" fill="{trunk}"/>'
            f'<circle cx="0" cy="-190" r="90" fill="{leaf}"/><circle cx="-60" cy="-150" r="60" fill="{leaf}"/>'
            f'<circle cx="60" cy="-150" r="60" fill="{leaf}"/>'
            f'<path d="M-110 -140a60 60 0 0 0 220 0q-40 40-110 40t-110-40z" fill="{dark}"/>'
            f'<circle cx="-30" cy="-225" r="26" fill="#fff" opacity=".18"/></g>')


def acacia(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            '<path d="M-10 0q-6-120 10-200l-60-60 14-8 56 52 50-70 14 8-52 80q10 90 4 198z" fill="#9a6034"/>'
            '<ellipse cx="0" cy="-270" rx="210" ry="50" fill="#7cb84a"/><ellipse cx="0" cy="-258" rx="200" ry="30" fill="#5f9a38"/>'
            '<ellipse cx="-40" cy="-290" rx="90" ry="20" fill="#9bd068" opacity=".7"/></g>')


def palm(x, y, s=1.0, flip=False):
    sx = -s if flip else s
    return (f'<g transform="translate({x} {y}) scale({sx} {s})">'
            '<path d="M-14 0q-10-160 40-300l20 6q-40 140-30 294z" fill="#b77a45"/>'
            '<g fill="#4cc15a"><path d="M36 -300q-120-30-190 40q90-30 190-28z"/><path d="M36 -300q100-50 190 10q-100-14-190 2z"/>'
            '<path d="M36 -300q-40-90-150-90q80 30 140 96z"/><path d="M36 -300q60-90 160-70q-90 10-150 76z"/></g>'
            '<g fill="#3a9c48"><path d="M36 -300q-60 20-110 90q70-50 110-80z"/><path d="M36 -300q70 10 120 80q-60-40-120-70z"/></g></g>')


def pine(x, y, s=1.0, colour="#3a9c48", dark="#2d7f3a", snow=False):
    cap = ('<path d="M0 -300l-40 70q20 10 40-4q20 14 40 4z" fill="#fff"/>'
           '<path d="M-70 -170q35 16 70 0t70 0l-20-36q-25 12-50 0t-50 0z" fill="#fff" opacity=".9"/>') if snow else ""
    return (f'<g transform="translate({x} {y}) scale({s})"><rect x="-14" y="-40" width="28" height="40" fill="#8a5532"/>'
            f'<path d="M0 -300l-110 260h220z" fill="{colour}"/><path d="M0 -300l110 260h-110z" fill="{dark}" opacity=".5"/>{cap}</g>')


def bamboo(x, y, h, s=1.0):
    joints = "".join(f'<rect x="-20" y="{-k:g}" width="40" height="10" rx="5" fill="#5a9c3a"/>' for k in range(90, int(h), 110))
    leaves = (f'<path d="M0 {-h * 0.6:g}q60-40 130-20q-70 0-130 30z" fill="#4cc15a"/>'
              f'<path d="M0 {-h * 0.85:g}q-60-40-130-20q70 0 130 30z" fill="#4cc15a"/>')
    return (f'<g transform="translate({x} {y}) scale({s})"><rect x="-16" y="{-h:g}" width="32" height="{h:g}" rx="14" fill="#8fd16a"/>'
            f'<rect x="-16" y="{-h:g}" width="12" height="{h:g}" rx="6" fill="#fff" opacity=".2"/>{joints}{leaves}</g>')


def reeds(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><g stroke="#5f9a38" stroke-width="8" stroke-linecap="round">'
            '<path d="M0 0q-6-80 4-160"/><path d="M24 0q4-70-10-130"/><path d="M-24 0q0-60 14-110"/></g>'
            '<rect x="-8" y="-200" width="22" height="60" rx="11" fill="#8a5532"/><rect x="2" y="-166" width="20" height="50" rx="10" fill="#8a5532"/></g>')


def fern(x, y, s=1.0, colour="#4cc15a", flip=False):
    sx = -s if flip else s
    fronds = "".join(f'<path d="M0 {-k}q40 -30 80 -20q-40 0-80 34z"/><path d="M0 {-k}q-36 -34 -76 -24q40 4 76 38z"/>'
                     for k in range(30, 220, 36))
    return (f'<g transform="translate({x} {y}) scale({sx} {s})"><path d="M-6 0q-10-120 16-240l10 4q-22 110-12 236z" fill="{colour}"/>'
            f'<g fill="{colour}">{fronds}</g></g>')


def stars(points, colour="#fff"):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" opacity=".9"/>' for x, y, r in points)


def seaweed(x, y, s=1.0, colour="#3fae6a"):
    return (f'<path transform="translate({x} {y}) scale({s})" d="M0 0q-30-60 0-120t0-120q40 60 10 120t10 120z" fill="{colour}"/>')


def bubbles(points):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="#fff" stroke-width="4" opacity=".6"/>'
                   for x, y, r in points)


def waves(y, colour="#a6e3f7", count=5):
    return "".join(f'<path d="M{120 + k * 270} {y + (k % 2) * 40}q30-20 60 0t60 0" fill="none" stroke="{colour}" '
                   f'stroke-width="8" stroke-linecap="round"/>' for k in range(count))


def triceratops(x, y, s=1.0, colour="#4cc15a", dark="#3a9c48", flip=False):
    """Our own three-horned dinosaur, facing left, standing at (x, y)."""
    sx = -s if flip else s
    return (f'<g transform="translate({x} {y}) scale({sx} {s})">'
            f'<path d="M120 -120q120 10 170 60q-80 0-150 10z" fill="{colour}"/>'
            f'<rect x="60" y="-90" width="46" height="90" rx="20" fill="{dark}"/><rect x="170" y="-90" width="46" height="90" rx="20" fill="{dark}"/>'
            f'<ellipse cx="130" cy="-130" rx="130" ry="90" fill="{colour}"/>'
            f'<path d="M10 -130a130 90 0 0 0 250 20q-120 50-250-20z" fill="{dark}" opacity=".5"/>'
            f'<rect x="20" y="-90" width="46" height="90" rx="20" fill="{colour}"/><rect x="130" y="-90" width="46" height="90" rx="20" fill="{colour}"/>'
            f'<path d="M-10 -250q-30 60 20 140l60-20q-10-80-80-120z" fill="#ff9430"/>'
            f'<path d="M-6 -236q-20 50 18 110" fill="none" stroke="#ffd23c" stroke-width="14" stroke-linecap="round"/>'
            f'<ellipse cx="-40" cy="-150" rx="76" ry="56" fill="{colour}"/>'
            f'<path d="M-100 -160l-40-10 44-16z" fill="#fff8e7"/>'
            f'<path d="M-30 -196l-34-70 50 58z" fill="#fff8e7"/><path d="M4 -190l-10-74 30 66z" fill="#fff8e7"/>'
            f'<circle cx="-50" cy="-168" r="14" fill="#fff"/><circle cx="-54" cy="-168" r="8" fill="{INK}"/>'
            f'<path d="M-100 -126q20 10 40 0" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round" opacity=".5"/>'
            f'<ellipse cx="90" cy="-170" rx="60" ry="22" fill="#fff" opacity=".18"/></g>')


def stegosaurus(x, y, s=1.0, colour="#2f8fef", plate="#ff9430", dark="#2272c4", flip=False):
    """Our own dinosaur with plates on its back, facing right, standing at (x, y)."""
    sx = -s if flip else s
    plates = "".join(f'<path d="M{px} {py}l-34-10 26-70 42 60z" fill="{plate}"/>'
                     for px, py in ((-110, -160), (-40, -200), (40, -205), (110, -170)))
    return (f'<g transform="translate({x} {y}) scale({sx} {s})">{plates}'
            f'<path d="M-130 -110q-120 -10-200 40q80 10 190 6z" fill="{colour}"/>'
            f'<path d="M-310 -70l-30-30 10 40zM-280 -80l-20-36 22 36z" fill="#fff8e7"/>'
            f'<rect x="-110" y="-80" width="50" height="80" rx="20" fill="{dark}"/><rect x="40" y="-80" width="50" height="80" rx="20" fill="{dark}"/>'
            f'<ellipse cx="0" cy="-120" rx="160" ry="90" fill="{colour}"/>'
            f'<path d="M-160 -120a160 90 0 0 0 320 0q-160 70-320 0z" fill="{dark}" opacity=".5"/>'
            f'<rect x="-70" y="-80" width="50" height="80" rx="20" fill="{colour}"/><rect x="80" y="-80" width="50" height="80" rx="20" fill="{colour}"/>'
            f'<path d="M140 -140q60-20 100 10q20 40-20 50q-50 0-80-20z" fill="{colour}"/>'
            f'<circle cx="212" cy="-124" r="12" fill="#fff"/><circle cx="216" cy="-124" r="7" fill="{INK}"/>'
            f'<path d="M214 -98q14 4 24-4" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" opacity=".5"/>'
            f'<ellipse cx="-20" cy="-170" rx="70" ry="20" fill="#fff" opacity=".2"/></g>')


def house(x, y, s=1.0, wall="#fff8e7", roof="#f0483e", door="#2f8fef"):
    return (f'<g transform="translate({x} {y}) scale({s})"><rect x="-150" y="-220" width="300" height="220" fill="{wall}"/>'
            f'<rect x="-150" y="-220" width="300" height="40" fill="{INK}" opacity=".08"/>'
            f'<path d="M-180 -210l180-150 180 150z" fill="{roof}"/><path d="M0 -360l180 150h-180z" fill="{INK}" opacity=".1"/>'
            f'<rect x="-40" y="-130" width="80" height="130" rx="10" fill="{door}"/><circle cx="24" cy="-64" r="7" fill="#ffd23c"/>'
            f'<rect x="-125" y="-170" width="70" height="70" rx="8" fill="#8fd3f5"/><rect x="55" y="-170" width="70" height="70" rx="8" fill="#8fd3f5"/>'
            f'<path d="M-125 -135h70M-90 -170v70M55 -135h70M90 -170v70" stroke="{wall}" stroke-width="8"/></g>')


def castle(x, y, s=1.0):
    wall, dark = "#cfd3e6", "#aab0cc"
    teeth = "".join(f'<rect x="{k}" y="-330" width="40" height="40" fill="{wall}"/>' for k in range(-200, 200, 80))
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<rect x="-200" y="-290" width="400" height="290" fill="{wall}"/>{teeth}'
            f'<rect x="-290" y="-400" width="120" height="400" fill="{wall}"/><rect x="170" y="-400" width="120" height="400" fill="{wall}"/>'
            f'<path d="M-300 -400l70-120 70 120z" fill="#9560e0"/><path d="M160 -400l70-120 70 120z" fill="#9560e0"/>'
            f'<path d="M-230 -520v-60l60 20-60 20" fill="#f0483e"/><path d="M230 -520v-60l60 20-60 20" fill="#ffd23c"/>'
            f'<rect x="-200" y="-60" width="400" height="60" fill="{dark}"/>'
            f'<path d="M-60 0v-120a60 60 0 0 1 120 0v120z" fill="#8a5532"/>'
            f'<rect x="-250" y="-320" width="40" height="60" rx="20" fill="{INK}" opacity=".6"/><rect x="210" y="-320" width="40" height="60" rx="20" fill="{INK}" opacity=".6"/>'
            f'<rect x="-120" y="-220" width="40" height="60" rx="20" fill="{INK}" opacity=".6"/><rect x="80" y="-220" width="40" height="60" rx="20" fill="{INK}" opacity=".6"/></g>')


def kite(x, y, s=1.0, a="#f0483e", b="#ffd23c"):
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M0 -120l90 110-90 150-90-150z" fill="{a}"/>'
            f'<path d="M0 -120l90 110h-90zM0 140l-90-150h90z" fill="{b}"/>'
            f'<path d="M0 140q40 80-20 160t10 200" fill="none" stroke="{INK}" stroke-width="4" opacity=".5"/>'
            f'<g fill="#2f8fef"><path d="M10 220l30-14-4 30z"/><path d="M-10 320l-30-10 10 28z"/></g></g>')


def fence(y, colour="#e2a765", dark="#c98a4b", x0=0, x1=W):
    posts = "".join(f'<rect x="{k}" y="{y - 110}" width="28" height="120" rx="8" fill="{colour}"/>' for k in range(x0 + 20, x1, 110))
    return (f'<rect x="{x0}" y="{y - 90}" width="{x1 - x0}" height="18" fill="{dark}"/>'
            f'<rect x="{x0}" y="{y - 40}" width="{x1 - x0}" height="18" fill="{dark}"/>{posts}')


def picture(comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}">\n'
            f'  <!-- A jigsaw picture: {comment} Drawn by tools/art/puzzles.py. -->\n  ' + "\n  ".join(body) + "\n</svg>\n")


PICTURES = {}


def pic(name, comment):
    def add(f):
        PICTURES[name] = (comment, f)
        return f
    return add


@pic("monkey", "A monkey swinging in the jungle, with a parrot.")
def _():
    vine = '<path d="M0 120q400 200 700 120t700-40" fill="none" stroke="#5f9a38" stroke-width="22" stroke-linecap="round"/>'
    return [sky("#b7ecc4", "#e9fbe6"), palm(160, 900, 1.6), palm(1260, 900, 1.5, flip=True),
            '<path d="M0 700q350-60 700 0t700-20V1000H0z" fill="#4fae55"/>', ground("#3a9c48", 860),
            fern(80, 1000, 1.2, "#2d8a3e"), fern(1330, 1000, 1.1, "#2d8a3e", flip=True), vine,
            '<path d="M700 240q-10 120 20 200" fill="none" stroke="#5f9a38" stroke-width="14" stroke-linecap="round"/>',
            noto("monkey", 720, 780, 420), noto("parrot", 1030, 430, 240, flip=True), noto("banana", 420, 330, 130)]


@pic("penguins", "Penguins on the ice by the sea, a seal beside them.")
def _():
    return [sky("#bfe6ff", "#f1fbff"), sun(1200, 150, 60, "#fff3b0"),
            '<path d="M80 560l120-160 80 90 60-50 120 120z" fill="#e6f4ff"/><path d="M900 560l160-200 140 200z" fill="#e6f4ff"/>',
            '<path d="M1060 360l140 200h-140z" fill="#c8e4f6"/>',
            '<rect y="540" width="1400" height="460" fill="#5cc8ef"/>', waves(620, "#a6e3f7", 5),
            '<path d="M0 760q300-50 700-20t700 0V1000H0z" fill="#f4fbff"/><path d="M0 900q400-30 700 0t700-10V1000H0z" fill="#dbeffa"/>',
            shadow(380, 930, 150), noto("penguin", 380, 940, 320), shadow(640, 900, 110), noto("penguin", 640, 905, 240, flip=True),
            shadow(1050, 920, 190), noto("seal", 1050, 930, 330, flip=True)]


@pic("ducks", "A duck and her duckling swimming on the pond, with reeds and a water lily.")
def _():
    return [sky("#8fd8fb", "#e7f8ff"), sun(), cloud(420, 170, 1.1), cloud(900, 120, 0.7, .85),
            hills("#a9e08a", "#7cc95a", 520, 620), tree(180, 640, 1.0), tree(1250, 630, 0.9, "#5fc25a"),
            '<ellipse cx="700" cy="820" rx="640" ry="170" fill="#5cc8ef"/><ellipse cx="700" cy="800" rx="600" ry="140" fill="#7fd6f5"/>',
            waves(780, "#c8f0fb", 4), reeds(140, 860, 1.2), reeds(1270, 880, 1.1),
            '<ellipse cx="1010" cy="880" rx="70" ry="20" fill="#4cc15a"/>', noto("frog", 1010, 880, 120),
            noto("duck", 560, 880, 320), noto("duck", 790, 890, 180, flip=True)]


@pic("planets", "The ringed planet, the moon and a comet among the stars.")
def _():
    pts = [(80, 120, 3), (200, 400, 4), (420, 80, 3), (640, 260, 2), (860, 90, 4), (1000, 460, 3), (1300, 140, 3),
           (1250, 620, 4), (120, 820, 3), (520, 900, 4), (900, 860, 3), (740, 560, 2)]
    return [sky("#20245a", "#4b3f86"), stars(pts), '<circle cx="700" cy="500" r="420" fill="#ffffff" opacity=".04"/>',
            noto("comet", 330, 400, 300), noto("ringed-planet", 760, 760, 560), noto("full-moon", 1200, 400, 240),
            noto("glowing-star", 220, 860, 140), noto("star", 1120, 900, 110)]


@pic("train", "A train on the tracks through the hills.")
def _():
    sleepers = "".join(f'<rect x="{k}" y="846" width="24" height="36" rx="6" fill="#a8683a"/>' for k in range(10, 1400, 70))
    return [sky("#8fd8fb", "#e7f8ff"), sun(), cloud(300, 160, 1.2), cloud(840, 110, .8, .85),
            hills("#a9e08a", "#7cc95a", 540, 650), tree(1200, 640, .9), tree(160, 660, .8, "#5fc25a"),
            sleepers, '<rect y="842" width="1400" height="10" fill="#8a8fa8"/><rect y="872" width="1400" height="10" fill="#8a8fa8"/>',
            ground("#6ab84c", 910, 10), cloud(1020, 430, .5, .9),
            noto("locomotive", 1000, 880, 360, flip=True), noto("railway-car", 680, 880, 320), noto("railway-car", 380, 880, 320),
            flower(160, 960, 1.5, "#ffd23c", "#ff9430"), flower(1260, 970, 1.4)]


@pic("aeroplane", "An aeroplane flying over the fields, a helicopter beside it.")
def _():
    return [sky("#7fd0fb", "#e7f8ff"), sun(1200, 140, 70), cloud(220, 220, 1.3), cloud(760, 130, 1.0, .9), cloud(1100, 420, .8, .8),
            hills("#c5ea9a", "#a9e08a", 820, 880), '<path d="M0 930q400-30 700 0t700-10V1000H0z" fill="#7cc95a"/>',
            tree(220, 900, .5), tree(1160, 890, .45, "#5fc25a"), house(700, 900, .35),
            noto("airplane", 560, 640, 460), noto("helicopter", 1080, 330, 250, flip=True)]


@pic("boats", "A ship and a motor boat on the sea, by the lighthouse.")
def _():
    return [sky("#8fd8fb", "#eefaff"), sun(260, 150, 70), cloud(800, 140, 1.1), cloud(1200, 230, .7, .8),
            '<rect y="560" width="1400" height="440" fill="#49b9ea"/><rect y="560" width="1400" height="14" fill="#a6e3f7"/>',
            '<path d="M1140 560q60-60 160-60t160 60z" fill="#a9e08a"/>',
            '<rect x="1230" y="340" width="60" height="200" fill="#fff"/><rect x="1230" y="390" width="60" height="40" fill="#f0483e"/>'
            '<rect x="1230" y="470" width="60" height="40" fill="#f0483e"/><path d="M1220 340h80l-20-40h-40z" fill="#ffd23c"/>',
            waves(640, "#bfeefc", 5), '<path d="M0 800q350-30 700 0t700 0V1000H0z" fill="#2f9fe0"/>', waves(880, "#8fd8f7", 5),
            noto("ship", 470, 840, 440), noto("motor-boat", 960, 900, 280, flip=True)]


@pic("volcano", "A big dinosaur by the smoking volcano, an egg among the ferns.")
def _():
    return [sky("#ffc48a", "#fff0d6"), cloud(300, 160, 1.0, .7), noto("volcano", 1000, 640, 520),
            '<path d="M0 620q350-60 700-10t700-30V1000H0z" fill="#a9c86a"/>', ground("#86b24c", 780),
            fern(100, 840, 1.2, "#4f9a3a"), fern(1300, 860, 1.3, "#4f9a3a", flip=True), palm(1180, 820, .9, flip=True),
            shadow(520, 950, 250), noto("t-rex", 520, 960, 540), noto("egg", 920, 950, 120)]


@pic("snowman", "A snowman in the snowy wood, with a sledge.")
def _():
    flakes = [(120, 120, 6), (300, 260, 5), (520, 90, 7), (760, 220, 5), (1000, 110, 6), (1240, 300, 5), (880, 420, 4), (200, 480, 5)]
    return [sky("#b8d8f5", "#eef6ff"), '<path d="M0 560q350-80 700-20t700-30V1000H0z" fill="#e9f3fc"/>',
            pine(140, 700, 1.2, snow=True), pine(320, 660, .9, snow=True), pine(1240, 700, 1.3, snow=True), pine(1080, 640, .8, snow=True),
            '<path d="M0 740q400-60 800-10t600-20V1000H0z" fill="#f8fcff"/>', stars(flakes),
            shadow(640, 930, 190), noto("snowman", 640, 940, 480), noto("sled", 1000, 960, 220), noto("evergreen-tree", 220, 990, 160)]


@pic("castle", "A castle on a green hill, flags flying.")
def _():
    return [sky("#a8dcfb", "#eef9ff"), sun(), cloud(240, 180, 1.1), cloud(1000, 130, .8, .85),
            '<path d="M200 1000q100-420 500-420t500 420z" fill="#8fd16a"/>', castle(700, 640, 0.9),
            '<path d="M660 640q-20 180 -120 360h240q-100-180-80-360z" fill="#d9c08a"/>',
            ground("#6ab84c", 860, 20), tree(130, 900, .8), tree(1260, 900, .9, "#5fc25a"), flower(300, 950, 1.5, "#ff8ab8"),
            flower(1100, 960, 1.5), noto("horse", 1000, 960, 200, flip=True)]


@pic("camping", "A tent in the woods by the campfire, under the stars.")
def _():
    pts = [(120, 90, 3), (340, 160, 4), (600, 60, 3), (860, 140, 4), (1100, 80, 3), (1300, 200, 4), (480, 300, 3)]
    return [sky("#3b3f86", "#8a7fc4"), stars(pts), noto("crescent-moon", 1160, 320, 160),
            '<path d="M0 600q350-80 700-20t700-30V1000H0z" fill="#3f6a5a"/>',
            pine(90, 700, 1.2, "#2f6a4a", "#24543a"), pine(250, 680, .9, "#2f6a4a", "#24543a"), pine(1300, 700, 1.2, "#2f6a4a", "#24543a"),
            ground("#4f8a4a", 760), shadow(560, 920, 280), noto("tent", 560, 930, 500),
            '<ellipse cx="1010" cy="930" rx="120" ry="24" fill="#6b4528"/>', noto("fire", 1010, 920, 170),
            noto("owl", 1270, 640, 120)]


@pic("house", "A little house with a garden, flowers and a rabbit.")
def _():
    return [sky("#8fd8fb", "#e7f8ff"), sun(), cloud(320, 150, 1.0), cloud(860, 110, .7, .9),
            hills("#a9e08a", "#7cc95a", 560, 700), tree(1180, 700, 1.0), house(560, 720, 1.1, "#fff1cf", "#f0483e", "#2f8fef"),
            fence(780, "#fff8e7", "#e6d8c2", 0, 1400), ground("#6ab84c", 820, 10),
            '<path d="M500 720h120l40 280h-200z" fill="#e9d2a0"/>',
            noto("sunflower", 180, 930, 200), noto("tulip", 320, 960, 120), noto("tulip", 940, 960, 120),
            shadow(1120, 960, 120), noto("rabbit", 1120, 970, 220, flip=True)]


@pic("kite", "Two kites flying high over the hill, a butterfly and a ladybird below.")
def _():
    return [sky("#7fd0fb", "#eaf9ff"), sun(1220, 140, 70), cloud(300, 160, 1.2), cloud(900, 420, .6, .8),
            hills("#b8e69a", "#8ad16a", 700, 800), tree(1220, 830, .8), kite(620, 300, 1.2), kite(1000, 200, .6, "#9560e0", "#4cc15a"),
            '<path d="M620 800q-40-100 0-180" fill="none" stroke="#3b2f5c" stroke-width="3" opacity=".4"/>',
            noto("butterfly", 320, 760, 140), flower(200, 900, 1.6, "#ff8ab8"), flower(900, 920, 1.5), grass(1050, 950, 1.3),
            noto("lady-beetle", 660, 950, 110)]


@pic("island", "A desert island with a palm tree, a parrot and a treasure chest, a ship far away.")
def _():
    return [sky("#7fd0fb", "#eaf9ff"), sun(240, 140, 70), cloud(760, 150, 1.0), cloud(1180, 250, .7, .8),
            '<rect y="560" width="1400" height="440" fill="#49b9ea"/><rect y="560" width="1400" height="14" fill="#a6e3f7"/>',
            noto("ship", 1140, 600, 180), waves(650, "#bfeefc", 5),
            '<path d="M160 900q80-220 560-220t560 220z" fill="#fae3ae"/><path d="M220 900q140-60 500-60t500 60z" fill="#f0cb88"/>',
            palm(520, 800, 1.5), noto("parrot", 640, 480, 130), noto("spiral-shell", 700, 880, 90),
            '<g transform="translate(860 760)"><rect x="-70" y="-40" width="140" height="80" rx="10" fill="#a8683a"/>'
            '<path d="M-70 -40q0-60 70-60t70 60z" fill="#c98a4b"/><rect x="-10" y="-30" width="20" height="30" fill="#ffd23c"/></g>',
            '<path d="M0 940q350-30 700 0t700 0V1000H0z" fill="#2f9fe0"/>', waves(960, "#8fd8f7", 4)]


@pic("mountain", "The snowy mountain over the forest, a deer and a goat in the meadow.")
def _():
    return [sky("#9fd8fb", "#eefaff"), cloud(240, 180, 1.0), noto("snow-capped-mountain", 760, 640, 720),
            '<path d="M0 600q350-60 700-10t700-30V1000H0z" fill="#8fd16a"/>',
            *[pine(x, 680 + (k % 2) * 20, .7 + (k % 3) * .1) for k, x in enumerate(range(40, 1400, 120))],
            ground("#7cc95a", 780, 20), flower(560, 930, 1.5), flower(1260, 960, 1.5, "#ff8ab8"),
            shadow(420, 940, 170), noto("deer", 420, 950, 320), shadow(1000, 950, 170), noto("goat", 1000, 960, 280, flip=True)]


@pic("bugs", "A snail, a ladybird and a bee in the flowers.")
def _():
    blades = "".join(grass(x, 1000, 2.2 + (k % 3) * .5, "#5fb848" if k % 2 else "#4fa83c") for k, x in enumerate(range(30, 1400, 90)))
    return [sky("#bdefff", "#f3fdff"), sun(1220, 140, 70), '<path d="M0 640q350-80 700-20t700-30V1000H0z" fill="#a9e08a"/>',
            '<path d="M250 1000q-10-300 20-500" fill="none" stroke="#4fa83c" stroke-width="18"/>', noto("blossom", 270, 520, 220),
            '<path d="M1100 1000q10-240-10-420" fill="none" stroke="#4fa83c" stroke-width="18"/>', noto("sunflower", 1090, 600, 280),
            ground("#7cc95a", 820), blades, noto("snail", 640, 930, 300), noto("lady-beetle", 320, 620, 130),
            noto("honeybee", 880, 420, 170), noto("butterfly", 520, 300, 150), noto("mushroom", 900, 950, 150)]


@pic("savanna", "A rhinoceros and a zebra on the savanna, under an acacia tree.")
def _():
    return [sky("#ffd98a", "#fff1cf"), sun(1180, 170, 90, "#ffb347"), cloud(380, 150, 1.0, .8),
            '<path d="M0 560q350-60 700-10t700-30V1000H0z" fill="#e8c46a"/>',
            acacia(1080, 600, 1.2), ground("#d9a94a", 720, 40), ground("#c8923a", 860, 20),
            grass(140, 760, 1.2, "#b8862e"), grass(1300, 900, 1.3, "#b8862e"),
            shadow(980, 930, 190), noto("zebra", 990, 935, 360, flip=True),
            shadow(470, 950, 270), noto("rhinoceros", 470, 960, 480)]


@pic("tiger", "A tiger in the bamboo wood.")
def _():
    stalks = [bamboo(x, 760, h, 1.0) for x, h in ((90, 700), (230, 560), (1080, 640), (1200, 720), (1330, 520))]
    return [sky("#c6f0d2", "#effbe9"), '<path d="M0 520q300-120 600-40t800-60V1000H0z" fill="#a9e08a"/>',
            *stalks, ground("#7cc95a", 760), grass(360, 820, 1.2), grass(980, 860, 1.2), flower(260, 900, 1.6, "#ff8ab8"),
            shadow(680, 940, 270), noto("tiger", 680, 960, 520), bamboo(960, 1000, 380, 0.8), noto("butterfly", 420, 520, 110)]


@pic("peacock", "A peacock in the garden, by the fountain.")
def _():
    return [sky("#a8e4fb", "#effbff"), sun(1220, 140, 70), cloud(320, 150, 1.0),
            hills("#b8e69a", "#8ad16a", 560, 660), tree(150, 680, 1.1), tree(1260, 670, 1.0, "#5fc25a"),
            '<path d="M0 720h1400v40H0z" fill="#5fb848"/>', ground("#7cc95a", 760, 10),
            '<ellipse cx="1040" cy="820" rx="190" ry="44" fill="#cfd3e6"/><ellipse cx="1040" cy="808" rx="160" ry="30" fill="#7fd6f5"/>',
            '<rect x="1025" y="640" width="30" height="170" fill="#cfd3e6"/><path d="M1040 640q-60-40-90 30M1040 640q60-40 90 30" fill="none" stroke="#a6e3f7" stroke-width="10" stroke-linecap="round"/>',
            flower(300, 900, 1.6, "#ff8ab8"), flower(820, 950, 1.5), noto("tulip", 200, 990, 120), noto("rose", 1250, 990, 130),
            shadow(560, 940, 230), noto("peacock", 560, 950, 520)]


@pic("moon", "The Earth seen from the moon, a flag and a comet in the sky.")
def _():
    pts = [(100, 80, 4), (260, 230, 3), (480, 120, 3), (700, 60, 4), (880, 200, 3), (1320, 90, 4), (1180, 380, 3), (60, 420, 3), (560, 330, 2)]
    return [sky("#1b1f4a", "#3a3f7a"), stars(pts), noto("globe-showing-europe-africa", 820, 520, 380), noto("comet", 300, 330, 220),
            '<path d="M0 680q300-90 700-40t700-10V1000H0z" fill="#bfc3d6"/>', '<path d="M0 820q400-50 800-10t600-20V1000H0z" fill="#aeb3c9"/>',
            '<ellipse cx="250" cy="780" rx="110" ry="28" fill="#9ea3bd"/><ellipse cx="1150" cy="900" rx="130" ry="32" fill="#9ea3bd"/>',
            '<ellipse cx="640" cy="930" rx="70" ry="18" fill="#9ea3bd"/>',
            '<rect x="1060" y="500" width="12" height="270" fill="#e6e9f2"/><path d="M1072 500h150v96h-150z" fill="#f0483e"/>',
            '<path d="M1072 530h150M1072 566h150" stroke="#fff" stroke-width="12"/>', shadow(1066, 772, 40, 8, .3)]


@pic("telescope", "A telescope on the hill, looking at the stars and the moon.")
def _():
    pts = [(120, 90, 3), (300, 200, 4), (520, 80, 3), (760, 160, 4), (980, 60, 3), (1320, 140, 4), (640, 320, 3), (180, 400, 3), (1100, 300, 3)]
    return [sky("#2b2f6e", "#6a6fb8"), stars(pts), noto("crescent-moon", 1100, 330, 220), noto("glowing-star", 480, 300, 120),
            '<path d="M0 720q350-120 700-40t700-40V1000H0z" fill="#3f5f8a"/>', ground("#2f4a6a", 860),
            pine(1280, 880, 1.1, "#2a5a4a", "#1f4438"), pine(120, 880, .9, "#2a5a4a", "#1f4438"),
            shadow(640, 900, 160, 20, .3), noto("telescope", 640, 910, 420), noto("owl", 1020, 860, 140)]


@pic("otter", "A sea otter swimming in the kelp wood, by an old anchor and little fish.")
def _():
    return [sky("#4cc0ec", "#1a6fb4", "sea"), bubbles([(560, 260, 16), (580, 200, 10), (1120, 320, 14), (1140, 260, 8)]),
            '<path d="M0 860q350-50 700-10t700-20V1000H0z" fill="#f4d99a"/>', seaweed(120, 900, 2.4), seaweed(230, 900, 1.8, "#2f9a5a"),
            seaweed(1280, 900, 2.2, "#2f9a5a"), seaweed(1180, 900, 1.5), noto("anchor", 1000, 960, 220), noto("spiral-shell", 380, 970, 90),
            noto("otter", 660, 760, 480), noto("tropical-fish", 320, 560, 140, flip=True), noto("fish", 1100, 560, 130),
            noto("fish", 1200, 480, 90)]


@pic("jellyfish", "Jellyfish and a squid in the deep blue sea.")
def _():
    rays = '<g fill="#fff" opacity=".08"><path d="M200 0h120l-220 1000h-60z"/><path d="M700 0h100l-100 1000h-80z"/><path d="M1150 0h120l40 1000h-80z"/></g>'
    return [sky("#3aa0e0", "#163f8a", "deep"), rays, bubbles([(420, 300, 18), (440, 240, 12), (460, 190, 8), (1180, 700, 14)]),
            noto("jellyfish", 420, 640, 360), noto("jellyfish", 1080, 440, 260), noto("squid", 880, 940, 380),
            noto("tropical-fish", 220, 880, 130), '<path d="M0 960q700-40 1400 0V1000H0z" fill="#e8c47a" opacity=".9"/>']


@pic("lobster", "A lobster and a crab on the sea bed, among coral and shells.")
def _():
    return [sky("#66d0f2", "#2590d0", "sea"), bubbles([(300, 260, 14), (320, 210, 9), (1060, 180, 12)]),
            '<path d="M0 780q350-50 700-10t700-20V1000H0z" fill="#f4d99a"/><path d="M0 900q400-30 700 0t700-10V1000H0z" fill="#e8c47a"/>',
            seaweed(120, 820, 1.4), seaweed(190, 840, 1.0, "#2f9a5a"), seaweed(1290, 830, 1.3), noto("coral", 1120, 840, 260),
            noto("coral", 330, 860, 180), shadow(620, 930, 220), noto("lobster", 620, 940, 420),
            noto("crab", 1020, 960, 200, flip=True), noto("spiral-shell", 330, 970, 100), noto("shrimp", 1100, 520, 150)]


@pic("teacher", "A teacher in the classroom, at the desk by the board.")
def _():
    return ['<rect width="1400" height="1000" fill="#fff1cf"/>', '<rect y="760" width="1400" height="240" fill="#e2a765"/>',
            '<rect x="300" y="110" width="800" height="400" rx="24" fill="#c98a4b"/><rect x="324" y="134" width="752" height="352" rx="14" fill="#3f6a5a"/>',
            '<g fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round"><path d="M400 330l40-120 40 120M412 290h56"/>'
            '<path d="M540 210v120h50q40 0 40-30t-40-30h-50M540 270h40q36 0 36-30t-36-30h-40"/><path d="M760 220q-70-20-70 50t70 50"/></g>',
            noto("ringed-planet", 960, 320, 130), '<rect x="1200" y="160" width="120" height="160" rx="10" fill="#8fd3f5"/>',
            shadow(700, 880, 380, 30), '<rect x="330" y="620" width="740" height="50" rx="16" fill="#b87634"/>',
            noto("teacher", 700, 640, 380),
            '<rect x="300" y="640" width="800" height="60" rx="18" fill="#c98a4b"/><rect x="340" y="700" width="40" height="180" fill="#b87634"/>'
            '<rect x="1020" y="700" width="40" height="180" fill="#b87634"/>',
            noto("books", 440, 640, 140), noto("red-apple", 960, 645, 100), noto("globe-showing-europe-africa", 1260, 760, 160),
            noto("potted-plant", 140, 760, 180)]


@pic("builder", "A builder laying bricks for a new wall, the crane behind.")
def _():
    bricks = "".join(f'<rect x="{x + (row % 2) * 60}" y="{700 + row * 50}" width="112" height="42" rx="6" fill="{"#e86a4a" if (x // 120 + row) % 3 else "#d9573a"}"/>'
                     for row in range(5) for x in range(360, 1080, 120) if x + (row % 2) * 60 + 112 <= 1140)
    return [sky("#8fd8fb", "#e7f8ff"), sun(240, 140, 70), cloud(760, 150, 1.0),
            '<path d="M1080 120h30v560h-30z" fill="#ffd23c"/><path d="M900 140h420v24H900z" fill="#ffd23c"/>',
            '<path d="M1300 164v140" stroke="#3b2f5c" stroke-width="4"/><rect x="1270" y="300" width="60" height="40" fill="#f0483e"/>',
            hills("#c5ea9a", "#a9e08a", 640, 720), '<rect y="940" width="1400" height="60" fill="#c8b48a"/>',
            noto("construction-worker", 740, 720, 360), bricks, noto("building-construction", 200, 950, 240),
            '<rect x="1180" y="880" width="160" height="60" rx="8" fill="#e86a4a"/><rect x="1200" y="840" width="120" height="44" rx="8" fill="#d9573a"/>']


@pic("scientist", "A scientist in the laboratory, with bubbling flasks and a microscope.")
def _():
    return ['<rect width="1400" height="1000" fill="#e6f2fb"/>', '<rect y="760" width="1400" height="240" fill="#c3d6e6"/>',
            '<rect x="120" y="140" width="300" height="200" rx="16" fill="#fff"/><path d="M150 300l60-80 50 40 60-90 70 130z" fill="#4cc15a" opacity=".5"/>',
            '<rect x="1000" y="150" width="260" height="26" rx="13" fill="#c98a4b"/>', noto("test-tube", 1060, 150, 110), noto("alembic", 1180, 150, 120),
            noto("scientist", 700, 660, 380),
            '<rect x="200" y="640" width="1000" height="60" rx="18" fill="#fff"/><rect x="240" y="700" width="40" height="200" fill="#aab0cc"/>'
            '<rect x="1120" y="700" width="40" height="200" fill="#aab0cc"/>',
            noto("microscope", 380, 650, 200), noto("test-tube", 960, 650, 140), noto("alembic", 1080, 650, 150), noto("dna", 170, 500, 120)]


@pic("stegosaurus", "A dinosaur with plates on its back, drinking at the lake.")
def _():
    return [sky("#9fe0f7", "#effbff"), sun(1220, 140, 70), cloud(560, 150, 1.0),
            '<path d="M0 560q350-60 700-10t700-30V1000H0z" fill="#a9e08a"/>',
            '<ellipse cx="380" cy="780" rx="400" ry="110" fill="#5cc8ef"/><ellipse cx="380" cy="768" rx="360" ry="80" fill="#7fd6f5"/>',
            palm(1260, 880, 1.5, flip=True), ground("#7cc95a", 880), fern(60, 980, 1.0, "#4f9a3a"), fern(1080, 990, .8, "#3a8c3a"),
            shadow(860, 940, 270), stegosaurus(860, 930, 1.3, flip=True), noto("butterfly", 420, 520, 120)]


@pic("triceratops", "A three-horned dinosaur and her baby among the ferns.")
def _():
    return [sky("#c2ecb0", "#f3fce8"), sun(240, 150, 70, "#ffe680"), cloud(820, 140, 1.0, .8), noto("volcano", 1120, 600, 320),
            '<path d="M0 580q350-60 700-10t700-30V1000H0z" fill="#a9d88a"/>', fern(1280, 760, 1.4, "#5fa84a", flip=True),
            fern(120, 720, 1.3, "#5fa84a"), ground("#7cbf5a", 760), grass(700, 820, 1.2),
            shadow(1020, 915, 150), triceratops(1040, 905, .6, "#ff9430", "#e07a20"),
            shadow(520, 960, 270), triceratops(500, 950, 1.25), fern(760, 1010, .8, "#3a8c3a")]


@pic("hedgehog", "A hedgehog in the autumn wood, among mushrooms and falling leaves.")
def _():
    leaves = "".join(noto("fallen-leaf" if k % 2 else "maple-leaf", x, y, 70 + (k % 3) * 16)
                     for k, (x, y) in enumerate(((200, 300), (420, 180), (760, 260), (1000, 160), (1220, 340), (620, 420))))
    return [sky("#ffd7a8", "#fff3e0"), sun(1180, 140, 70, "#ffb347"),
            tree(160, 700, 1.3, "#ff9430", "#e07a20"), tree(1240, 700, 1.2, "#f0483e", "#c8352d"), tree(700, 620, .9, "#ffd23c", "#e8b52a"),
            '<path d="M0 660q350-60 700-10t700-30V1000H0z" fill="#d9a94a"/>', ground("#c8923a", 800), leaves,
            noto("mushroom", 300, 920, 160), noto("mushroom", 1100, 950, 130), noto("chestnut", 930, 960, 90),
            shadow(650, 930, 200), noto("hedgehog", 650, 940, 380)]


def main():
    for name, (comment, body) in PICTURES.items():
        (OUT / f"{name}.svg").write_text(picture(comment, body()))


if __name__ == "__main__":
    main()
