// SPDX-License-Identifier: MIT
#include "ui/files/FileNames.h"

#include <QUrl>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0.
qsizetype SequenceLength(QByteArrayView bytes) {
    const auto at = [&](qsizetype i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return IsContinuation(at(1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms, no surrogates.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return IsContinuation(at(1), low, high) && IsContinuation(at(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // No overlong forms, nothing above U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return IsContinuation(at(1), low, high) && IsContinuation(at(2)) && IsContinuation(at(3))
                   ? 4
                   : 0;
    }
    return 0;
}

} // namespace

QString DisplayText(QByteArrayView bytes) {
    QString text;
    qsizetype validFrom = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = SequenceLength(bytes.sliced(i));
        if (length > 0) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(validFrom, i - validFrom));
        constexpr char digits[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += QLatin1String("\\x");
        text += QLatin1Char(digits[byte >> 4]);
        text += QLatin1Char(digits[byte & 0xF]);
        validFrom = ++i;
    }
    return text + QString::fromUtf8(bytes.sliced(validFrom));
}

QByteArray JoinPath(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray CleanPath(const QByteArray& path) {
    QByteArrayList kept;
    for (const QByteArray& part : path.split('/')) {
        if (part == ".." && !kept.isEmpty() && kept.constLast() != "..") {
            kept.removeLast();
        } else if (!part.isEmpty() && part != "." && !(part == ".." && path.startsWith('/'))) {
            kept.append(part);
        }
    }
    const QByteArray joined = kept.join('/');
    if (path.startsWith('/')) {
        return '/' + joined;
    }
    return joined.isEmpty() ? QByteArray(".") : joined;
}

QByteArray CurrentFolder() {
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    return folder != nullptr ? QByteArray(folder.get()) : QByteArray();
}

bool IsFolder(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Exists(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

QByteArray LocalFileOf(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}
