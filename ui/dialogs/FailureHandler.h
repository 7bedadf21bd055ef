// SPDX-License-Identifier: MIT
// The default failure handler: a failure that leaves an event handler is shown in a message box
// titled with the application's name, and the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace quarnel::ui {

// The failure's message with a full stop appended when it is not empty and its last character
// sorts after ".".
QString FailureBoxText(const QString& message);

// The text with places to break a line inside long words (after each "/" and every 40 characters
// of a long name), so that a box wraps a long file name instead of cutting it.
QString WrappableText(const QString& text);

// What shows a failure box: the program's is ShowFailureInMessageBox, a QMessageBox with the stop
// icon and an OK button.
using FailureBoxShower = std::function<void(const QString& title, const QString& text)>;
void ShowFailureInMessageBox(const QString& title, const QString& text);

// Shows the box for the failure, under the application's title, as the running application
// shows its failures.
void ShowFailure(const std::exception& failure);

// The application object whose event delivery ends in the default failure handler, so that no
// exception crosses Qt's event loop.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv, FailureBoxShower shower = ShowFailureInMessageBox);

    bool notify(QObject* receiver, QEvent* event) override;
    void showFailure(const std::exception& failure) const;

private:
    FailureBoxShower shower_;
};

} // namespace quarnel::ui
