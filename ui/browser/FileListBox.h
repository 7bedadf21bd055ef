// SPDX-License-Identifier: MIT
// The file list: the ordinary files of its folder that match the mask, sorted ignoring case. Its
// lines show the names' texts and carry their bytes. A large folder fills in while the window goes
// on answering.
#pragma once

#include "ui/browser/BrowserListBox.h"
#include "ui/files/FolderFill.h"

namespace quarnel::ui {

class TFileListBox : public BrowserListBox {
    Q_OBJECT
    Q_PROPERTY(QString Mask READ mask WRITE setMask)

public:
    explicit TFileListBox(QWidget* parent = nullptr);
    ~TFileListBox() override;

    QString mask() const { return mask_; }
    void setMask(const QString& mask);
    QByteArray directory() const { return directory_; }
    // Reads the folder's files when the folder differs from the current one.
    void setDirectory(const QByteArray& folder);
    // The selected file's full path, or empty.
    QByteArray FileName() const;
    bool reading() const { return fill_.filling(); }
    // Waits for the reading under way to end.
    void finishReading() { fill_.finish(); }

signals:
    // Every change of the selection made by the user.
    void Click();

protected:
    void showEvent(QShowEvent* event) override;
    void userSelected(int row, bool announce) override;

private:
    // Empties the list and fills it again; leaves nothing selected.
    void read();
    void arrived(std::vector<quarnel::ui::FolderEntry>&& batch);
    void ended();

    QString mask_ = QStringLiteral("*.*");
    QByteArray directory_;
    bool filled_ = false;  // the list is read once it is first shown
    bool waiting_ = false; // the hourglass is shown
    quarnel::ui::FolderFill fill_;
};

} // namespace quarnel::ui
