// SPDX-License-Identifier: MIT
// The window tests' application: the program's own application object, started as the program
// starts it, made once before the first test, showing its failure boxes through the tests' own
// shower.
#include "tests/ui/FailureBoxScope.h"
#include "ui/Startup.h"
#include "ui/dialogs/FailureHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace quarnel::ui;

namespace quarnel::test {

namespace {

ui::FailureBoxShower& CurrentShower() {
    static ui::FailureBoxShower shower = [](const QString& title, const QString& text) {
        ADD_FAILURE() << "Unexpected failure box: " << title.toStdString() << ": "
                      << text.toStdString();
    };
    return shower;
}

} // namespace

FailureBoxScope::FailureBoxScope(ui::FailureBoxShower shower)
    : previous_(std::exchange(CurrentShower(), std::move(shower))) {}

FailureBoxScope::~FailureBoxScope() {
    CurrentShower() = std::move(previous_);
}

void ShowTestsFailureBox(const QString& title, const QString& text) {
    CurrentShower()(title, text);
}

} // namespace quarnel::test

namespace {

class WindowTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // No display needed, unless the one running the tests asks for a platform.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ =
            std::make_unique<TApplication>(argc_, argv_, quarnel::test::ShowTestsFailureBox);
        StartApplication();
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "quarnel";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TApplication> application_;
};

[[maybe_unused]] const auto* const kApplication =
    ::testing::AddGlobalTestEnvironment(new WindowTestApplication);

} // namespace
