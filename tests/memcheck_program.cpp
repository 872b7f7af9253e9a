// The program as it starts, opening and closing a few windows and then ending through "E&xit": small enough to
// run under valgrind. The first argument, if any, is how many windows to open (each sheet and the sample sheet
// in turn).
#include "catalogue/element_catalogue.h"
#include "chart/chart_window.h"
#include "program/program_windows.h"
#include "shell/program_application.h"
#include "shell/window_host.h"

#include <QAbstractButton>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultOpenings = 6;

class Opener {
public:
    Opener(vantric::WindowHost &host, int openings) : m_host(host), m_openings(openings) {}

    void step() {
        QWidget *chart = m_host.find(vantric::kChartWindowName)->window();
        if (m_done == m_openings) {
            chart->findChild<QAbstractButton *>(QStringLiteral("Command112"))->click();
            return;
        }
        const int count = static_cast<int>(vantric::ElementCatalogue::all().size()) + 1;
        const int which = m_done % count;
        const QString button = which == count - 1
                                   ? QStringLiteral("Command1")
                                   : QString::fromUtf8(std::string(vantric::elementButtonName(which + 1)).c_str());
        QTimer::singleShot(0, &m_context, [this] { close(); });
        chart->findChild<QAbstractButton *>(button)->click();
        ++m_done;
        QTimer::singleShot(0, &m_context, [this] { step(); });
    }

private:
    void close() {
        QWidget *sheet = QApplication::activeModalWidget();
        if (!sheet)
            return;
        if (!sheet->windowHandle()->isExposed()) {
            QTimer::singleShot(0, &m_context, [this] { close(); });
            return;
        }
        sheet->repaint();
        if (m_done % 2 == 0)
            sheet->findChild<QAbstractButton *>(QStringLiteral("Command1"))->click();
        else
            sheet->close();
    }

    vantric::WindowHost &m_host;
    int m_openings;
    int m_done = 0;
    QObject m_context;
};

} // namespace

int main(int argc, char **argv) {
    const int openings = argc > 1 ? std::atoi(argv[1]) : kDefaultOpenings;
    vantric::ProgramApplication application;
    vantric::WindowHost host(vantric::programWindows());
    Opener opener(host, openings);
    QTimer::singleShot(0, [&opener] { opener.step(); });
    return host.Run();
}
