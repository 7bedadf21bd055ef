// SPDX-License-Identifier: MIT
// The image control: shows a Picture inside its own area by the Center, Proportional and Stretch
// settings.
#pragma once

#include "pictures/picture/Picture.h"
#include "ui/render/PictureRender.h"

#include <QImage>
#include <QWidget>

namespace quarnel::ui {

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Center READ center WRITE setCenter)
    Q_PROPERTY(bool Proportional READ proportional WRITE setProportional)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
    // A BMP file among the program's resources, loaded into the Picture.
    Q_PROPERTY(QString StoredPicture READ storedPicture WRITE setStoredPicture)

public:
    explicit TImage(QWidget* parent = nullptr);

    quarnel::TPicture& Picture() { return picture_; }

    bool center() const { return center_; }
    void setCenter(bool center);
    bool proportional() const { return proportional_; }
    void setProportional(bool proportional);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);
    QString storedPicture() const { return storedPicture_; }
    void setStoredPicture(const QString& resource);

    // Where the picture is placed now, and its visible part as last painted: drawn in the
    // screen's pixels at the first paint after each change, copied by every other paint.
    QRect pictureRect() const;
    const QImage& rendered() const { return render_.image(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void invalidate();

    quarnel::TPicture picture_;
    bool center_ = false;
    bool proportional_ = false;
    bool stretch_ = false;
    QString storedPicture_;
    quarnel::ui::PictureRender render_;
};

} // namespace quarnel::ui
