// The main window.
#pragma once

#include <QMainWindow>

class TForm_Picture : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm_Picture(QWidget* parent = nullptr);
};
