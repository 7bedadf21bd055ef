// SPDX-License-Identifier: MIT
// The lines of the folder or file list: a few fixed lines (the folder list's path), then a
// folder's entries in their order, held as listed. Each change is one change of the model, however
// many lines it touches.
#pragma once

#include "ui/files/FolderListing.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>

#include <vector>

namespace quarnel::ui {

struct BrowserLine {
    QString text;
    QByteArray bytes; // the name or path the line stands for
    int indent = -1;  // with an icon, the folder list's lines; -1 for none
    int icon = 0;     // a FolderIcon
};

class BrowserLines : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int BytesRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    // The fixed lines, and no entries. Entries added later stand for their paths in folder when
    // it is given, else for their names, and have the indent and icon given.
    void setLines(std::vector<BrowserLine> fixed, const QByteArray& folder = {}, int indent = -1,
                  int icon = 0);
    // Adds entries, sorted, to the entries in order.
    void addEntries(std::vector<quarnel::ui::FolderEntry>&& batch);

    BrowserLine line(int row) const;
    // The row of the line standing for bytes, or -1.
    int rowOf(const QByteArray& bytes) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<BrowserLine> fixed_;
    std::vector<quarnel::ui::FolderEntry> entries_;
    QByteArray folder_;
    int indent_ = -1;
    int icon_ = 0;
};

} // namespace quarnel::ui
