// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserLineDelegate.h"

#include "ui/browser/BrowserIcons.h"

#include <QApplication>
#include <QPainter>

namespace quarnel::ui {

namespace {

constexpr int textLeftWithoutIcon = 2;
constexpr int iconWidthAndGap = 16 + 4;

} // namespace

void BrowserLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());

    int textLeft = textLeftWithoutIcon;
    const QVariant icon = index.data(IconRole);
    if (icon.isValid()) {
        const int indent = index.data(IndentRole).toInt();
        const QImage& image = folderIcon(static_cast<FolderIcon>(icon.toInt()));
        const int top = option.rect.top() + (option.rect.height() - image.height()) / 2;
        painter->drawImage(option.rect.left() + indent, top, image);
        textLeft = indent + iconWidthAndGap;
    }
    painter->setFont(option.font);
    painter->setPen(selected ? palette.color(QPalette::HighlightedText)
                             : palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(textLeft, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor =
            selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QSize BrowserLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The lines span the list's width; a larger font makes them taller.
    return {1, std::max(lineHeight_, QFontMetrics(option.font).height())};
}

} // namespace quarnel::ui
