#include "ui/Module.h"

#include "ui/Picture.h"

#include <QApplication>

extern "C" int QuarnelRunInteractive(int argc, char** argv) {
    QApplication application(argc, argv);
    TForm_Picture form;
    form.show();
    return QApplication::exec();
}

