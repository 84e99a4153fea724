// A bare Qt 6 window of KelTalk's size: what the start benchmark compares
// KelTalk's start with. With the argument "text" it shows a line of text,
// which makes Qt load the system's font configuration before the window is
// mapped, as every window with text does; with "menu" a menu bar as well,
// whose making loads Qt's image format plugins for its extension icon.

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(586, 373);
    const bool menu = argc > 1 && std::strcmp(argv[1], "menu") == 0;
    std::unique_ptr<QLabel> line;
    std::unique_ptr<QMenuBar> bar;
    if (menu || (argc > 1 && std::strcmp(argv[1], "text") == 0))
        line = std::make_unique<QLabel>(QStringLiteral("ExecCmd"), &window);
    if (menu) {
        bar = std::make_unique<QMenuBar>(&window);
        bar->addMenu(QStringLiteral("Connect"));
    }
    window.show();
    return application.exec();
}
