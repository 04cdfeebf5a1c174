// SPDX-License-Identifier: MIT
// The program's entry: the command line, the OpenGL surface format, the main window or the fire in
// another program's window, the event loop.
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "FSettings.h"
#include "Hack.h"
#include "Log.h"
#include "RendererChoice.h"
#include "SessionBus.h"
#include "Translations.h"
#include "UnixSignals.h"
#include "Version.h"
#include "X11Connection.h"

#include <FAbout.h>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QSurfaceFormat>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Bad options end the program before it connects to the display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const QString saverWindow = qEnvironmentVariable("XSCREENSAVER_WINDOW");
    const auto parsed = ParseCommandLine(arguments, saverWindow);
    if (std::holds_alternative<TCommandLineExit>(parsed)) {
        // Said in the user's language, which needs an application object: one that opens no
        // display, named by the program's file name alone as the usage line names it.
        QByteArray name = QFileInfo(arguments[0]).fileName().toLocal8Bit();
        int nameCount = 1;
        char* nameOnly[] = {name.data(), nullptr};
        QCoreApplication application(nameCount, nameOnly);
        InstallTranslations();
        const auto done = std::get<TCommandLineExit>(ParseCommandLine(arguments, saverWindow));
        std::fputs(done.Text.toLocal8Bit().constData(), done.Status == 0 ? stdout : stderr);
        return done.Status;
    }
    const TCommandLine& options = std::get<TCommandLine>(parsed);
    EndOnSignalsDuringStartUp();
    SettleSessionBus(argc, argv);
    // The menu bar is the window's own, as its layout and full screen expect; a global menu
    // would also cost a call on the session bus on the way to the first frame.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);

    // The fire is drawn with the fixed-function pipeline, which only a compatibility profile has;
    // one quad with nothing in front of it needs no depth buffer.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);

    // Which way to draw is asked alongside the start, in a process of its own.
    if (options.Renderer == TRenderer::Auto) {
        StartRendererProbe(argc, argv);
    }
    const QString program = QFileInfo(arguments[0]).fileName();
    DisplayCheck::Begin(program);
    QApplication Application(argc, argv);
    DisplayCheck::End();
    if (!SessionBusThreadRuns()) {
        std::fprintf(stderr, "%s: cannot start: a thread could not be made (too little memory)\n",
                     qPrintable(program));
        return 1;
    }
    InstallTranslations();
    QApplication::setApplicationName(QString::fromLatin1(AppName));
    QApplication::setApplicationVersion(QString::fromLatin1(AppVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(AppDesktopId));
    TUnixSignals unixSignals;

    if (options.HackMode()) {
        // The surface inside another program's window is no window of this program's: only a
        // signal or the end of that window ends the fire.
        QApplication::setQuitOnLastWindowClosed(false);
        THack hack(options);
        QString error;
        if (!hack.ShowInHostWindow(error)) {
            if (!error.isEmpty()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(error));
            }
            return 1;
        }
        QObject::connect(&unixSignals, &TUnixSignals::Received, &Application,
                         [] { QCoreApplication::exit(0); });
        return Application.exec();
    }

    const QIcon icon(QString::fromLatin1(AppIconResource));
    QApplication::setWindowIcon(icon);
    TFormSettings window(nullptr, options);
    window.setWindowIcon(icon);
    // A logout ends the program as Quit does, with the settings saved; quitting as well ends the
    // About box's own event loop, should the box be open.
    QObject::connect(&unixSignals, &TUnixSignals::Received, &window, [&window] {
        window.close();
        QCoreApplication::quit();
    });
    if (options.FullScreen) {
        window.SetFullScreen(true);
    }
    window.show();
    // A window that can never draw the fire would stand black, its frame loop turning for
    // nothing: the surface has said why, and the program ends as it does without a display.
    if (!window.SurfaceCanDraw()) {
        return 1;
    }
    // Only the X server tells a window that others cover it; elsewhere the fire burns on under
    // them and rests only while it is minimized or otherwise out of sight.
    if (X11Connection() == nullptr) {
        qCWarning(CindrovaLog, "on %s the fire cannot tell when other windows cover it",
                  qPrintable(QGuiApplication::platformName()));
    }
    return Application.exec();
}
