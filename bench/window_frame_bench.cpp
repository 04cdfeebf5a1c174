// The program's own main window in the frame-rate benchmark: the surface is sized to WIDTH x
// HEIGHT and the frames it presents are counted over SECONDS, after a second of warm-up. Prints
// the frames per second. Given the id of another program's WIDTH x HEIGHT window, the fire is
// drawn into that window instead, as with --window-id.
// Usage: window_frame_bench WIDTH HEIGHT SECONDS [HOST_WINDOW_ID]
#include <FSettings.h>
#include <OpenGLControl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char* argv[]) {
    // The surface asks for its compatibility-profile context itself.
    QApplication application(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT SECONDS [HOST_WINDOW_ID]\n", argv[0]);
        return 2;
    }
    const QSize surface(std::atoi(argv[1]), std::atoi(argv[2]));
    const double seconds = std::atof(argv[3]);
    TCommandLine options;
    if (argc == 5) {
        options.WindowId = ParseWindowId(QString::fromLatin1(argv[4]));
    }

    TFormSettings window(nullptr, options);
    if (options.HackMode()) {
        QString error;
        if (!window.ShowInHostWindow(error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    } else {
        window.setWindowState(Qt::WindowNoState);
        window.show();
        const QWidget* container =
            window.findChild<QWidget*>(QStringLiteral("OpenGLControlContainer"));
        window.resize(window.size() + surface - container->size());
    }

    TOpenGLControl* control = nullptr;
    for (QWindow* each : QGuiApplication::allWindows()) {
        if (each->objectName() == QStringLiteral("OpenGLControl")) {
            control = static_cast<TOpenGLControl*>(each);
        }
    }
    long frames = 0;
    control->OnPaint = [paint = control->OnPaint, &frames](QObject* Sender) {
        paint(Sender);
        ++frames;
    };

    QElapsedTimer clock;
    QTimer::singleShot(1000, [&] {
        if (control->size() != surface) {
            std::fprintf(stderr, "surface is %dx%d, not %dx%d\n", control->width(),
                         control->height(), surface.width(), surface.height());
            application.exit(1);
            return;
        }
        frames = 0;
        clock.start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
            std::printf("%.1f\n", static_cast<double>(frames) * 1000.0 /
                                      static_cast<double>(clock.elapsed()));
            application.quit();
        });
    });
    return application.exec();
}
