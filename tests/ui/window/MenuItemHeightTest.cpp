// SPDX-License-Identifier: MIT
// The main window's drop-down items draw their bitmap in a 16-pixel glyph area and are that and
// three pixels high, unless the menu's text is taller than the glyph.
#include "ui/Picture.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <optional>

using namespace quarnel::ui;

namespace {

struct FontCase {
    const char* Name;
    std::optional<int> PixelSize; // none: the menus' own font
    std::optional<int> Height;    // none: the text's height and three
};

TEST(MenuItems, AreTheGlyphAreaAndThreePixelsHigh) {
    TForm_Picture form;
    const FontCase cases[] = {
        {"the menus' own font", std::nullopt, std::nullopt},
        {"a font shorter than the glyph", 11, 19},
        {"a font taller than the glyph", 30, std::nullopt},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (QMenu* menu : {form.Image1, form.Image2, form.Aide1}) {
            SCOPED_TRACE(menu->objectName().toStdString());
            QFont font = menu->font();
            if (c.PixelSize) {
                font.setPixelSize(*c.PixelSize);
                menu->setFont(font);
            }
            const int textHeight = QFontMetrics(font).height();
            const int expected = c.Height.value_or(std::max(16, textHeight) + 3);
            if (c.Height) {
                ASSERT_LE(textHeight, 16);
            }
            for (QAction* item : menu->actions()) {
                if (!item->isSeparator()) {
                    SCOPED_TRACE(item->objectName().toStdString());
                    EXPECT_EQ(menu->actionGeometry(item).height(), expected);
                }
            }
        }
    }
}

} // namespace
