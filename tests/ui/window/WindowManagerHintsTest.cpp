// The Motif hints a window writes so that window managers offer no Move: its frame as its flags
// ask, the commands of its buttons.
#include "ui/controls/window/WindowManagerHints.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const TMotifHints& hints, std::ostream* out) {
    *out << "flags " << hints.Flags << " functions " << hints.Functions << " decorations "
         << hints.Decorations;
}

namespace {

using Hints = TMotifHints;

TEST(MotifHints, TheFrameTheFlagsAskForAndTheirButtonsCommandsButNeverMove) {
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
         false,
         Hints::kFuncResize | Hints::kFuncMinimize | Hints::kFuncMaximize | Hints::kFuncClose,
         Hints::kDecorBorder | Hints::kDecorResizeHandle | Hints::kDecorTitle | Hints::kDecorMenu |
             Hints::kDecorMinimize | Hints::kDecorMaximize},
        {"fixed, with the window menu and the close button",
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint,
         true, Hints::kFuncClose, Hints::kDecorBorder | Hints::kDecorTitle | Hints::kDecorMenu},
        // Qt's own hints drop the whole frame for a title bar without buttons.
        {"fixed, a title bar and window menu without buttons",
         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint,
         true, 0, Hints::kDecorBorder | Hints::kDecorTitle | Hints::kDecorMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window(nullptr, c.flags);
        if (c.fixedSize) {
            window.setFixedSize(100, 50);
        }
        const TMotifHints expected{Hints::kFunctions | Hints::kDecorations, c.functions,
                                   c.decorations};
        EXPECT_EQ(MotifHintsWithoutMove(window), expected);
    }
}

} // namespace
