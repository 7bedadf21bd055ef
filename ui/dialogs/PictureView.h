// SPDX-License-Identifier: MIT
// A picture scaled to fit its area both ways, aspect ratio kept, enlarged too, and centred. With
// no picture it shows its text; when drawing the picture fails it shows "Invalid image".
#pragma once

#include "pictures/picture/Picture.h"
#include "ui/render/PictureRender.h"

#include <QImage>
#include <QWidget>

namespace quarnel::ui {

class TPictureView : public QWidget {
    Q_OBJECT

public:
    explicit TPictureView(QWidget* parent = nullptr);

    quarnel::TPicture& Picture() { return picture_; }

    void setText(const QString& text);
    // As last painted. The text shown: the own text, "Invalid image", or empty while a picture
    // shows.
    QString shownText() const;
    // Where the picture goes in the view's contents.
    QRect pictureRect() const { return render_.placed(); }
    const QImage& rendered() const { return render_.image(); }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    quarnel::TPicture picture_;
    QString text_;
    quarnel::ui::PictureRender render_;
    bool invalid_ = false;
};

} // namespace quarnel::ui
