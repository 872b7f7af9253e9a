// A Qt window and nothing more, started as any Qt program is: what Qt loads on a desktop of its own accord.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(240, 120);
    window.show();
    return QApplication::exec();
}
