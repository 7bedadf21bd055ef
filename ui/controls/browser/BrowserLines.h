// SPDX-License-Identifier: MIT
// The lines of the folder or file list, replaced as a whole: each filling of a list is one change
// of its model, however many lines it holds.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>

#include <vector>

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

    void setLines(std::vector<BrowserLine> lines);
    const BrowserLine& line(int row) const { return lines_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<BrowserLine> lines_;
};
