#pragma once

namespace vantric {

inline constexpr char kProgramTitle[] = "The Vantric Table";
inline constexpr char kProductName[] = "The Vantric Table";
inline constexpr char kInternalName[] = "Vantric";
// Both from the version given to project() in CMakeLists.txt.
inline constexpr char kVersion[] = VANTRIC_VERSION;
inline constexpr char kVersionText[] = VANTRIC_VERSION_TEXT;
inline constexpr char kComment[] = "This version of my Vantric Table is incomplete. This is just a test version.";

} // namespace vantric
