#!/usr/bin/env python3
"""Makes the one-file page: the HTML with its style sheet, its script, the
program (wasm inside its JS) and the screen font inlined.

The font is cut to the screen's 256 code page 437 glyphs, listed by the
program's own glyph table (the glyph lister run under node)."""

import argparse
import logging
import base64
import io
import subprocess

from fontTools import subset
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


def script(text):
    # Nothing inside may close the script element early.
    return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--glyph-lister", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--page-dir", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    listed = subprocess.run([args.node, "--no-experimental-fetch", args.glyph_lister],
                            check=True, capture_output=True, text=True).stdout
    unicodes = sorted({int(u[2:], 16) for u in listed.strip().split(",")})
    if len(unicodes) < 250:
        raise SystemExit(f"make_page: the glyph lister gave {len(unicodes)} glyphs")
    font = base64.b64encode(cut_font(args.font, unicodes)).decode("ascii")

    def read(name):
        with open(f"{args.page_dir}/{name}", encoding="utf-8") as f:
            return f.read()

    with open(args.program, encoding="utf-8") as f:
        program = f.read()
    css = read("rlcalc.css").replace('url("unifont-cp437.woff")',
                                     f'url("data:font/woff;base64,{font}")')
    page = read("rlcalc.html")
    parts = {
        '<link rel="stylesheet" href="rlcalc.css">': "<style>\n" + css + "</style>",
        '<script src="rlcalc.js"></script>': script(read("rlcalc.js")),
        '<script src="program.js"></script>': script(program),
    }
    for tag, inline in parts.items():
        if page.count(tag) != 1:
            raise SystemExit(f"make_page: rlcalc.html must hold {tag} once")
        page = page.replace(tag, inline)
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
