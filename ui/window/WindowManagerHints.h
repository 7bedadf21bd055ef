// SPDX-License-Identifier: MIT
// The Motif hints, which X11 window managers read for a window's frame and for the commands that
// its window menu and title bar offer. Qt writes them from the window flags and always offers
// Move; a window that must not be moved writes its own after every change of its flags.
#pragma once

#include <cstdint>

class QWidget;

namespace quarnel::ui {

struct TMotifHints {
    static constexpr std::uint32_t kFunctions = 1 << 0;
    static constexpr std::uint32_t kDecorations = 1 << 1;

    static constexpr std::uint32_t kFuncResize = 1 << 1;
    static constexpr std::uint32_t kFuncMove = 1 << 2;
    static constexpr std::uint32_t kFuncMinimize = 1 << 3;
    static constexpr std::uint32_t kFuncMaximize = 1 << 4;
    static constexpr std::uint32_t kFuncClose = 1 << 5;

    static constexpr std::uint32_t kDecorBorder = 1 << 1;
    static constexpr std::uint32_t kDecorResizeHandle = 1 << 2;
    static constexpr std::uint32_t kDecorTitle = 1 << 3;
    static constexpr std::uint32_t kDecorMenu = 1 << 4;
    static constexpr std::uint32_t kDecorMinimize = 1 << 5;
    static constexpr std::uint32_t kDecorMaximize = 1 << 6;

    // Which of the fields below count.
    std::uint32_t Flags = 0;
    std::uint32_t Functions = 0;
    std::uint32_t Decorations = 0;
    std::uint32_t InputMode = 0;
    std::uint32_t Status = 0;

    bool operator==(const TMotifHints&) const = default;
};

// For a window whose flags customise its frame: the frame, title bar, window menu and buttons that
// its flags ask for, the commands of those buttons, resizing where its size may change, and never
// Move.
TMotifHints MotifHintsWithoutMove(const QWidget& window);

// Writes MotifHintsWithoutMove on the window's native window, where it has one and that is an X11
// window; elsewhere it does nothing. Call it again whenever the window gets its native window
// (QEvent::WinIdChange) and whenever its flags change, which makes Qt write its own hints.
void OfferNoMove(QWidget& window);

} // namespace quarnel::ui
