#!/usr/bin/python3
"""Derives an outline face from one bitmap strike of a face: every pixel of the strike becomes a square.

    outline_bitmap_face.py SOURCE.ttf STRIKE_PPEM EM_PIXELS OUTPUT.ttf

At EM_PIXELS pixels per em each square covers one whole pixel, so the face draws the strike's own pixels there,
and at any other scale it draws the same shapes, crisp at whole multiples.
"""

import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph
from fontTools.pens.ttGlyphPen import TTGlyphPen

# Font units per strike pixel; a power of two keeps every square's corners exact.
UNITS_PER_PIXEL = 128


def strike_with_ppem(face, ppem):
    for index, strike in enumerate(face["EBLC"].strikes):
        if strike.bitmapSizeTable.ppemY == ppem:
            return index, strike
    sys.exit(f"{face.reader.file.name} has no {ppem}-pixel strike")


def constant_metrics(strike):
    """The metrics of glyphs whose index subtable holds them once for all (image format 5)."""
    metrics = {}
    for subtable in strike.indexSubTables:
        if hasattr(subtable, "metrics"):
            for name in subtable.names:
                metrics[name] = subtable.metrics
    return metrics


def glyph_pixels(bitmap, shared):
    """(metrics, rows of booleans) of one bit-aligned bitmap, top row first."""
    metrics = getattr(bitmap, "metrics", None) or shared
    bits = "".join(format(byte, "08b") for byte in bitmap.imageData)
    bearing_x = getattr(metrics, "BearingX", getattr(metrics, "horiBearingX", 0))
    bearing_y = getattr(metrics, "BearingY", getattr(metrics, "horiBearingY", 0))
    advance = getattr(metrics, "Advance", getattr(metrics, "horiAdvance", 0))
    rows = [
        [bits[row * metrics.width + column] == "1" for column in range(metrics.width)]
        for row in range(metrics.height)
    ]
    return bearing_x, bearing_y, advance, rows


def squares_glyph(bearing_x, bearing_y, rows):
    pen = TTGlyphPen(None)
    for row_index, row in enumerate(rows):
        top = (bearing_y - row_index) * UNITS_PER_PIXEL
        bottom = top - UNITS_PER_PIXEL
        column = 0
        while column < len(row):
            if not row[column]:
                column += 1
                continue
            start = column
            while column < len(row) and row[column]:
                column += 1
            left = (bearing_x + start) * UNITS_PER_PIXEL
            right = (bearing_x + column) * UNITS_PER_PIXEL
            # Clockwise, as the outer contours of this format run.
            pen.moveTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.lineTo((left, bottom))
            pen.closePath()
    return pen.glyph()


def main(arguments):
    if len(arguments) != 4:
        sys.exit(__doc__)
    source, strike_ppem, em_pixels, output = arguments[0], int(arguments[1]), int(arguments[2]), arguments[3]
    # The outline keeps the source's dates: made from that face alone, it comes out the same bytes whenever and
    # wherever it is built, as the package's reproducible build asks.
    face = TTFont(source, recalcTimestamp=False)
    strike_index, strike = strike_with_ppem(face, strike_ppem)
    bitmaps = face["EBDT"].strikeData[strike_index]
    shared = constant_metrics(strike)
    old_units = face["head"].unitsPerEm
    units_per_em = em_pixels * UNITS_PER_PIXEL

    glyphs = face["glyf"]
    metrics = face["hmtx"].metrics
    for name in face.getGlyphOrder():
        if name in bitmaps:
            bearing_x, bearing_y, advance, rows = glyph_pixels(bitmaps[name], shared.get(name))
            glyph = squares_glyph(bearing_x, bearing_y, rows)
        else:
            glyph = Glyph()
            advance = round(metrics[name][0] * strike_ppem / old_units)
        glyphs[name] = glyph
        glyph.recalcBounds(glyphs)
        metrics[name] = (advance * UNITS_PER_PIXEL, getattr(glyph, "xMin", 0))

    ascender = strike.bitmapSizeTable.hori.ascender * UNITS_PER_PIXEL
    descender = strike.bitmapSizeTable.hori.descender * UNITS_PER_PIXEL
    scale = units_per_em / old_units
    face["head"].unitsPerEm = units_per_em
    hhea = face["hhea"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascender, descender, 0
    os2 = face["OS/2"]
    os2.usWinAscent, os2.usWinDescent = ascender, -descender
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascender, descender, 0
    for field in ("xAvgCharWidth", "ySubscriptXSize", "ySubscriptYSize", "ySubscriptXOffset", "ySubscriptYOffset",
                  "ySuperscriptXSize", "ySuperscriptYSize", "ySuperscriptXOffset", "ySuperscriptYOffset",
                  "yStrikeoutSize", "yStrikeoutPosition", "sxHeight", "sCapHeight"):
        if hasattr(os2, field):
            setattr(os2, field, round(getattr(os2, field) * scale))
    # The source's underline lies far below the em; this one is two pixels thick, just under the baseline.
    post = face["post"]
    post.underlineThickness = 2 * UNITS_PER_PIXEL
    post.underlinePosition = -UNITS_PER_PIXEL
    for table in ("EBDT", "EBLC", "EBSC"):
        del face[table]
    face.save(output)


if __name__ == "__main__":
    main(sys.argv[1:])
