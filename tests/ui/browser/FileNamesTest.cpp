// SPDX-License-Identifier: MIT
// File names are the file system's bytes; the text they show as escapes every byte that is not
// part of valid UTF-8.
#include "tests/ui/browser/BrowserFixture.h"

#include <QUrl>

namespace quarnel::test {
namespace {

TEST(DisplayText, ValidUtf8ShowsAsItIsEveryOtherByteEscaped) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char* shown; // UTF-8
    } cases[] = {
        {"ASCII", "photo 1.bmp", "photo 1.bmp"},
        {"two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "café € 😀"},
        {"Latin-1", "latin1_\xE9.bmp", "latin1_\\xE9.bmp"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"a sequence cut short", "a\xC3", "a\\xC3"},
        {"a sequence cut short before text", "\xE2\x82z", "\\xE2\\x82z"},
        {"an overlong form", "\xC0\xAF", "\\xC0\\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"bytes never used", "\xFE\xFF", "\\xFE\\xFF"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DisplayText(c.bytes), QString::fromUtf8(c.shown));
    }
}

TEST(LocalFileOf, AFileUrlGivesTheBytesItsEscapesEncode) {
    EXPECT_EQ(LocalFileOf(QUrl(QStringLiteral("file:///tmp/latin1_%E9.bmp"))),
              "/tmp/latin1_\xE9.bmp");
    EXPECT_EQ(LocalFileOf(QUrl::fromLocalFile(QStringLiteral("/tmp/caf\u00E9 1.bmp"))),
              "/tmp/caf\xC3\xA9 1.bmp");
}

} // namespace
} // namespace quarnel::test
