// SPDX-License-Identifier: MIT
// Picture files for the dialog and window tests, and the means to drive modal dialogs: a modal
// dialog's exec() only returns once the test, running inside its event loop, has closed it.
#pragma once

#include "tests/support/TempDir.h"
#include "tests/ui/FailureBoxScope.h"
#include "tests/ui/QtPrinting.h"
#include "ui/dialogs/FailureHandler.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace quarnel::ui;

class QTimer;

namespace quarnel::ui {
class TPictureFileDialog;
}

namespace quarnel::test {

// A 24-bit BMP file of the size, in a colour pattern.
std::vector<std::uint8_t> PatternBmp(int width, int height);
// The pattern BMP converted by the command line's conversion.
std::vector<std::uint8_t> PatternJpeg(int width, int height);
// A JPEG file whose header reads but whose Huffman table makes decoding fail.
std::vector<std::uint8_t> UndecodableJpeg();

// A path in folder, as bytes.
QByteArray Path(const TempDir& folder, const QByteArray& name);
void WriteFile(const QByteArray& path, const std::vector<std::uint8_t>& bytes);

// Runs the action on the first modal widget of class T, once one is open; the action must close
// it. Fails the test if none opens within 10 seconds (and leaves the action unrun).
void WhenModal(const char* className, std::function<void(QWidget*)> action);
template <class T> void WhenModal(std::function<void(T*)> action) {
    WhenModal(T::staticMetaObject.className(),
              [action](QWidget* widget) { action(static_cast<T*>(widget)); });
}

// Records the failure boxes, as "title: text", instead of showing them while it lives.
class RecordedBoxes {
public:
    RecordedBoxes();
    ~RecordedBoxes();
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    QStringList boxes;

private:
    FailureBoxScope scope_;
};

// Lets the default failure handler show its real message box while it lives, answers every one,
// and keeps their texts.
class FailureBoxes {
public:
    FailureBoxes();
    ~FailureBoxes();
    FailureBoxes(const FailureBoxes&) = delete;
    FailureBoxes& operator=(const FailureBoxes&) = delete;

    // The texts shown so far, each once; clears them.
    QStringList take();

private:
    FailureBoxScope scope_;
    QTimer* poll_;
    QStringList texts_;
};

// Ends the test program with a message when it is still alive after the time given: a window
// that blocks for good fails its test instead of hanging the run.
class AbortUnlessDoneWithin {
public:
    AbortUnlessDoneWithin(int seconds, std::string what);
    ~AbortUnlessDoneWithin();
    AbortUnlessDoneWithin(const AbortUnlessDoneWithin&) = delete;
    AbortUnlessDoneWithin& operator=(const AbortUnlessDoneWithin&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable doneSignal_;
    bool done_ = false;
    std::thread watch_;
};

// The names the file dialog lists in its current folder, sorted.
QStringList ListedNames(TPictureFileDialog* dialog);
// Makes the listed entry the dialog's current one, as a click on it does.
void SelectListed(TPictureFileDialog* dialog, const QString& name);
// Clicks the listed entry, then double-clicks it, as a user confirms a file shown in the list.
void DoubleClickListed(TPictureFileDialog* dialog, const QString& name);
// Types the name into the dialog's name box and confirms it as the user's Enter would.
void TypeAndAccept(TPictureFileDialog* dialog, const QString& name);
// The filter box's captions and selected row.
QStringList FilterCaptions(TPictureFileDialog* dialog);
int SelectedFilterRow(TPictureFileDialog* dialog);
void ChooseFilterRow(TPictureFileDialog* dialog, int row);

} // namespace quarnel::test
