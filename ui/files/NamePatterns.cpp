// SPDX-License-Identifier: MIT
#include "ui/files/NamePatterns.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <fnmatch.h>
#include <strings.h>

namespace quarnel::ui {

NamePatterns::NamePatterns(const QString& mask) {
    for (const QString& pattern : mask.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*")) {
            patterns_.push_back({"*", false});
        } else if (!trimmed.isEmpty()) {
            const QByteArray text = QFile::encodeName(trimmed);
            const bool suffix = text.startsWith('*') && text.size() > 1 &&
                                std::none_of(text.begin() + 1, text.end(), [](char c) {
                                    return c == '*' || c == '?' || c == '[' || c == '\\' ||
                                           static_cast<unsigned char>(c) >= 0x80;
                                });
            patterns_.push_back({suffix ? text.mid(1) : text, suffix});
        }
    }
}

bool NamePatterns::matches(const char* name) const {
    const std::size_t length = std::strlen(name);
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const Pattern& pattern) {
        if (!pattern.suffix) {
            return ::fnmatch(pattern.text.constData(), name, FNM_CASEFOLD) == 0;
        }
        const auto size = static_cast<std::size_t>(pattern.text.size());
        return length >= size &&
               ::strncasecmp(name + length - size, pattern.text.constData(), size) == 0;
    });
}

} // namespace quarnel::ui
