// SPDX-License-Identifier: MIT
// Loads metafiles through the picture loader and draws each at its own size on the window's
// canvas, as the preview does; prints the time each takes and the process's peak memory.
// usage: metafile_draw FILE...
#include "pictures/picture/Picture.h"
#include "ui/render/QtCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (int i = 1; i < argc; ++i) {
        QElapsedTimer timer;
        timer.start();
        quarnel::TPicture picture;
        picture.LoadFromFile(argv[i]);
        const double loaded = timer.nsecsElapsed() / 1e6;
        QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            quarnel::ui::QtCanvas canvas(painter);
            picture.Graphic()->Draw(canvas, {0, 0, image.width(), image.height()});
        }
        const double drawn = timer.nsecsElapsed() / 1e6;
        std::printf("%s: %d x %d, loaded in %.1f ms, drawn in %.1f ms\n", argv[i], image.width(),
                    image.height(), loaded, drawn - loaded);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
}
