// SPDX-License-Identifier: MIT
// The type a file shows as, told by its name's extension alone: the file is never opened. The
// type of each extension is looked up once.
#pragma once

#include <QHash>
#include <QString>

namespace quarnel::ui {

class FileTypes {
public:
    // The type shown for a file of that name.
    QString typeOf(const QString& name);
    // How many extensions were looked up in the system's type database.
    int lookups() const { return lookups_; }

private:
    QHash<QString, QString> byExtension_;
    int lookups_ = 0;
};

} // namespace quarnel::ui
