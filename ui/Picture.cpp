#include "ui/Picture.h"

TForm_Picture::TForm_Picture(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quarnel Conversor BMP/JPEG"));
    resize(369, 213);
}
