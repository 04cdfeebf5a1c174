// The fire inside another program's window, as a screen saver draws it: no menu, no panels and
// no input of its own. The settings file gives the flame's look and is never written.
#include "FSettings.h"

#include "OpenGLControl.h"
#include "X11HostWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSlider>

#include <cstdio>

// The options given override what the settings file restored; the handlers bound to the controls
// pass them on to the flame.
void TFormSettings::ApplyCommandLine() {
    if (FOptions.Color) {
        QAction* const colours[] = {MenuRed, MenuOrange, MenuYellow};
        colours[*FOptions.Color]->setChecked(true);
    }
    if (FOptions.Width) {
        TrackBarFlameWidth->setValue(*FOptions.Width);
    }
    if (FOptions.Decay) {
        TrackBarFlameDecay->setValue(*FOptions.Decay);
    }
    if (FOptions.Rate) {
        TrackBarBurningRate->setValue(*FOptions.Rate);
    }
    if (FOptions.MaxFps) {
        SetMaxFps(*FOptions.MaxFps);
    }
}

bool TFormSettings::ShowInHostWindow(QString& Error) {
    const uint32_t window =
        FOptions.RootWindow ? TX11HostWindow::RootWindow() : FOptions.WindowId.value_or(0);
    // The surface inside an unmapped window stays mapped yet cannot be seen, and the X server
    // tells it nothing: unmapping it as well stops the frames as a hidden window does.
    FHostWatch = std::make_unique<TX11HostWindow>(
        [this](QSize Size) { HostWindowResize(Size); },
        [this](bool Mapped) { OpenGLControl->setVisible(Mapped); }, [this] { HostWindowGone(); });
    const QSize size = FHostWatch->Follow(window);
    if (size.isEmpty()) {
        Error = QStringLiteral("there is no window 0x%1 on this X display").arg(window, 0, 16);
        return false;
    }
    FHostWindow.reset(QWindow::fromWinId(window));
    OpenGLControl->setParent(FHostWindow.get());
    // On the root window the surface is a top-level window of its own: the window manager must
    // not frame it, and it stays below every other window, as a desktop background does.
    if (FOptions.RootWindow) {
        OpenGLControl->setFlag(Qt::BypassWindowManagerHint);
    }
    HostWindowResize(size);
    OpenGLControl->show();
    if (FOptions.RootWindow) {
        OpenGLControl->lower();
    }
    FormShow(this);
    return true;
}

void TFormSettings::HostWindowResize(QSize Size) {
    const qreal ratio = OpenGLControl->devicePixelRatio();
    OpenGLControl->setGeometry(0, 0, qRound(Size.width() / ratio), qRound(Size.height() / ratio));
}

void TFormSettings::HostWindowGone() {
    FIdleTimer.stop();
    std::fprintf(stderr, "%s: the window the fire was drawn into has gone away\n",
                 qPrintable(QFileInfo(QCoreApplication::arguments().constFirst()).fileName()));
    QCoreApplication::exit(1);
}
