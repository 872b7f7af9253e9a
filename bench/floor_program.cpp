// The floor the program is measured against: the plainest Qt Widgets window with as many controls as the
// chart (114 push buttons, 27 labels and a status bar) at the chart's size and place, in Qt's own fonts,
// colours and style, with no picture.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace {

constexpr int kColumns = 18;
constexpr int kButtonWidth = 63;
constexpr int kButtonHeight = 33;
constexpr int kButtons = 114;
constexpr int kLabels = 27;
constexpr int kLabelWidth = 42;

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setGeometry(4, 30, 1144, 453);
    for (int i = 0; i < kLabels; ++i) {
        auto *label = new QLabel(QStringLiteral("Label %1").arg(i + 1), &window);
        label->setGeometry(4 + i * kLabelWidth, 2, kLabelWidth - 2, 16);
    }
    for (int i = 0; i < kButtons; ++i) {
        auto *button = new QPushButton(QStringLiteral("Button %1").arg(i + 1), &window);
        button->setGeometry(4 + (i % kColumns) * kButtonWidth, 20 + (i / kColumns) * kButtonHeight, kButtonWidth,
                            kButtonHeight);
    }
    auto *status = new QStatusBar(&window);
    status->addWidget(new QLabel(QStringLiteral("Ready"), status));
    status->setGeometry(0, 453 - 24, 1144, 24);
    window.show();
    return QApplication::exec();
}
