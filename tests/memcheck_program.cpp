// The program as it starts, opening and closing a few windows and then ending through "E&xit": small enough to
// run under valgrind. The first argument, if any, is how many windows to open (each sheet and the sample sheet
// in turn).
#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "platform/program_application.h"
#include "program/program_windows.h"
#include "shell/program_setup.h"
#include "shell/window_host.h"

#include "modal_driver.h"

#include <QApplication>

#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultOpenings = 6;

// The chart's button of the n-th opening: each sheet in turn, then the sample sheet, and again.
QString openingButton(int opening) {
    const int count = static_cast<int>(vantric::ElementCatalogue::all().size()) + 1;
    const int which = opening % count;
    return which == count - 1 ? QStringLiteral("Command1")
                              : QString::fromUtf8(std::string(vantric::elementButtonName(which + 1)).c_str());
}

// Each window is painted, then closed by "Back to Table" and by its title bar in turn.
void closeOpened(QWidget *sheet, int opening) {
    if (sheet != QApplication::activeModalWidget())
        return;
    sheet->repaint();
    if (opening % 2 == 0)
        ModalDriver::press(QStringLiteral("Command1"))(sheet);
    else
        ModalDriver::closeByTitleBar()(sheet);
}

} // namespace

int main(int argc, char **argv) {
    const int openings = argc > 1 ? std::atoi(argv[1]) : kDefaultOpenings;
    vantric::ProgramApplication application;
    vantric::setUpProgram();
    vantric::WindowHost host(vantric::programWindows());
    ModalDriver driver(host);
    for (int opening = 0; opening < openings; ++opening) {
        driver.then(ModalDriver::press(openingButton(opening)));
        driver.then([opening](QWidget *sheet) { closeOpened(sheet, opening); });
    }
    driver.then(ModalDriver::press(QStringLiteral("Command112")));
    return host.Run();
}
