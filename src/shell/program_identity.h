#pragma once

namespace vantric {

inline constexpr char kProgramTitle[] = "The Vantric Table";
inline constexpr char kProductName[] = "The Vantric Table";
inline constexpr char kInternalName[] = "Vantric";
inline constexpr char kVersion[] = "0.0.0.1";
inline constexpr char kVersionText[] = "0.00.0001";
inline constexpr char kComment[] = "This version of my Vantric Table is incomplete. This is just a test version.";

} // namespace vantric
