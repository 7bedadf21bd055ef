// SPDX-License-Identifier: MIT
// The window tests' application: the program's own application object, started as the program
// starts it, made once before the first test. A failure that reaches the default failure handler
// and that no test expects fails the running test instead of waiting in a box.
#include "ui/Startup.h"
#include "ui/dialogs/FailureHandler.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quarnel::ui;

namespace {

class WindowTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // No display needed, unless the one running the tests asks for a platform.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<TApplication>(argc_, argv_);
        StartApplication();
        SetFailureBoxShower([](const QString& title, const QString& text) {
            ADD_FAILURE() << "Unexpected failure box: " << title.toStdString() << ": "
                          << text.toStdString();
        });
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
