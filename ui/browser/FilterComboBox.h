// SPDX-License-Identifier: MIT
// The filter box: "caption|mask" pairs; the mask chosen is announced.
#pragma once

#include <QComboBox>

namespace quarnel::ui {

class TFilterComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString Filter READ filter WRITE setFilter)

public:
    explicit TFilterComboBox(QWidget* parent = nullptr);

    QString filter() const { return filter_; }
    // Lists the filter's captions, selects the first and announces its mask.
    void setFilter(const QString& filter);
    // The selected entry's mask.
    QString mask() const;

signals:
    void maskChosen(const QString& mask);

private:
    void applyMask();

    QString filter_;
};

} // namespace quarnel::ui
