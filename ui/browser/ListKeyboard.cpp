// SPDX-License-Identifier: MIT
#include "ui/browser/ListKeyboard.h"

#include <QAbstractItemModel>
#include <QKeyEvent>

#include <algorithm>

namespace quarnel::ui {

namespace {

constexpr std::chrono::milliseconds kPrefixPause(500);

std::optional<int> firstRowStartingWith(const QAbstractItemModel& model, const QString& prefix) {
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString().startsWith(prefix, Qt::CaseInsensitive)) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace

bool ListKeyboard::isTyping(const QKeyEvent& key) {
    const auto commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !(key.modifiers() & commands) && !key.text().isEmpty() && key.text().at(0).isPrint();
}

std::optional<ListKeyboard::Move> ListKeyboard::moveFor(const QKeyEvent& key,
                                                        const QAbstractItemModel& model, int row,
                                                        int pageRows) {
    const int last = model.rowCount() - 1;
    if (last < 0 && key.key() != Qt::Key_Backspace) {
        return std::nullopt;
    }
    const int from = std::max(row, 0);
    const int step = std::max(pageRows - 1, 1);
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: // one column: sideways is up and down
        return Move{row < 0 ? 0 : std::max(row - 1, 0), false};
    case Qt::Key_Down:
    case Qt::Key_Right:
        return Move{row < 0 ? 0 : std::min(row + 1, last), false};
    case Qt::Key_Home:
        return Move{0, false};
    case Qt::Key_End:
        return Move{last, false};
    case Qt::Key_PageUp:
        return Move{std::max(from - step, 0), false};
    case Qt::Key_PageDown:
        return Move{row < 0 ? 0 : std::min(from + step, last), false};
    default:
        return typeAhead(key, model);
    }
}

std::optional<ListKeyboard::Move> ListKeyboard::typeAhead(const QKeyEvent& key,
                                                          const QAbstractItemModel& model) {
    const bool backspace = key.key() == Qt::Key_Backspace;
    if (!backspace && !isTyping(key)) {
        return std::nullopt;
    }
    const auto now = clock_();
    if (!lastTyped_ || now - *lastTyped_ >= kPrefixPause) {
        prefix_.clear();
    }
    lastTyped_ = now;
    if (backspace) {
        prefix_.chop(1);
    } else {
        prefix_ += key.text();
    }
    if (prefix_.isEmpty()) {
        return Move{model.rowCount() > 0 ? 0 : -1, true};
    }
    if (const auto match = firstRowStartingWith(model, prefix_)) {
        return Move{*match, false};
    }
    return std::nullopt;
}

} // namespace quarnel::ui
