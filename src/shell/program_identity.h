#pragma once

namespace vantric {

inline constexpr char kProgramTitle[] = "The Vantric Table";
inline constexpr char kProductName[] = "The Vantric Table";
inline constexpr char kInternalName[] = "Vantric";
// Both from the version given to project() in CMakeLists.txt.
inline constexpr char kVersion[] = VANTRIC_VERSION;
inline constexpr char kVersionText[] = VANTRIC_VERSION_TEXT;
// The name of the desktop entry that starts the program, without ".desktop": window managers match the
// program's windows to its menu entry and icon by it.
inline constexpr char kDesktopFileName[] = "org.vantrictable.Vantric";
inline constexpr char kComment[] = "This version of my Vantric Table is incomplete. This is just a test version.";

} // namespace vantric
