// SPDX-License-Identifier: MIT
// The program's own main window in the frame-rate benchmark: the surface is sized to WIDTH x
// HEIGHT and the frames it presents are counted over SECONDS, after a second of warm-up. MAXFPS,
// when given, goes to SetMaxFps (0: as fast as it can; -1: follow the screen, as without it).
// Given the id of another program's WIDTH x HEIGHT window, the fire is drawn into that window
// instead, as with --window-id; "root" draws into the root window, as --root does. RENDERER is
// what --renderer takes (auto when not given). Prints frames per second, CPU in percent of one
// core, the 95th percentile of the time between frames in milliseconds, and the screen's refresh
// rate. Usage: window_frame_bench WIDTH HEIGHT SECONDS [MAXFPS [HOST_WINDOW_ID|root|- [RENDERER]]]
#include "FrameStats.h"

#include <FSettings.h>
#include <Hack.h>
#include <OpenGLControl.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    // The surface asks for its compatibility-profile context itself.
    QApplication application(argc, argv);
    if (argc < 4 || argc > 7) {
        std::fprintf(stderr,
                     "usage: %s WIDTH HEIGHT SECONDS [MAXFPS [HOST_WINDOW_ID|root|- [RENDERER]]]\n",
                     argv[0]);
        return 2;
    }
    const QSize surface(std::atoi(argv[1]), std::atoi(argv[2]));
    const double seconds = std::atof(argv[3]);
    TCommandLine options;
    if (argc >= 5 && std::atoi(argv[4]) >= 0) {
        options.MaxFps = std::atoi(argv[4]);
    }
    if (argc >= 6) {
        const QString host = QString::fromLatin1(argv[5]);
        options.RootWindow = host == QLatin1String("root");
        if (host != QLatin1String("root") && host != QLatin1String("-")) {
            options.WindowId = ParseWindowId(host);
        }
    }
    if (argc == 7) {
        const QString renderer = QString::fromLatin1(argv[6]);
        options.Renderer = renderer == QLatin1String("gl")    ? TRenderer::GL
                           : renderer == QLatin1String("cpu") ? TRenderer::Cpu
                                                              : TRenderer::Auto;
    }

    // Drawn into another program's window there is no main window, as in the program.
    std::unique_ptr<THack> hack;
    std::unique_ptr<TFormSettings> window;
    if (options.HackMode()) {
        hack = std::make_unique<THack>(options);
        QString error;
        if (!hack->ShowInHostWindow(error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    } else {
        window = std::make_unique<TFormSettings>(nullptr, options);
        window->setWindowState(Qt::WindowNoState);
        window->show();
        const auto* container =
            window->findChild<QWidget*>(QStringLiteral("OpenGLControlContainer"));
        window->resize(window->size() + surface - container->size());
    }

    // The surface is found as the program's window of that name.
    TOpenGLControl* control = nullptr;
    for (QWindow* each : QGuiApplication::allWindows()) {
        if (each->objectName() == QLatin1String("OpenGLControl")) {
            control = qobject_cast<TOpenGLControl*>(each);
        }
    }
    if (control == nullptr) {
        std::fprintf(stderr, "no surface\n");
        return 1;
    }
    TFrameStats stats;
    control->WatchFrames([&stats] { stats.FrameShown(); });

    QTimer::singleShot(1000, [&] {
        if (control->size() != surface) {
            std::fprintf(stderr, "surface is %dx%d, not %dx%d\n", control->width(),
                         control->height(), surface.width(), surface.height());
            application.exit(1);
            return;
        }
        stats.Start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
            stats.Print();
            const double hz = control->screen()->refreshRate();
            std::printf(" %.2f\n", hz > 0.0 ? hz : 60.0);
            application.quit();
        });
    });
    return application.exec();
}
