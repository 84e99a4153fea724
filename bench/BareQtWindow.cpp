// A bare Qt 6 window of KelTalk's size: what the start benchmark compares
// KelTalk's start with. With the argument "text" it shows a line of text,
// which makes Qt load the system's font configuration before the window
// is mapped, as every window with text does.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(586, 373);
    std::unique_ptr<QLabel> line;
    if (argc > 1 && std::strcmp(argv[1], "text") == 0)
        line = std::make_unique<QLabel>(QStringLiteral("Connect"), &window);
    window.show();
    return application.exec();
}
