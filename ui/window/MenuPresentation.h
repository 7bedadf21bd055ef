// SPDX-License-Identifier: MIT
// How the main menu presents itself: automatic accelerators per menu level, bitmap glyphs in
// items 16 + 3 pixels high, and context help for the highlighted item on F1.
#pragma once

#include "imaging/Bitmap.h"

#include <QIcon>
#include <QObject>
#include <QStringList>

class QMenu;
class QMenuBar;
class QStyle;
class QWidget;

namespace quarnel::ui {

// The captions of one menu level with accelerators added: the existing ones are claimed first,
// then each caption without one, in order, gets '&' before its first character that in upper
// case is a digit or a letter A to Z not yet taken. Empty captions stay as they are.
QStringList AssignAccelerators(const QStringList& captions);

// A menu glyph in a 16 x 16 area: a larger bitmap shrunk to fill it, a smaller one centred, the
// bottom-left pixel's colour transparent.
QIcon MenuGlyph(const quarnel::TBitmap& bitmap);

// Presents a menu bar and every menu under it. Items carry their bitmap as the dynamic property
// "Bitmap" (a BMP among the resources) and their help topic as "HelpContext".
class TMenuPresentation : public QObject {
    Q_OBJECT

public:
    explicit TMenuPresentation(QMenuBar* menuBar);

signals:
    // F1 while an item with a help topic is highlighted.
    void contextHelpRequested(int context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(QWidget* level);

    QStyle* menuStyle_;
};

} // namespace quarnel::ui
