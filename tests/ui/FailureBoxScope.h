// SPDX-License-Identifier: MIT
// Where the window tests' failure boxes go. The test application shows them through a shower of
// the tests': while a scope lives, its shower takes them; outside every scope a box fails the
// running test instead of waiting for an answer.
#pragma once

#include "ui/dialogs/FailureHandler.h"

namespace quarnel::test {

class FailureBoxScope {
public:
    explicit FailureBoxScope(ui::FailureBoxShower shower);
    ~FailureBoxScope();
    FailureBoxScope(const FailureBoxScope&) = delete;
    FailureBoxScope& operator=(const FailureBoxScope&) = delete;

private:
    ui::FailureBoxShower previous_;
};

// The shower the test application is made with.
void ShowTestsFailureBox(const QString& title, const QString& text);

} // namespace quarnel::test
