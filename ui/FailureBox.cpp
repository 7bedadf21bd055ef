// SPDX-License-Identifier: MIT
#include "ui/Interactive.h"

#include "ui/Startup.h"
#include "ui/dialogs/FailureHandler.h"

#include <QApplication>
#include <QMessageBox>

namespace quarnel::ui {

void ShowFailureBox(const char* title, const char* text) {
    int argc = 1;
    char name[] = "quarnel";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    NameApplication();
    QMessageBox::critical(nullptr, QString::fromUtf8(title),
                          WrappableText(QString::fromUtf8(text)));
}

} // namespace quarnel::ui
