// SPDX-License-Identifier: MIT
#include "tests/ui/browser/BrowserFixture.h"
#include "tests/support/KeptCurrentFolder.h"

#include "ui/browser/BrowserLinks.h"

using namespace quarnel::ui;

namespace quarnel::test {

BrowserTest::BrowserTest() : root_(std::filesystem::canonical(temp_.Path())) {}

QByteArray BrowserTest::path(const QByteArray& relative) const {
    const QByteArray root(root_.c_str());
    return relative.isEmpty() ? root : root + '/' + relative;
}

void BrowserTest::makeFolders(std::initializer_list<const char*> relatives) const {
    for (const char* relative : relatives) {
        std::filesystem::create_directories(root_ / relative);
    }
}

void BrowserTest::makeFiles(std::initializer_list<const char*> relatives) const {
    for (const char* relative : relatives) {
        WriteFile((root_ / relative).string(), {'B', 'M'});
    }
}

void BrowserTest::enter(const QByteArray& folder) const {
    std::filesystem::current_path(folder.toStdString());
}

QStringList BrowserTest::texts(const BrowserListBox& list) {
    QStringList result;
    for (int row = 0; row < list.count(); ++row) {
        result.append(list.line(row).text);
    }
    return result;
}

int BrowserTest::selectedRow(const BrowserListBox& list) {
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

BrowserForm::BrowserForm(const QString& filterText)
    : drives(new TDriveComboBox(&window)), folders(new TDirectoryListBox(&window)),
      files(new TFileListBox(&window)), filter(new TFilterComboBox(&window)) {
    drives->setObjectName(QStringLiteral("DriveComboBox1"));
    folders->setObjectName(QStringLiteral("DirectoryListBox1"));
    folders->setGeometry(3, 64, 145, 67);
    files->setObjectName(QStringLiteral("FileListBox1"));
    files->setMask(QStringLiteral("*.bmp"));
    files->setGeometry(3, 136, 145, 73);
    filter->setObjectName(QStringLiteral("FilterComboBox1"));
    filter->setFilter(filterText);
    filter->setVisible(false);
    drives->setGeometry(4, 40, 144, 19);
    LinkBrowser(drives, folders, files, filter);
}

} // namespace quarnel::test
