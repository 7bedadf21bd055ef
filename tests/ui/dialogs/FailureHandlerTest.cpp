// SPDX-License-Identifier: MIT
// The default failure handler: the box's text rule, and failures leaving event handlers reported
// in the box while the program goes on, also from inside modal dialogs.
#include "ui/dialogs/FailureHandler.h"
#include "imaging/Exceptions.h"
#include "tests/ui/dialogs/DialogFixtures.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <new>
#include <utility>

using namespace quarnel::ui;

namespace quarnel::test {
namespace {

TEST(FailureBoxTextTest, AppendsAFullStopAfterCharactersSortingAfterTheDot) {
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"Cannot open file /tmp/a.bmp", "Cannot open file /tmp/a.bmp."},
        {"Unknown picture file extension (.)", "Unknown picture file extension (.)"},
        {"JPEG error #41", "JPEG error #41."},
        {"", ""},
        {"Ends with a dot.", "Ends with a dot."},      // 46 itself
        {"Ends with a dash-", "Ends with a dash-"},    // 45
        {"Ends with a slash/", "Ends with a slash/."}, // 47
        {"Ends with a blank ", "Ends with a blank "},
        {"Termina em ç", "Termina em ç."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(FailureBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.text));
    }
}

// An object whose event handler throws what it is given.
class Thrower : public QObject {
public:
    explicit Thrower(std::function<void()> raise) : raise_(std::move(raise)) {}
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            raise_();
        }
        return QObject::event(event);
    }

private:
    std::function<void()> raise_;
};

TEST(FailureHandlerTest, EachKindOfFailureShowsItsMessageUnderTheApplicationsTitle) {
    const struct {
        const char* name;
        std::function<void()> raise;
        const char* text;
    } cases[] = {
        {"open error", [] { throw OpenError("/x/a.bmp"); }, "Cannot open file /x/a.bmp."},
        {"unknown extension", [] { throw UnknownExtension(""); },
         "Unknown picture file extension (.)"},
        {"JPEG error", [] { throw JpegError(41); }, "JPEG error #41."},
        {"standard failure", [] { throw std::runtime_error("went wrong"); }, "went wrong."},
        {"memory", [] { throw std::bad_alloc(); }, "Out of memory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedBoxes recorded;
        Thrower thrower(c.raise);
        QEvent event(QEvent::User);
        EXPECT_FALSE(QApplication::sendEvent(&thrower, &event));
        EXPECT_EQ(recorded.boxes, QStringList{"Quarnel: " + QString::fromUtf8(c.text)});
    }
}

TEST(FailureHandlerTest, TheEventLoopGoesOnAfterAFailure) {
    RecordedBoxes recorded;
    Thrower thrower([] { throw JpegError(1); });
    QApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QApplication::processEvents();
    EXPECT_EQ(recorded.boxes.size(), 2);
}

TEST(FailureHandlerTest, FailuresInsideAndAfterAModalDialogAreEachReportedOnce) {
    RecordedBoxes recorded;
    bool dialogWentOn = false;
    // A handler that opens a dialog, in which a timer's handler fails, then fails itself.
    Thrower outer([&] {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [] { throw OpenError("inner"); });
        // Queued behind the failing one.
        QTimer::singleShot(0, &dialog, [&] {
            dialogWentOn = true;
            dialog.accept();
        });
        dialog.exec();
        throw OpenError("outer");
    });
    QEvent event(QEvent::User);
    QApplication::sendEvent(&outer, &event);
    EXPECT_TRUE(dialogWentOn);
    EXPECT_EQ(recorded.boxes, (QStringList{"Quarnel: Cannot open file inner.",
                                           "Quarnel: Cannot open file outer."}));
}

TEST(FailureHandlerTest, TheBoxHasTheStopIconTitleTextOnlyAnOkButtonAndTheApplicationsIcon) {
    const FailureBoxScope realBoxes(ShowFailureInMessageBox);
    WhenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quarnel"));
        EXPECT_EQ(box->text(), QStringLiteral("Cannot open file /x/b.bmp."));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_FALSE(box->windowIcon().isNull()) << "the application's icon";
        EXPECT_EQ(box->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        box->button(QMessageBox::Ok)->click();
    });
    Thrower thrower([] { throw OpenError("/x/b.bmp"); });
    QEvent event(QEvent::User);
    QApplication::sendEvent(&thrower, &event);
}

// A long name wraps inside the box instead of being cut at its edge; short texts stay as they are.
TEST(FailureHandlerTest, TheBoxWrapsALongFileName) {
    const QString folder = QStringLiteral("/home/user/") + QString(120, QLatin1Char('f'));
    const QString name = folder + QStringLiteral("/") + QString(170, QLatin1Char('n')) + ".jpg";
    const QString text = "Cannot create file " + name + ". Permission denied.";
    EXPECT_EQ(WrappableText(QStringLiteral("Cannot open file /x/b.bmp.")),
              QStringLiteral("Cannot open file /x/b.bmp."));
    EXPECT_EQ(WrappableText(text).remove(QChar(0x200B)), text);

    WhenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_LT(box->width(), 800);
        box->button(QMessageBox::Ok)->click();
    });
    ShowFailureInMessageBox(QStringLiteral("Quarnel"), text);
}

} // namespace
} // namespace quarnel::test
