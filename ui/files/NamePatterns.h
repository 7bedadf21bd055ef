// SPDX-License-Identifier: MIT
// A mask's ";"-separated patterns, such as "*.bmp;*.dib", matched against names ignoring case;
// "*.*" matches every name, also one without a dot.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quarnel::ui {

class NamePatterns {
public:
    NamePatterns() = default;
    explicit NamePatterns(const QString& mask);

    bool empty() const { return patterns_.empty(); }
    bool matches(const char* name) const;

private:
    struct Pattern {
        QByteArray text;
        bool suffix; // "*" then plain characters: only the end of a name is compared
    };
    std::vector<Pattern> patterns_;
};

} // namespace quarnel::ui
