// SPDX-License-Identifier: MIT
#include "tests/ui/dialogs/DialogFixtures.h"

#include "imaging/Conversion.h"
#include "tests/support/BmpWriter.h"
#include "ui/dialogs/PictureFileDialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace quarnel::ui;

namespace quarnel::test {

std::vector<std::uint8_t> PatternBmp(int width, int height) {
    return WriteBmp24(width, height, [](int x, int y) {
        return TColor{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                      static_cast<std::uint8_t>((x + y) * 3)};
    });
}

std::vector<std::uint8_t> PatternJpeg(int width, int height) {
    const TempDir folder;
    const std::string source = folder.File("pattern.bmp");
    const std::string destination = folder.File("pattern.jpg");
    quarnel::test::WriteFile(source, PatternBmp(width, height));
    ConvertBmpToJpeg(source, destination);
    return ReadFile(destination);
}

std::vector<std::uint8_t> UndecodableJpeg() {
    std::vector<std::uint8_t> bytes = PatternJpeg(16, 16);
    // The first Huffman table claims three codes of length 1, which no prefix code can hold; the
    // total stays the same, so the header still reads.
    for (std::size_t i = 0; i + 5 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC4) {
            std::uint8_t* counts = &bytes[i + 5];
            const int moved = 3 - counts[0];
            for (int length = 15; length > 0 && counts[0] < 3; --length) {
                const int take = std::min<int>(counts[length], 3 - counts[0]);
                counts[length] = static_cast<std::uint8_t>(counts[length] - take);
                counts[0] = static_cast<std::uint8_t>(counts[0] + take);
            }
            EXPECT_GT(moved, 0);
            break;
        }
    }
    return bytes;
}

QByteArray Path(const TempDir& folder, const QByteArray& name) {
    return QByteArray::fromStdString(folder.File(name.toStdString()));
}

void WriteFile(const QByteArray& path, const std::vector<std::uint8_t>& bytes) {
    quarnel::test::WriteFile(path.toStdString(), bytes);
}

void WhenModal(const char* className, std::function<void(QWidget*)> action) {
    auto* poll = new QTimer(qApp);
    auto* deadline = new QTimer(poll);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, poll, [poll, className] {
        ADD_FAILURE() << "no modal " << className << " opened";
        poll->deleteLater();
    });
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && modal->inherits(className)) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start(10);
    deadline->start(10000);
}

RecordedBoxes::RecordedBoxes()
    : scope_([this](const QString& title, const QString& text) { boxes << title + ": " + text; }) {}

RecordedBoxes::~RecordedBoxes() = default;

FailureBoxes::FailureBoxes() : scope_(ShowFailureInMessageBox), poll_(new QTimer) {
    QObject::connect(poll_, &QTimer::timeout, poll_, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            texts_ << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll_->start(10);
}

FailureBoxes::~FailureBoxes() {
    delete poll_;
}

QStringList FailureBoxes::take() {
    return std::exchange(texts_, {});
}

AbortUnlessDoneWithin::AbortUnlessDoneWithin(int seconds, std::string what)
    : watch_([this, seconds, what = std::move(what)] {
          std::unique_lock lock(mutex_);
          if (!doneSignal_.wait_for(lock, std::chrono::seconds(seconds),
                                    [this] { return done_; })) {
              std::fprintf(stderr, "Still not done after %d seconds: %s\n", seconds, what.c_str());
              std::abort();
          }
      }) {}

AbortUnlessDoneWithin::~AbortUnlessDoneWithin() {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    doneSignal_.notify_one();
    watch_.join();
}

namespace {

QTreeView* ListOf(TPictureFileDialog* dialog) {
    return dialog->findChild<QTreeView*>(QStringLiteral("view"));
}

// The listed entry of that name.
QModelIndex Listed(TPictureFileDialog* dialog, const QString& name) {
    const QAbstractItemModel* entries = ListOf(dialog)->model();
    for (int row = 0; row < entries->rowCount(); ++row) {
        if (entries->index(row, 0).data().toString() == name) {
            return entries->index(row, 0);
        }
    }
    ADD_FAILURE() << "not listed: " << name.toStdString();
    return {};
}

} // namespace

QStringList ListedNames(TPictureFileDialog* dialog) {
    const QAbstractItemModel* entries = ListOf(dialog)->model();
    QStringList names;
    for (int row = 0; row < entries->rowCount(); ++row) {
        names << entries->index(row, 0).data().toString();
    }
    names.sort();
    return names;
}

void SelectListed(TPictureFileDialog* dialog, const QString& name) {
    ListOf(dialog)->setCurrentIndex(Listed(dialog, name));
}

void DoubleClickListed(TPictureFileDialog* dialog, const QString& name) {
    QTreeView* view = ListOf(dialog);
    const QModelIndex index = Listed(dialog, name);
    if (!index.isValid()) {
        return;
    }
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void TypeAndAccept(TPictureFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("name"));
    edit->setFocus();
    edit->selectAll();
    // As typed or pasted over the selection: Qt's key clicks know only the keys of a US keyboard.
    if (!name.isEmpty()) {
        edit->insert(name);
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

QStringList FilterCaptions(TPictureFileDialog* dialog) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("types"));
    QStringList captions;
    for (int i = 0; i < types->count(); ++i) {
        captions << types->itemText(i);
    }
    return captions;
}

int SelectedFilterRow(TPictureFileDialog* dialog) {
    return dialog->findChild<QComboBox*>(QStringLiteral("types"))->currentIndex();
}

void ChooseFilterRow(TPictureFileDialog* dialog, int row) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("types"));
    types->setCurrentIndex(row);
    emit types->activated(row);
}

} // namespace quarnel::test
