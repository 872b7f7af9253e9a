#pragma once

namespace vantric {

// Keeps the system's own faces and rules out of the program's text, so that only the faces it carries draw it.
// Called before anything asks for a font.
void keepToCarriedFaces();

} // namespace vantric
