// SPDX-License-Identifier: MIT
// The least a Qt Widgets program does to show a window: the yardstick for the program's start-up.
// With the argument "text" the window shows one line of text, which needs the fonts.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    const std::unique_ptr<QWidget> window =
        text ? std::make_unique<QLabel>(QStringLiteral("Quarnel")) : std::make_unique<QWidget>();
    window->resize(304, 136);
    window->show();
    return QApplication::exec();
}
