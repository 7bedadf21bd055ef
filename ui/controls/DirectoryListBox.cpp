#include "ui/controls/DirectoryListBox.h"

#include "ui/controls/BrowserIcons.h"
#include "ui/controls/BrowserLineDelegate.h"
#include "ui/controls/DriveComboBox.h"
#include "ui/controls/FileListBox.h"
#include "ui/controls/FolderReading.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int pathRole = Qt::UserRole;

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(QDir::currentPath()),
      delegate_(new BrowserLineDelegate(this)) {
    delegate_->setLineHeight(itemHeight_);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TDirectoryListBox::setItemHeight(int height) {
    itemHeight_ = height;
    delegate_->setLineHeight(height);
    doItemsLayout();
}

void TDirectoryListBox::Loaded() {
    fileList_ = window()->findChild<TFileListBox*>(fileListName_);
}

void TDirectoryListBox::setDirectory(const QString& folder) {
    if (folder == directory_) {
        return;
    }
    if (!QDir::setCurrent(folder)) {
        rebuild();
        return;
    }
    takeCurrentFolder();
}

void TDirectoryListBox::changeVolume(const QString& lastFolder, const QString& root) {
    if (!QDir::setCurrent(lastFolder) && !QDir::setCurrent(root)) {
        rebuild();
        return;
    }
    takeCurrentFolder();
}

void TDirectoryListBox::takeCurrentFolder() {
    directory_ = QDir::currentPath();
    if (driveBox_ != nullptr) {
        driveBox_->followFolder(directory_);
    }
    rebuild();
    if (fileList_ != nullptr) {
        fileList_->setDirectory(directory_);
    }
}

void TDirectoryListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        doItemsLayout();
    }
}

void TDirectoryListBox::showEvent(QShowEvent* event) {
    if (!filled_) {
        rebuild();
    }
    QListWidget::showEvent(event);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enterLine(highlightedRow());
        return;
    }
    const int pageRows = viewport()->height() / std::max(sizeHintForRow(0), 1);
    if (const auto move = keyboard_.moveFor(*event, *model(), highlightedRow(), pageRows)) {
        highlight(move->row);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        highlightAt(event->position().toPoint());
    }
}

void TDirectoryListBox::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        highlightAt(event->position().toPoint());
    }
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex line = indexAt(event->position().toPoint());
    if (line.isValid()) {
        enterLine(line.row());
    }
}

int TDirectoryListBox::highlightedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TDirectoryListBox::highlight(int row) {
    if (row < 0) {
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

void TDirectoryListBox::highlightAt(const QPoint& point) {
    const QModelIndex line = indexAt(point);
    if (line.isValid()) {
        highlight(line.row());
    }
}

void TDirectoryListBox::enterLine(int row) {
    if (row >= 0) {
        setDirectory(item(row)->data(pathRole).toString());
    }
}

void TDirectoryListBox::rebuild() {
    filled_ = true;
    clear();
    const QStringList folders = directory_.split(u'/', Qt::SkipEmptyParts);
    const auto pathIcon = [&](qsizetype line) {
        return static_cast<int>(line == folders.size() ? FolderIcon::Current : FolderIcon::Open);
    };
    addLine(QStringLiteral("/"), QStringLiteral("/"), 2, pathIcon(0));
    QString path;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        path += u'/' + folders[i];
        addLine(folders[i], path, 4 * static_cast<int>(i + 1) + 2, pathIcon(i + 1));
    }
    const int subfolderIndent = 4 * static_cast<int>(directory_.count(u'/')) + 6;
    for (const QString& name : readSubfolders(directory_)) {
        addLine(name, joinPath(directory_, name), subfolderIndent,
                static_cast<int>(FolderIcon::Closed));
    }
    highlight(static_cast<int>(folders.size()));
}

void TDirectoryListBox::addLine(const QString& text, const QString& path, int indent, int icon) {
    auto* line = new QListWidgetItem(text, this);
    line->setData(pathRole, path);
    line->setData(BrowserLineDelegate::IndentRole, indent);
    line->setData(BrowserLineDelegate::IconRole, icon);
}
