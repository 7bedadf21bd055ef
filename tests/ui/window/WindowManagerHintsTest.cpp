// SPDX-License-Identifier: MIT
// The Motif hints a window writes so that window managers offer no Move: its frame as its flags
// ask, the commands of its buttons.
#include "ui/window/WindowManagerHints.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

using namespace quarnel::ui;

void PrintTo(const TMotifHints& hints, std::ostream* out) {
    *out << "flags " << hints.Flags << " functions " << hints.Functions << " decorations "
         << hints.Decorations;
}

namespace {

TEST(MotifHints, TheFrameTheFlagsAskForAndTheirButtonsCommandsButNeverMove) {
    using H = TMotifHints;
    const struct {
        const char* what;
        Qt::WindowFlags flags;
        bool fixedSize;
        std::uint32_t functions;
        std::uint32_t decorations;
    } cases[] = {
        {"sizeable, with every button",
         Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint,
         false, H::kFuncResize | H::kFuncMinimize | H::kFuncMaximize | H::kFuncClose,
         H::kDecorBorder | H::kDecorResizeHandle | H::kDecorTitle | H::kDecorMenu |
             H::kDecorMinimize | H::kDecorMaximize},
        {"fixed, with the window menu and the close button",
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint,
         true, H::kFuncClose, H::kDecorBorder | H::kDecorTitle | H::kDecorMenu},
        // Qt's own hints drop the whole frame for a title bar without buttons.
        {"fixed, a title bar and window menu without buttons",
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint,
         true, 0, H::kDecorBorder | H::kDecorTitle | H::kDecorMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window(nullptr, c.flags);
        if (c.fixedSize) {
            window.setFixedSize(100, 50);
        }
        const TMotifHints expected{H::kFunctions | H::kDecorations, c.functions, c.decorations};
        EXPECT_EQ(MotifHintsWithoutMove(window), expected);
    }
}

} // namespace
