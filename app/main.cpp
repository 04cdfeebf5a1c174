// The program's entry: the OpenGL surface format, the main window, the About box, the event loop.
#include "FSettings.h"

#include <FAbout.h>

#include <QApplication>
#include <QIcon>
#include <QSurfaceFormat>

int main(int argc, char* argv[]) {
    // The fire is drawn with the fixed-function pipeline, which only a compatibility profile has.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication Application(argc, argv);
    const QIcon icon(QString::fromLatin1(AppIconResource));
    QApplication::setWindowIcon(icon);
    TFormSettings window;
    window.setWindowIcon(icon);
    // The box belongs to the main window and goes with it.
    AboutBox = new TAboutBox(&window);
    window.show();
    const int result = Application.exec();
    AboutBox = nullptr;
    return result;
}
