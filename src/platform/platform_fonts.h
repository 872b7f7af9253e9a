#pragma once

#include "description/window_description.h"

#include <QFont>

namespace vantric {

// Every window's font unless a control names its own.
FontSpec defaultFont();

// Registers the faces carried in the program, as the only faces it can draw with, and maps the named faces onto
// them. Called before anything asks for a font.
void installPlatformFonts();

// The Qt font that shows a named face at a size in points, at 96 logical dots per inch.
QFont platformFont(const FontSpec &requested);

// Whether the font is MS Sans Serif at its one size, whose glyphs are whole pixels and belong on whole pixels.
bool isPixelFace(const QFont &font);

} // namespace vantric
