// SPDX-License-Identifier: MIT
#include "ui/Propos.h"

#include "ui/window/FormScaling.h"
#include "ui/window/WindowManagerHints.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace quarnel::ui {

TForm_Propos* Form_Propos = nullptr;

TForm_Propos::TForm_Propos(QWidget* parent) : QDialog(parent), Timer1(new QTimer(this)) {
    Form_Propos = this;
    UseFormFontSubstitutes();
    setupUi(this);
    // A title bar with the window menu and the close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ScaleFormForItsScreen(this);
    setFixedSize(size());
    move(CenteredPosition(QGuiApplication::primaryScreen()->geometry(), size()));

    // The timer runs from creation on, shown or not.
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TForm_Propos::Timer1Timer);
    Timer1->start();
    FormCreate();
}

void TForm_Propos::FormCreate() {
    // Now if the window exists already, else as soon as it does.
    OfferNoMove(*Form_Propos);
    SplashMode = false;
    Ticks = 0;
}

void TForm_Propos::Timer1Timer() {
    if (!SplashMode) {
        return;
    }
    const Qt::WindowFlags withoutClose = windowFlags() & ~Qt::WindowCloseButtonHint;
    if (withoutClose != windowFlags()) {
        // Told to the window directly: setWindowFlags would hide the box and end its modal run.
        overrideWindowFlags(withoutClose);
        if (QWindow* window = windowHandle()) {
            window->setFlags(withoutClose);
        }
        // Qt's hints for the new flags would offer Move again, and would drop the title bar and
        // window menu of a window without buttons.
        OfferNoMove(*Form_Propos);
    }
    if (Ticks >= kSplashTicks) {
        close();
    } else {
        ++Ticks;
    }
}

void TForm_Propos::FormClose() {
    SplashMode = false;
}

void TForm_Propos::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

bool TForm_Propos::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WinIdChange) {
        OfferNoMove(*this);
    }
    return handled;
}

void TForm_Propos::keyPressEvent(QKeyEvent* event) {
    // The box has no buttons: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quarnel::ui
