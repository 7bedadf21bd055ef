// SPDX-License-Identifier: MIT
#include "ui/files/NamePatterns.h"

#include <QFile>

#include <algorithm>
#include <fnmatch.h>

namespace quarnel::ui {

NamePatterns::NamePatterns(const QString& mask) {
    for (const QString& pattern : mask.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*")) {
            patterns_.emplace_back("*");
        } else if (!trimmed.isEmpty()) {
            patterns_.push_back(QFile::encodeName(trimmed));
        }
    }
}

bool NamePatterns::matches(const char* name) const {
    return std::any_of(patterns_.begin(), patterns_.end(), [name](const QByteArray& pattern) {
        return ::fnmatch(pattern.constData(), name, FNM_CASEFOLD) == 0;
    });
}

} // namespace quarnel::ui
