// SPDX-License-Identifier: MIT
// The About box, which also serves as the start-up splash.
#pragma once

#include "ui_Propos.h"

#include <QDialog>

#include <cstdint>

class QTimer;

namespace quarnel::ui {

class TForm_Propos : public QDialog, public Ui::TForm_Propos {
    Q_OBJECT

public:
    static constexpr int kTickMs = 200;
    // The splash closes on the tick after this many.
    static constexpr int kSplashTicks = 5;

    explicit TForm_Propos(QWidget* parent = nullptr);

    QTimer* Timer1;
    std::int32_t Ticks = 0;
    bool SplashMode = false;

public slots:
    // On creation: an ordinary About box, unless made a splash afterwards.
    void FormCreate();
    // Each tick: a splash loses its close button and closes itself after kSplashTicks.
    void Timer1Timer();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // On closing: a splash is a splash no more.
    void FormClose();
};

// The most recently created box, set as soon as its construction begins.
extern TForm_Propos* Form_Propos;

} // namespace quarnel::ui
