// SPDX-License-Identifier: MIT
#include "tests/ui/dialogs/WindowCommandsFixture.h"
#include "tests/support/KeptCurrentFolder.h"

#include "tests/support/BmpWriter.h"
#include "ui/dialogs/PictureFileDialog.h"

#include <QTest>
#include <QTimer>

using namespace quarnel::ui;

namespace quarnel::test {

WindowCommandsTest::WindowCommandsTest() {
    WriteFile(Path(folder, "a.bmp"), PatternBmp(40, 30));
    WriteFile(Path(folder, "b.bmp"), PatternBmp(20, 24));
    BmpLayout broken;
    broken.BitCount = 7;
    broken.Pixels.resize(4);
    WriteFile(Path(folder, "c.bmp"), WriteBmp(broken));
    WriteFile(Path(folder, "d.bmp"), PatternBmp(8, 6));
    std::filesystem::current_path(folder.Path());
    form.emplace(nullptr, help.manager);
    form->show();
}

WindowCommandsTest::~WindowCommandsTest() {
    form.reset();
}

void WindowCommandsTest::handle(const std::function<void()>& handler) {
    bool done = false;
    QTimer::singleShot(0, [&] {
        done = true;
        handler();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    QApplication::processEvents();
}

QSize WindowCommandsTest::previewSize() const {
    return {form->Image->Picture().Width(), form->Image->Picture().Height()};
}

const TGraphicClass* WindowCommandsTest::previewClass() const {
    const TGraphic* graphic = form->Image->Picture().Graphic();
    return graphic != nullptr ? &graphic->ClassType() : nullptr;
}

void WindowCommandsTest::load(const QByteArray& path) {
    handle([&] { form->DoLoad(path); });
}

void WindowCommandsTest::save(const QString& typed, int filterRow) {
    WhenModal<TPictureFileDialog>([typed, filterRow](TPictureFileDialog* dialog) {
        ChooseFilterRow(dialog, filterRow);
        TypeAndAccept(dialog, typed);
    });
    QTest::mouseClick(form->SpeedButton_Enreg, Qt::LeftButton);
}

void WindowCommandsTest::open(const QString& typed) {
    WhenModal<TPictureFileDialog>(
        [typed](TPictureFileDialog* dialog) { TypeAndAccept(dialog, typed); });
    QTest::mouseClick(form->SpeedButton_Ouvrir, Qt::LeftButton);
}

} // namespace quarnel::test
