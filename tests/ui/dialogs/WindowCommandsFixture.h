// SPDX-License-Identifier: MIT
// The main window made in a folder of its own, which is the process's current folder while it
// lives, holding a.bmp (40 x 30), b.bmp (20 x 24), c.bmp (no bitmap) and d.bmp (8 x 6); failure
// boxes are recorded instead of shown.
#pragma once

#include "imaging/Graphic.h"
#include "tests/support/KeptCurrentFolder.h"
#include "tests/ui/RecordedHelp.h"
#include "tests/ui/dialogs/DialogFixtures.h"
#include "ui/Picture.h"

#include <filesystem>
#include <functional>
#include <optional>

using namespace quarnel::ui;

namespace quarnel::test {

class WindowCommandsTest : public ::testing::Test {
protected:
    WindowCommandsTest();
    ~WindowCommandsTest() override;

    // Runs the handler from the event loop, as the window's events do, and waits for its end.
    static void handle(const std::function<void()>& handler);

    QSize previewSize() const;
    const TGraphicClass* previewClass() const;
    void load(const QByteArray& path);
    // The save command with the name typed and the filter chosen in its dialog.
    void save(const QString& typed, int filterRow = 0);
    void open(const QString& typed);

    TempDir folder;
    RecordedBoxes recorded;
    RecordedHelp help;
    std::optional<TForm_Picture> form;

private:
    KeptCurrentFolder currentFolder_;
};

} // namespace quarnel::test
