// SPDX-License-Identifier: MIT
#include "ui/browser/DriveComboBox.h"

#include "ui/browser/BrowserIcons.h"
#include "ui/files/FileNames.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace quarnel::ui {

using quarnel::platform::Volume;
using quarnel::platform::VolumeType;

namespace {

constexpr int typeRole = Qt::UserRole;
constexpr int iconLeft = 2;
constexpr int iconWidth = 16;
constexpr int iconHeight = 11;
constexpr int textGap = 6;

void drawEntry(QPainter& painter, const QRect& rect, const QModelIndex& entry, const QFont& font,
               const QPalette& palette, bool selected) {
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    const QImage& icon = driveIcon(static_cast<VolumeType>(entry.data(typeRole).toInt()));
    painter.drawImage(rect.left() + iconLeft, rect.top() + (rect.height() - icon.height()) / 2,
                      icon);
    painter.setFont(font);
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(rect.adjusted(iconLeft + iconWidth + textGap, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     entry.data().toString());
}

class DriveEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        drawEntry(*painter, option.rect, index, option.font, option.palette,
                  option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        return {iconLeft + iconWidth + textGap + metrics.horizontalAdvance(index.data().toString()),
                std::max(metrics.height(), iconHeight)};
    }
};

} // namespace

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent), folder_(CurrentFolder()) {
    setItemDelegate(new DriveEntryDelegate(this));
    setMaxVisibleItems(8);
    connect(this, &QComboBox::activated, this, &TDriveComboBox::chooseVolume);
    view()->installEventFilter(this);
}

void TDriveComboBox::followFolder(const QByteArray& folder) {
    folder_ = folder;
    if (!filled_) {
        return;
    }
    const int holder = quarnel::platform::VolumeHolding(volumes_, folder.toStdString());
    if (holder < 0) {
        return;
    }
    lastFolders_[mountPoint(holder)] = folder;
    if (holder != volume_) {
        volume_ = holder;
        setCurrentIndex(holder);
    }
}

QByteArray TDriveComboBox::mountPoint(int index) const {
    return QByteArray::fromStdString(volumes_[static_cast<std::size_t>(index)].mountPoint);
}

void TDriveComboBox::showEvent(QShowEvent* event) {
    if (!filled_) {
        fill();
    }
    QComboBox::showEvent(event);
}

void TDriveComboBox::fill() {
    filled_ = true;
    volumes_ = quarnel::platform::MountedVolumes();
    for (const Volume& volume : volumes_) {
        addItem(DisplayText(volume.text));
        setItemData(count() - 1, static_cast<int>(volume.type), typeRole);
    }
    setCurrentIndex(-1);
    followFolder(folder_);
}

bool TDriveComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::KeyPress) {
        return openListKey(*static_cast<QKeyEvent*>(event));
    }
    return QComboBox::eventFilter(watched, event);
}

bool TDriveComboBox::openListKey(const QKeyEvent& key) {
    // The open list moves as the folder and file lists do, and each move chooses the volume at
    // once; Qt's list would only move its highlight, also for typed text that matches nothing.
    QAbstractItemView* list = view();
    const int pageRows = list->viewport()->height() / std::max(list->sizeHintForRow(0), 1);
    const auto move =
        openListKeyboard_.moveFor(key, *model(), list->currentIndex().row(), pageRows);
    if (!move) {
        return ListKeyboard::isTyping(key);
    }
    list->setCurrentIndex(model()->index(move->row, modelColumn()));
    setCurrentIndex(move->row);
    chooseVolume(move->row);
    return true;
}

void TDriveComboBox::chooseVolume(int index) {
    if (index == volume_ || index < 0) {
        return;
    }
    volume_ = index;
    const QByteArray root = mountPoint(index);
    emit volumeChosen(lastFolders_.value(root, root), root);
}

void TDriveComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The box's own colour is its field's; the frame and the arrow button keep the style's.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() < 0) {
        painter.fillRect(field, palette().base());
        return;
    }
    drawEntry(painter, field, model()->index(currentIndex(), modelColumn()), font(), palette(),
              hasFocus());
}

} // namespace quarnel::ui
