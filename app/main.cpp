#include "FSettings.h"

#include <QApplication>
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
    TFormSettings window;
    FormSettings = &window;
    window.show();
    const int result = Application.exec();
    FormSettings = nullptr;
    return result;
}
