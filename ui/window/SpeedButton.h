// SPDX-License-Identifier: MIT
// A toolbar button that shows a glyph on a raised face and takes no focus.
#pragma once

#include <QAbstractButton>
#include <QImage>

namespace quarnel::ui {

class TSpeedButton : public QAbstractButton {
    Q_OBJECT
    // A BMP file among the program's resources; its bottom-left pixel's colour is transparent.
    Q_PROPERTY(QString Glyph READ glyphResource WRITE setGlyph)

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    QString glyphResource() const { return glyphResource_; }
    void setGlyph(const QString& resource);
    const QImage& glyph() const { return glyph_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString glyphResource_;
    QImage glyph_;
};

} // namespace quarnel::ui
