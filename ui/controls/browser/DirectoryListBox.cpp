#include "ui/controls/browser/DirectoryListBox.h"

#include "ui/controls/browser/BrowserIcons.h"
#include "ui/controls/browser/BrowserLineDelegate.h"
#include "ui/controls/browser/DriveComboBox.h"
#include "ui/controls/browser/FileListBox.h"
#include "ui/controls/browser/FolderReading.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int pathRole = Qt::UserRole;

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : BrowserListBox(16, parent), directory_(QDir::currentPath()) {}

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

void TDirectoryListBox::showEvent(QShowEvent* event) {
    if (!filled_) {
        rebuild();
    }
    BrowserListBox::showEvent(event);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enterLine(selectedRow());
        return;
    }
    BrowserListBox::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex line = indexAt(event->position().toPoint());
    if (line.isValid()) {
        enterLine(line.row());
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
    select(static_cast<int>(folders.size()));
}

void TDirectoryListBox::addLine(const QString& text, const QString& path, int indent, int icon) {
    auto* line = new QListWidgetItem(text, this);
    line->setData(pathRole, path);
    line->setData(BrowserLineDelegate::IndentRole, indent);
    line->setData(BrowserLineDelegate::IconRole, icon);
}
