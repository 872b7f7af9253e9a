#pragma once

#include <QString>

namespace vantric {

// Puts a text on the desktop's clipboard, as plain text. Where the platform cannot take the clipboard (another
// program took it a moment later, or the platform has none), the text is simply not there: nothing is reported to
// the user and nothing printed.
void putOnClipboard(const QString &text);

} // namespace vantric
