#include "ui/Propos.h"

TForm_Propos::TForm_Propos(QWidget* parent) : QDialog(parent) {}
