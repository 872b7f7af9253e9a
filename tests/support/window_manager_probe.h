#pragma once

#include <QString>

// Waits until the window manager of `display` actually manages windows: once the manager has named itself on
// the root window, it maps a window of its own, waits
// until the manager has framed it or lists it among its clients, then withdraws it and waits until the manager
// has let it go. A manager announces itself on the root window early in its start-up, before it acts on the
// windows mapped there; a program started in that gap may never be shown. Returns what went wrong, or an
// empty string once the manager has answered.
QString waitUntilWindowsAreManaged(const QString &display, int timeoutMs);
