#!/usr/bin/env python3
"""Makes the one-file page: the HTML with its style sheet, its scripts, the
program (its JS glue, and beside it the wasm, gzipped, in base64), the program's first
frame at 80 and at 40 columns (made by the first-frame tool, run under node)
and the screen font inlined. Beside it go the
files that let the page install as an app when it is served over HTTP(S):
its manifest, its service worker and its icons, drawn here.

The font is cut to the screen's 256 code page 437 glyphs, listed by the
program's own glyph table (the glyph lister run under node)."""

import argparse
import base64
import gzip
import hashlib
import io
import json
import logging
import os
import struct
import subprocess
import zlib

from fontTools import subset
from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont


def cut_font(font_path, unicodes):
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    # Unifont sets OS/2 range bits this fontTools cannot recompute.
    options.prune_unicode_ranges = False
    # Keep the font's copyright, licence and names with it.
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    font = TTFont(font_path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    lift_onto_baseline(font)
    out = io.BytesIO()
    font.flavor = "woff"
    font.save(out)
    return out.getvalue()


def lift_onto_baseline(font):
    """Moves every glyph up by the descent, so that the em box stands on the
    baseline. A row of the screen is one em high and its baseline is its
    bottom edge: at any whole-pixel font size the glyphs' edges, which box and
    block glyphs share with their neighbours, fall on pixel edges."""
    em = font["head"].unitsPerEm
    descent = -font["hhea"].descent
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    strings = top.CharStrings
    glyphs = font.getGlyphSet()
    for name in font.getGlyphOrder():
        width = font["hmtx"][name][0]
        pen = T2CharStringPen(width, glyphs)
        glyphs[name].draw(TransformPen(pen, (1, 0, 0, 1, 0, descent)))
        old = strings[name]
        strings[name] = pen.getCharString(private=old.private, globalSubrs=old.globalSubrs)
    font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap = em, 0, 0
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = em, 0, 0
    os2.usWinAscent, os2.usWinDescent = em, 0
    font["head"].yMin, font["head"].yMax = 0, em
    top.FontBBox = [top.FontBBox[0], 0, top.FontBBox[2], em]


def glyph_pixels(font, char):
    """The 8 x 16 pixels of a glyph, top row first, as rows of booleans."""
    glyphs = font.getGlyphSet()
    glyph = glyphs[font.getBestCmap()[ord(char)]]
    unit = font["head"].unitsPerEm / 16
    descent = -font["hhea"].descent
    rows = []
    for y in range(16):
        row = []
        for x in range(8):
            pen = PointInsidePen(glyphs, ((x + 0.5) * unit, (15.5 - y) * unit - descent))
            glyph.draw(pen)
            row.append(pen.getResult())
        rows.append(row)
    return rows


def png(size, pixel):
    """A size x size RGB PNG; pixel(x, y) gives each pixel's (r, g, b)."""
    raw = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def icon(font, size):
    """The screen in small: "RL" and the cursor, white on blue in a red border,
    each font pixel a square of whole pixels."""
    red, blue, white = (0xAA, 0, 0), (0, 0, 0xAA), (0xFF, 0xFF, 0xFF)
    cells = [glyph_pixels(font, "R"), glyph_pixels(font, "L"),
             [[y in (14, 15)] * 8 for y in range(16)]]
    border = size // 12
    scale = (size - 2 * border) * 4 // 5 // (8 * len(cells))
    left = (size - scale * 8 * len(cells)) // 2
    top = (size - scale * 16) // 2

    def pixel(x, y):
        if min(x, y, size - 1 - x, size - 1 - y) < border:
            return red
        fx, fy = (x - left) // scale, (y - top) // scale
        if 0 <= fy < 16 and 0 <= fx < 8 * len(cells) and cells[fx // 8][fy][fx % 8]:
            return white
        return blue

    return png(size, pixel)


def script(text):
    # Nothing inside may close the script element early.
    return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--glyph-lister", required=True)
    parser.add_argument("--first-frame", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--page-dir", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    def run_under_node(tool, *arguments):
        return subprocess.run([args.node, "--no-experimental-fetch", tool, *arguments],
                              check=True, capture_output=True, text=True).stdout

    listed = run_under_node(args.glyph_lister)
    unicodes = sorted({int(u[2:], 16) for u in listed.strip().split(",")})
    if len(unicodes) < 250:
        raise SystemExit(f"make_page: the glyph lister gave {len(unicodes)} glyphs")
    font = base64.b64encode(cut_font(args.font, unicodes)).decode("ascii")

    def read(name):
        with open(f"{args.page_dir}/{name}", encoding="utf-8") as f:
            return f.read()

    with open(args.program, encoding="utf-8") as f:
        program = f.read()
    with open(os.path.splitext(args.program)[0] + ".wasm", "rb") as f:
        wasm = base64.b64encode(gzip.compress(f.read(), 9, mtime=0)).decode("ascii")
    first_frames = {width: json.loads(run_under_node(args.first_frame, width)) for width in ("80", "40")}
    page_script = read("rlcalc.js")
    if page_script.count("/*@FIRST_FRAMES@*/{}") != 1:
        raise SystemExit("make_page: rlcalc.js must hold /*@FIRST_FRAMES@*/{} once")
    page_script = page_script.replace("/*@FIRST_FRAMES@*/{}", json.dumps(first_frames, separators=(",", ":")))
    css = read("rlcalc.css")
    page = read("rlcalc.html")
    parts = {
        '<script src="rlcalc-font.js"></script>': script(read("rlcalc-font.js").replace("@FONT_BASE64@", font)),
        '<link rel="stylesheet" href="rlcalc.css">': "<style>\n" + css + "</style>",
        '<script src="rlcalc.js"></script>': script(page_script),
        '<script src="rlcalc-load.js"></script>': script(read("rlcalc-load.js").replace("@WASM_GZIP_BASE64@", wasm)),
        '<script src="program.js"></script>': script(program),
    }
    for tag, inline in parts.items():
        if page.count(tag) != 1:
            raise SystemExit(f"make_page: rlcalc.html must hold {tag} once")
        page = page.replace(tag, inline)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(page)

    folder = os.path.dirname(args.output)
    build = hashlib.sha256(page.encode("utf-8")).hexdigest()[:16]
    app_files = {
        "rlcalc.webmanifest": read("rlcalc.webmanifest").encode("utf-8"),
        "rlcalc-sw.js": read("rlcalc-sw.js").replace("@BUILD@", build).encode("utf-8"),
    }
    screen_font = TTFont(args.font)
    for size in (192, 512):
        app_files[f"rlcalc-{size}.png"] = icon(screen_font, size)
    for name, data in app_files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
