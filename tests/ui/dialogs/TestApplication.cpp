// One application object for the whole test program, made before the first test: the program's
// own, so that failures leaving event handlers reach the default failure handler.
#include "imaging/picture/FileFormats.h"
#include "ui/controls/FailureHandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        application_ = std::make_unique<TApplication>(argc_, argv_);
        QApplication::setApplicationName(QStringLiteral("Quarnel"));
        quarnel::RegisterPictureFormats();
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "ui_dialog_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TApplication> application_;
};

[[maybe_unused]] const auto* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace
