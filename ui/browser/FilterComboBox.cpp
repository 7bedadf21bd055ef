// SPDX-License-Identifier: MIT
#include "ui/browser/FilterComboBox.h"

namespace quarnel::ui {

TFilterComboBox::TFilterComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, &TFilterComboBox::applyMask);
}

void TFilterComboBox::setFilter(const QString& filter) {
    filter_ = filter;
    clear();
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        addItem(parts[i], parts[i + 1]);
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
    applyMask();
}

QString TFilterComboBox::mask() const {
    return currentData().toString();
}

void TFilterComboBox::applyMask() {
    if (currentIndex() >= 0) {
        emit maskChosen(mask());
    }
}

} // namespace quarnel::ui
