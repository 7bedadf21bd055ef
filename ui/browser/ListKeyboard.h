// SPDX-License-Identifier: MIT
// Moving a list's single selection with the keyboard: arrows, Home, End, Page keys and
// type-ahead (characters typed less than half a second apart form one prefix).
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QKeyEvent;

namespace quarnel::ui {

class ListKeyboard {
public:
    // The time of a key press, which decides whether characters form one prefix.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ListKeyboard(Clock clock = std::chrono::steady_clock::now)
        : clock_(std::move(clock)) {}
    void setClock(Clock clock) { clock_ = std::move(clock); }

    struct Move {
        int row;       // -1 only for an empty list
        bool announce; // report it even when the selection stays where it was
    };

    // The move that key asks for, from the selected row (or -1) with pageRows lines per page;
    // nothing when the key does not move the selection.
    std::optional<Move> moveFor(const QKeyEvent& key, const QAbstractItemModel& model, int row,
                                int pageRows);
    // A printable character without Ctrl, Alt or Meta: type-ahead, whether or not it matches.
    static bool isTyping(const QKeyEvent& key);

private:
    std::optional<Move> typeAhead(const QKeyEvent& key, const QAbstractItemModel& model);

    Clock clock_;
    QString prefix_;
    std::optional<std::chrono::steady_clock::time_point> lastTyped_;
};

} // namespace quarnel::ui
