// SPDX-License-Identifier: MIT
#include "ui/window/MenuPresentation.h"

#include "ui/window/Artwork.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <set>

namespace quarnel::ui {

namespace {

constexpr int kGlyphSize = 16;
constexpr int kGlyphItemMargin = 3;

// The application's style, but items with a glyph are the glyph area and a margin high, or the
// text's height and the margin where the text is taller.
class GlyphItemStyle : public QProxyStyle {
public:
    explicit GlyphItemStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
        setParent(owner);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item != nullptr && !item->icon.isNull()) {
            size.setHeight(std::max(kGlyphSize, item->fontMetrics.height()) + kGlyphItemMargin);
        }
        return size;
    }
};

bool CanBeAccelerator(QChar upper) {
    return (upper >= u'0' && upper <= u'9') || (upper >= u'A' && upper <= u'Z');
}

// The character after a single '&', or a null QChar; "&&" is a literal ampersand.
QChar ExistingAccelerator(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&') {
                return caption[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

} // namespace

QStringList AssignAccelerators(const QStringList& captions) {
    std::set<QChar> taken;
    for (const QString& caption : captions) {
        if (const QChar existing = ExistingAccelerator(caption); !existing.isNull()) {
            taken.insert(existing);
        }
    }
    QStringList result;
    for (const QString& caption : captions) {
        QString assigned = caption;
        if (ExistingAccelerator(caption).isNull()) {
            for (qsizetype i = 0; i < caption.size(); ++i) {
                const QChar upper = caption[i].toUpper();
                if (caption[i] != u'&' && CanBeAccelerator(upper) && !taken.contains(upper)) {
                    taken.insert(upper);
                    assigned.insert(i, u'&');
                    break;
                }
            }
        }
        result.append(assigned);
    }
    return result;
}

QIcon MenuGlyph(const quarnel::TBitmap& bitmap) {
    const QImage glyph = TransparentGlyph(bitmap);
    QImage area(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
    area.fill(Qt::transparent);
    QPainter painter(&area);
    if (glyph.width() > kGlyphSize || glyph.height() > kGlyphSize) {
        painter.drawImage(area.rect(), glyph);
    } else {
        painter.drawImage((kGlyphSize - glyph.width()) / 2, (kGlyphSize - glyph.height()) / 2,
                          glyph);
    }
    painter.end();
    return QIcon(QPixmap::fromImage(area));
}

TMenuPresentation::TMenuPresentation(QMenuBar* menuBar)
    : QObject(menuBar), menuStyle_(new GlyphItemStyle(this)) {
    present(menuBar);
}

void TMenuPresentation::present(QWidget* level) {
    const QList<QAction*> actions = level->actions();
    QStringList captions;
    for (const QAction* action : actions) {
        captions.append(action->isSeparator() ? QString() : action->text());
    }
    const QStringList assigned = AssignAccelerators(captions);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->isSeparator()) {
            continue;
        }
        action->setText(assigned[i]);
        if (const QString bitmap = action->property("Bitmap").toString(); !bitmap.isEmpty()) {
            action->setIcon(MenuGlyph(*LoadResourceBitmap(bitmap)));
        }
        if (QMenu* menu = action->menu()) {
            menu->setStyle(menuStyle_);
            menu->installEventFilter(this);
            present(menu);
        }
    }
}

bool TMenuPresentation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        const QAction* item = static_cast<QMenu*>(watched)->activeAction();
        const int context = item != nullptr ? item->property("HelpContext").toInt() : 0;
        if (context != 0) {
            emit contextHelpRequested(context);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quarnel::ui
