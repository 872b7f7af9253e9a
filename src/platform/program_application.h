#pragma once

#include <QApplication>

namespace vantric {

// The program's QApplication: it takes no arguments, so Qt's own options cannot change its windows. It runs on
// X11 whenever an X display can be reached. Its windows' look comes after it is made (setUpProgram).
class ProgramApplication : public QApplication {
    Q_OBJECT

public:
    ProgramApplication();
};

} // namespace vantric
