#include "ui/Module.h"

#include "ui/Picture.h"

#include <QApplication>
#include <QMessageBox>

extern "C" int QuarnelRunInteractive(int argc, char** argv) {
    QApplication application(argc, argv);
    TForm_Picture form;
    form.show();
    return QApplication::exec();
}

extern "C" void QuarnelShowFailureBox(const char* title, const char* text) {
    int argc = 1;
    char name[] = "quarnel";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QMessageBox::critical(nullptr, QString::fromUtf8(title), QString::fromUtf8(text));
}
