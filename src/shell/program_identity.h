#pragma once

namespace vantric {

inline constexpr char kProgramTitle[] = "The Vantric Table";
inline constexpr char kInternalName[] = "Vantric";
// The version given to project() in CMakeLists.txt.
inline constexpr char kVersion[] = VANTRIC_VERSION;
// The name of the desktop entry that starts the program, without ".desktop": window managers match the
// program's windows to its menu entry and icon by it.
inline constexpr char kDesktopFileName[] = "org.vantrictable.Vantric";

} // namespace vantric
