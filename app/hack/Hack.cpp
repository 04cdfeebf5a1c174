// SPDX-License-Identifier: MIT
// The fire inside another program's window: the settings file read without controls (and never
// written), the command line's settings on top, the host window followed, the burn-out timer.
#include "Hack.h"

#include "BurnOutDriver.h"
#include "Fire.h"
#include "FireSettingsFile.h"
#include "FireSurface.h"
#include "OpenGLControl.h"
#include "UnixSignals.h"
#include "X11Connection.h"
#include "X11HelperWindows.h"
#include "X11HostWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

// The fire is silent unless asked otherwise. Its surface takes no input: that stays with the
// window it is drawn into. The settings file is read as the window reads it, and never written.
THack::THack(const TCommandLine& Options)
    : m_options(Options), m_fire(std::make_unique<TFire>(Options.Sound)),
      m_surface(std::make_unique<TFireSurface>(*m_fire, Options.Renderer)),
      m_burnOut(std::make_unique<TBurnOutDriver>(*m_fire)) {
    m_surface->Control()->setFlag(Qt::WindowTransparentForInput);
    m_surface->Start();
    // Out for good, the fire stays dark until it is ended.
    m_burnOut->OnTick = [this](TBurnOut::TPhase Phase) {
        m_surface->SetFireOut(Phase == TBurnOut::TPhase::Out);
    };
    TFireSettingsFile(*m_fire).Restore();
    TFireSettings settings = m_fire->Settings();
    ApplyCommandLine(m_options, settings);
    m_fire->Apply(settings);
    if (m_options.MaxFps) {
        m_surface->Control()->SetMaxFps(*m_options.MaxFps);
    }
    if (m_options.BurnOut) {
        m_burnOut->Start(*m_options.BurnOut);
    }
}

THack::~THack() = default;

bool THack::ShowInHostWindow(QString& Error) {
    if (X11Connection() == nullptr) {
        Error = QStringLiteral("drawing into another window needs X11, and this display is %1")
                    .arg(QGuiApplication::platformName());
        return false;
    }
    TOpenGLControl* control = m_surface->Control();
    // The root window named by its id is drawn on as --root draws on it.
    const uint32_t root = TX11HostWindow::RootWindow();
    const bool onRoot = m_options.RootWindow || m_options.WindowId == root;
    const uint32_t window = onRoot ? root : m_options.WindowId.value_or(0);
    // The surface inside an unmapped window stays mapped yet cannot be seen, and the X server
    // tells it nothing: unmapping it as well stops the frames as a hidden window does.
    m_hostWatch =
        std::make_unique<TX11HostWindow>([this](QSize Size) { HostWindowResize(Size); },
                                         [control](bool Mapped) { control->setVisible(Mapped); },
                                         [this](bool Unmapped) { HostWindowGone(Unmapped); });
    const QSize size = m_hostWatch->Follow(window, Error);
    if (size.isEmpty()) {
        return false;
    }
    m_hostWindow.reset(QWindow::fromWinId(window));
    control->setParent(m_hostWindow.get());
    // On the root window the surface is a top-level window of its own: the window manager must
    // not frame it, and it stays below every other window, as a desktop background does.
    if (onRoot) {
        control->setFlag(Qt::BypassWindowManagerHint);
    }
    HostWindowResize(size);
    control->show();
    if (onRoot) {
        control->lower();
    }
    // The X server may still refuse the surface a place in the window (a visual it cannot hold),
    // or the surface may be unable to draw: either would leave the window as it was.
    if (!TX11HostWindow::IsChildOf(static_cast<uint32_t>(control->winId()), window)) {
        Error = QStringLiteral("the X server would not put a drawing surface into window 0x%1")
                    .arg(window, 0, 16);
        return false;
    }
    if (!m_surface->CanDraw()) {
        return false;
    }
    m_fire->Show();
    DestroyHelperWindows();
    return true;
}

void THack::HostWindowResize(QSize Size) {
    TOpenGLControl* control = m_surface->Control();
    const qreal ratio = control->devicePixelRatio();
    control->setGeometry(0, 0, qRound(Size.width() / ratio), qRound(Size.height() / ratio));
}

// A screen saver ends its hack with SIGTERM and then destroys the window, or unmaps the window
// first: either is the ordinary end, quiet and successful. Only a window destroyed while the fire
// burns in it, unasked, is an error.
void THack::HostWindowGone(bool Unmapped) {
    m_surface->Stop();
    if (Unmapped || TUnixSignals::EndAsked()) {
        QCoreApplication::exit(0);
        return;
    }
    std::fprintf(stderr, "%s: the window the fire was drawn into has gone away\n",
                 qPrintable(QFileInfo(QCoreApplication::arguments().constFirst()).fileName()));
    QCoreApplication::exit(1);
}
