// The program as it starts, through the same call as the product's main, with one windowing operation made to
// fail, chosen by the command line:
//   fault_program build|show|unload WINDOW [BUTTON...]
// The buttons are pressed in turn, each in the window on top, to reach the failing call. The report of the
// failure goes to the standard error as one line instead of into a message box that nobody would close.
#include "program/run_program.h"
#include "shell/window_host.h"

#include "modal_driver.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const vantric::Failure kInjected{1450, "Not enough system resources to finish the operation"};

std::optional<vantric::WindowingOperation> operationNamed(const std::string &name) {
    if (name == "build")
        return vantric::WindowingOperation::Build;
    if (name == "show")
        return vantric::WindowingOperation::Show;
    if (name == "unload")
        return vantric::WindowingOperation::Unload;
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3 || !operationNamed(argv[1])) {
        std::fprintf(stderr, "usage: %s build|show|unload WINDOW [BUTTON...]\n", argv[0]);
        return 2;
    }
    const vantric::WindowingOperation failing = *operationNamed(argv[1]);
    const std::string window = argv[2];
    const std::vector<QString> presses(argv + 3, argv + argc);

    return vantric::runProgram([&](vantric::WindowHost &host) {
        host.setFaultInjector([failing, window](vantric::WindowingOperation operation,
                                                std::string_view name) -> std::optional<vantric::Failure> {
            if (operation == failing && name == window)
                return kInjected;
            return std::nullopt;
        });
        host.setFailureReporter([](const vantric::Failure &failure) {
            std::fprintf(stderr, "Error %d: %s\n", failure.number, failure.description.c_str());
        });

        // Each button is pressed once the window it belongs to is on top. The application owns the driver.
        auto *driver = new ModalDriver(host, QCoreApplication::instance());
        for (const QString &press : presses)
            driver->then(ModalDriver::press(press));
    });
}
