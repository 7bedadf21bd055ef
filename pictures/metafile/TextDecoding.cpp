// SPDX-License-Identifier: MIT
#include "pictures/metafile/TextDecoding.h"

#include "pictures/metafile/SymbolFonts.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>

namespace quarnel::metafile {
namespace {

// Stands in for any byte or code unit that makes no character, and for a symbol-table entry of 0.
constexpr char32_t kReplacement = 0xFFFD;

// Code page 1252 from 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Encodes one code point as UTF-8 of one to four bytes, chosen by its size: U+00E9 is below 0x800,
// so it takes two bytes, 0xC0 | 0x03 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    auto byte = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

// The code page GDI reads a character set's 8-bit text with; nothing for ANSI and the sets
// read as ANSI.
const char* CodePageOf(std::uint8_t charSet) {
    switch (charSet) {
    case 77:
        return "MACINTOSH";
    case 128:
        return "CP932";
    case 129:
        return "CP949";
    case 130:
        return "JOHAB";
    case 134:
        return "CP936";
    case 136:
        return "CP950";
    case 161:
        return "CP1253";
    case 162:
        return "CP1254";
    case 163:
        return "CP1258";
    case 177:
        return "CP1255";
    case 178:
        return "CP1256";
    case 186:
        return "CP1257";
    case 204:
        return "CP1251";
    case 222:
        return "CP874";
    case 238:
        return "CP1250";
    case 255:
        return "CP437";
    // Any set not listed, ANSI among them, gets null, and DecodeAnsi then reads the bytes as code
    // page 1252.
    default:
        return nullptr;
    }
}

// One converter from a code page to UTF-32, closed when it goes.
class Converter {
public:
    // iconv_open takes the target before the source, so this converter turns the code page's bytes
    // into little-endian UTF-32 of four bytes a character, which Character below relies on.
    explicit Converter(const char* codePage) : handle_(iconv_open("UTF-32LE", codePage)) {}
    // Only a handle that opened is closed; a failed iconv_open leaves nothing to close.
    ~Converter() {
        if (Valid()) {
            iconv_close(handle_);
        }
    }
    // Copies are deleted so that two objects never close the same handle.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // (iconv_t)-1 is how iconv_open fails.
    bool Valid() const {
        return handle_ != reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)
    }

