// The About and splash box.
#pragma once

#include <QDialog>

class TForm_Propos : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Propos(QWidget* parent = nullptr);
};
