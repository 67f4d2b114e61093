#!/usr/bin/env python3
"""Prints engine/font_metrics.inc: the advance widths of the shipped fonts, so the engine can fit
text to its box without reading a font file. Run it again when the fonts in assets/fonts change:
    python3 scripts/font-metrics.py > engine/font_metrics.inc
tests/desktop/font_metrics_test.cpp checks the table against the fonts as SDL2_ttf measures them."""
import struct
import sys
from pathlib import Path

FONTS = Path(__file__).resolve().parent.parent / "assets" / "fonts"
# Printable ASCII, then the few other letters the game's texts use.
CODEPOINTS = list(range(0x20, 0x7F)) + [0xD7, 0xF7, 0xB7, 0x2026, 0x2013, 0x2014, 0x2019, 0x2212, 0x2713, 0x2717]


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        out[tag.decode()] = data[offset:offset + length]
    return out


def cmap4(cmap):
    """The Windows Unicode BMP subtable (format 4): codepoint -> glyph index."""
    n = struct.unpack(">H", cmap[2:4])[0]
    for i in range(n):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if platform == 3 and encoding == 1:
            sub = cmap[offset:]
            break
    else:
        raise SystemExit("no Windows Unicode cmap")
    assert struct.unpack(">H", sub[0:2])[0] == 4
    segs = struct.unpack(">H", sub[6:8])[0] // 2
    ends = struct.unpack(">%dH" % segs, sub[14:14 + 2 * segs])
    at = 16 + 2 * segs
    starts = struct.unpack(">%dH" % segs, sub[at:at + 2 * segs])
    deltas = struct.unpack(">%dh" % segs, sub[at + 2 * segs:at + 4 * segs])
    range_at = at + 4 * segs
    offsets = struct.unpack(">%dH" % segs, sub[range_at:range_at + 2 * segs])

    def glyph(cp):
        for s in range(segs):
            if starts[s] <= cp <= ends[s]:
                if offsets[s] == 0:
                    return (cp + deltas[s]) & 0xFFFF
                where = range_at + 2 * s + offsets[s] + 2 * (cp - starts[s])
                g = struct.unpack(">H", sub[where:where + 2])[0]
                return (g + deltas[s]) & 0xFFFF if g else 0
        return 0
    return glyph


def advances(path):
    t = tables(path.read_bytes())
    units = struct.unpack(">H", t["head"][18:20])[0]
    metrics = struct.unpack(">H", t["hhea"][34:36])[0]
    hmtx = t["hmtx"]
    glyph = cmap4(t["cmap"])
    out = {}
    for cp in CODEPOINTS:
        g = glyph(cp)
        if g == 0:
            continue
        g = min(g, metrics - 1)
        out[cp] = struct.unpack(">H", hmtx[4 * g:4 * g + 2])[0] / units
    ascent, descent, gap = struct.unpack(">hhh", t["hhea"][4:10])
    return out, (ascent - descent + gap) / units


def main():
    w = sys.stdout.write
    w("// Made by scripts/font-metrics.py from assets/fonts; do not edit by hand.\n")
    w("// {codepoint, advance in em} of DejaVu Sans and DejaVu Sans Bold, and each face's line height.\n")
    for name, file in (("kRegular", "DejaVuSans.ttf"), ("kBold", "DejaVuSans-Bold.ttf")):
        table, line = advances(FONTS / file)
        w("inline constexpr GlyphAdvance %sAdvances[] = {\n" % name)
        items = ["{0x%04x, %.5ff}" % (cp, adv) for cp, adv in sorted(table.items())]
        for i in range(0, len(items), 6):
            w("    " + ", ".join(items[i:i + 6]) + ",\n")
        w("};\n")
        w("inline constexpr float %sLineHeight = %.5ff;\n" % (name, line))


main()