    // The character that the bytes make, or nothing when they make none or more than one.
    std::optional<char32_t> Character(std::span<const std::uint8_t> bytes) {
        // With null input iconv resets its shift state, so nothing left from an earlier call,
        // failed or partial, carries into this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Room for two UTF-32 characters, so that a conversion making more than one still fits and
        // can be told apart from one making exactly one.
        std::array<std::uint8_t, 8> out{};
        char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        std::size_t inLeft = bytes.size();
        char* to = reinterpret_cast<char*>(out.data());
        std::size_t outLeft = out.size();
        constexpr auto kFailed = static_cast<std::size_t>(-1);
        // The flush gives out a character that a converter holds back for combining marks.
        if (iconv(handle_, &in, &inLeft, &to, &outLeft) == kFailed ||
            iconv(handle_, nullptr, nullptr, &to, &outLeft) == kFailed || inLeft != 0 ||
            outLeft != out.size() - 4) {
            // Fails on an iconv error, on input left over, or when the output is not exactly four
            // bytes: two bytes that make two characters leave outLeft at 0, not 4.
            return std::nullopt;
        }
        // Puts the four little-endian output bytes back together as one code point.
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

private:
    // Owned: opened by the constructor and closed by the destructor.
    iconv_t handle_;
};

// The UTF-16 surrogate ranges, used to join a pair of units into one code point above U+FFFF.
bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// Reads the bytes as little-endian pairs; an odd last byte is dropped by the division.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t { return bytes[2 * i] | bytes[2 * i + 1] << 8; };
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = unit(i);
        // A high surrogate followed by a low one joins into one code point: 0xD83D then 0xDE00
        // give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the loop steps past both units.
        if (IsHighSurrogate(c) && i + 1 < units && IsLowSurrogate(unit(i + 1))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // A surrogate with no partner, or a low one met first, becomes U+FFFD.
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Sums the advances of each character's units in order: units {1, 2} with advances {5, 3, 4} give
// {5, 7}.
std::vector<double> PerCharacter(const std::vector<double>& unitAdvances,
                                 const std::vector<std::size_t>& units) {
    std::vector<double> advances;
    std::size_t next = 0;
    for (const std::size_t count : units) {
        // next never passes the size, so the subtraction cannot wrap; a count beyond what is left
        // means the advances ran short.
        if (count > unitAdvances.size() - next) {
            return {};
        }
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            sum += unitAdvances[next++];
        }
        advances.push_back(sum);
    }
    // Advances left over are a mismatch too, so the whole result is dropped rather than handed
    // back out of step with the characters.
    return next == unitAdvances.size() ? advances : std::vector<double>{};
}

TDecodedText DecodeAnsi(std::span<const std::uint8_t> bytes, std::uint8_t charSet,
                        std::string_view face) {
    TDecodedText text;
    // A pi face comes before the character set: every byte goes through its table and the text is
    // drawn with the symbol face.
    if (const TSymbolTable* table = SymbolTableOf(face)) {
        text.Face = kSymbolFace;
        for (const std::uint8_t b : bytes) {
            // Bytes below 0x20 have no table entry and, like entries of 0, become U+FFFD, one unit
            // each.
            const char32_t c = b >= 0x20 ? (*table)[b - 0x20u] : 0;
            AppendUtf8(text.Utf8, c != 0 ? c : kReplacement);
            text.Units.push_back(1);
        }
        return text;
    }
    const char* codePage = CodePageOf(charSet);
    Converter converter(codePage != nullptr ? codePage : "CP1252");
    // Without a code page for the set, or when iconv cannot open it, the bytes are read as code
    // page 1252, one byte a character.
    if (codePage == nullptr || !converter.Valid()) {
        text.Utf8 = Cp1252ToUtf8(bytes);
        text.Units.assign(bytes.size(), 1);
        return text;
    }
    // One character at a time, of one byte or, in double-byte code pages, two.
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t used = 1;
        auto c = converter.Character(bytes.subspan(at, 1));
        // A byte that makes no character alone is tried with the next as a double-byte character;
        // if the pair fails too, only the one byte is used and shown as U+FFFD, so the following
        // byte starts afresh.
        if (!c && at + 1 < bytes.size()) {
            c = converter.Character(bytes.subspan(at, 2));
            used = c ? 2 : 1;
        }
        AppendUtf8(text.Utf8, c.value_or(kReplacement));
        // Recording 1 or 2 lets PerCharacter add up a two-byte character's advances into one.
        text.Units.push_back(used);
        at += used;
    }
    return text;
}

// Unlike DecodeAnsi, a pi face changes only the units its table holds, and only those switch Face
// to the symbol face; every other unit decodes as UTF-16.
TDecodedText DecodeWide(std::span<const std::uint8_t> utf16, std::string_view face) {
    TDecodedText text;
    const TSymbolTable* table = SymbolTableOf(face);
    const std::size_t units = utf16.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t { return utf16[2 * i] | utf16[2 * i + 1] << 8; };
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = unit(i);
        std::size_t used = 1;
        // U+F000 to U+F0FF fold down to 0x00 to 0xFF, so U+F041 looks up the same entry as 0x41.
        const char32_t code = c >= 0xF000 && c <= 0xF0FF ? c - 0xF000 : c;
        // An entry of 0 means the face has no such character, so the unit falls through to
        // ordinary UTF-16 decoding.
        if (table != nullptr && code >= 0x20 && code <= 0xFF && (*table)[code - 0x20] != 0) {
            c = (*table)[code - 0x20];
            text.Face = kSymbolFace;
        } else if (IsHighSurrogate(c) && i + 1 < units && IsLowSurrogate(unit(i + 1))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            used = 2;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = kReplacement;
        }
        AppendUtf8(text.Utf8, c);
        text.Units.push_back(used);
        // Steps past the second unit of a joined pair; used is 1 otherwise, which adds nothing.
        i += used - 1;
    }
    return text;
}

// Bytes 0x80 to 0x9F go through kCp1252High; every other byte is its own code point, as in
// Latin-1.
std::string Cp1252ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (const std::uint8_t b : bytes) {
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
    }
    return out;
}

} // namespace quarnel::metafile
