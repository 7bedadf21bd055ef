// SPDX-License-Identifier: MIT
#include "ui/dialogs/FailureHandler.h"

#include "imaging/Exceptions.h"
#include "ui/files/FileNames.h"

#include <QMessageBox>
#include <QStringList>

#include <new>
#include <utility>

namespace quarnel::ui {

namespace {

QString MessageOf(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return QString::fromLatin1(quarnel::messages::kOutOfMemory);
    }
    if (const auto* exception = dynamic_cast<const quarnel::Exception*>(&failure)) {
        // A file name in the message is the file system's bytes.
        return DisplayText(exception->Message());
    }
    return DisplayText(failure.what());
}

} // namespace

void ShowFailureInMessageBox(const QString& title, const QString& text) {
    QMessageBox::critical(nullptr, title, WrappableText(text), QMessageBox::Ok);
}

QString WrappableText(const QString& text) {
    constexpr int kLongest = 40;
    const QChar zeroWidthSpace(0x200B);
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (word.size() <= kLongest) {
            continue;
        }
        QString wrappable;
        int sinceBreak = 0;
        for (const QChar c : word) {
            if (sinceBreak == kLongest) {
                wrappable += zeroWidthSpace;
                sinceBreak = 0;
            }
            wrappable += c;
            ++sinceBreak;
            if (c == QLatin1Char('/')) {
                wrappable += zeroWidthSpace;
                sinceBreak = 0;
            }
        }
        word = wrappable;
    }
    return words.join(QLatin1Char(' '));
}

QString FailureBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > '.') {
        return message + QLatin1Char('.');
    }
    return message;
}

void ShowFailure(const std::exception& failure) {
    if (const auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
        application->showFailure(failure);
    } else {
        ShowFailureInMessageBox(QGuiApplication::applicationDisplayName(),
                                FailureBoxText(MessageOf(failure)));
    }
}

TApplication::TApplication(int& argc, char** argv, FailureBoxShower shower)
    : QApplication(argc, argv), shower_(std::move(shower)) {}

void TApplication::showFailure(const std::exception& failure) const {
    shower_(applicationDisplayName(), FailureBoxText(MessageOf(failure)));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    return false;
}

} // namespace quarnel::ui
