#pragma once

#include <QApplication>

namespace vantric {

// The program's QApplication: it takes no arguments, so Qt's own options cannot change its windows. It runs on
// X11 whenever an X display can be reached.
class ProgramApplication : public QApplication {
    Q_OBJECT

public:
    ProgramApplication();
};

// The look every window is drawn in, the same on every desktop: fonts, style and colours.
void installProgramLook();

} // namespace vantric
