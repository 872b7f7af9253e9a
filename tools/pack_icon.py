#!/usr/bin/env python3
"""Packs PNG pictures of one icon at several sizes into one Windows icon file.

    pack_icon.py OUT.ico SIZE.png...

Each picture is stored as it is, a PNG entry of the icon directory, which Windows reads from Vista on; the entries
are ordered from the smallest. Only the PNG header is read, for each picture's size.
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, name):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"pack_icon.py: {name} is no PNG")
    return struct.unpack(">II", data[16:24])


def main(arguments):
    if len(arguments) < 2:
        sys.exit(__doc__)
    out, names = arguments[0], arguments[1:]
    pictures = []
    for name in names:
        with open(name, "rb") as picture:
            data = picture.read()
        width, height = png_size(data, name)
        if width > 256 or height > 256:
            sys.exit(f"pack_icon.py: {name} is larger than an icon's 256 pixels")
        pictures.append((width, height, data))
    pictures.sort(key=lambda picture: picture[0])
    offset = 6 + 16 * len(pictures)
    directory = struct.pack("<HHH", 0, 1, len(pictures))
    for width, height, data in pictures:
        # 256 is written as 0; 0 colours in the palette, 1 plane, 32 bits a pixel.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as icon:
        icon.write(directory)
        for _, _, data in pictures:
            icon.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
