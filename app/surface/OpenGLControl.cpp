// SPDX-License-Identifier: MIT
// The drawing surface: its context, its paints and their timing, and its mouse and key events.
#include "OpenGLControl.h"

#include "Log.h"

#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QTimerEvent>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace {

uint32_t SteadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::chrono::nanoseconds SteadyNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

} // namespace

TOpenGLControl::TOpenGLControl(TRenderer Renderer)
    : FTick(SteadyMilliseconds), FVisibility([this](bool Obscured) {
          FObscured = Obscured;
          SeenChange();
      }) {
    FChoice = ChooseRenderer(Renderer);
    FCpu = FChoice.Cpu;
    if (FCpu) {
        setSurfaceType(QSurface::RasterSurface);
        FSwap = [this] {
            if (FPresenter) {
                FPresenter->Present(FExposed ? 0 : FChangedTop);
                FExposed = false;
            }
        };
    } else {
        // The quad is the only thing drawn: no depth or stencil buffer to fill or clear.
        setSurfaceType(QSurface::OpenGLSurface);
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        format.setDepthBufferSize(0);
        format.setStencilBufferSize(0);
        // Opaque: a compositor would show the frame's alpha, and the fire's pixels carry theirs.
        format.setAlphaBufferSize(0);
        setFormat(format);
        FSwap = [this] { FContext->swapBuffers(this); };
    }
    connect(this, &QWindow::screenChanged, this, &TOpenGLControl::FollowScreen);
    FollowScreen(screen());
}

// The context goes first, while its window still exists; everything made in it goes with it.
TOpenGLControl::~TOpenGLControl() = default;

void TOpenGLControl::Invalidate() {
    if (FPainting || !IsSeen()) {
        return;
    }
    FInvalidated = true;
    if (!FPaintTimer.isActive()) {
        FPaintTimer.start(0, this);
    }
}

// A frame the pacer holds is finished first and then waits for its time, so that only the swap
// itself stands between that time and the screen, however long the drawing took.
void TOpenGLControl::SwapBuffers() {
    // The processor's picture is finished when it is handed over.
    PresentFrame(
        FPacer, FPaintStart, SteadyNow,
        [this] {
            if (!FCpu) {
                glFinish();
            }
        },
        [](std::chrono::nanoseconds Wait) { std::this_thread::sleep_for(Wait); }, FSwap);
}

void TOpenGLControl::WatchFrames(std::function<void()> Watch) {
    OnPaint = [paint = OnPaint, watch = std::move(Watch)](QObject* Sender) {
        paint(Sender);
        watch();
    };
}

std::chrono::nanoseconds TOpenGLControl::FrameWait() {
    return FPacer.Wait(SteadyNow());
}

void TOpenGLControl::SetMaxFps(int32_t Fps) {
    FPacer.SetMaxFps(Fps);
}

TOpenGLControl::TSwapFunction TOpenGLControl::SetSwapFunction(TSwapFunction Swap) {
    return std::exchange(FSwap, std::move(Swap));
}

// Paced by the screen the window is on: it follows the window to another screen, and the screen
// to another mode.
void TOpenGLControl::FollowScreen(QScreen* Screen) {
    disconnect(FRefreshRateChange);
    FPacer.SetRefreshRate(Screen != nullptr ? Screen->refreshRate() : 0.0);
    if (Screen != nullptr) {
        FRefreshRateChange = connect(Screen, &QScreen::refreshRateChanged, this,
                                     [this](qreal Hz) { FPacer.SetRefreshRate(Hz); });
    }
}

void TOpenGLControl::SetTickSource(TTickSource Tick) {
    FTick = std::move(Tick);
}

bool TOpenGLControl::event(QEvent* Event) {
    if (Event->type() == QEvent::UpdateRequest) {
        Paint();
        return true;
    }
    if (Event->type() == QEvent::PlatformSurface) {
        // A new native window starts in sight and has to ask for its visibility events anew.
        const bool created = static_cast<QPlatformSurfaceEvent*>(Event)->surfaceEventType() ==
                             QPlatformSurfaceEvent::SurfaceCreated;
        FObscured = false;
        WatchAncestors();
        const QWindow* top = FAncestors.empty() ? nullptr : FAncestors.back().data();
        FVisibility.Watch(created ? winId() : 0, created && top != nullptr ? top->winId() : 0);
    }
    return QWindow::event(Event);
}

void TOpenGLControl::WatchAncestors() {
    std::vector<QPointer<QWindow>> ancestors;
    for (QWindow* window = parent(); window != nullptr; window = window->parent()) {
        ancestors.emplace_back(window);
    }
    if (ancestors == FAncestors) {
        return;
    }
    for (const QPointer<QWindow>& window : FAncestors) {
        if (window) {
            window->removeEventFilter(this);
        }
    }
    FAncestors = std::move(ancestors);
    for (const QPointer<QWindow>& window : FAncestors) {
        window->installEventFilter(this);
    }
}

// An ancestor's expose may change the surface's own exposure, whatever order the compositor
// answered the windows in: asked once the ancestor has taken it.
bool TOpenGLControl::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Expose) {
        QMetaObject::invokeMethod(this, &TOpenGLControl::FollowPlatformExposure,
                                  Qt::QueuedConnection);
    }
    return QWindow::eventFilter(Watched, Event);
}

// The window system's own window knows whether it is exposed; where Qt's window was told
// otherwise (or nothing), the platform's word is passed on as the expose Qt did not send.
void TOpenGLControl::FollowPlatformExposure() {
    const QPlatformWindow* platform = handle();
    if (platform == nullptr || platform->isExposed() == isExposed()) {
        return;
    }
    const QRegion region =
        platform->isExposed() ? QRegion(QRect(QPoint(), platform->geometry().size())) : QRegion();
    QWindowSystemInterface::handleExposeEvent(this, region);
}

void TOpenGLControl::timerEvent(QTimerEvent* Event) {
    if (Event->timerId() != FPaintTimer.timerId()) {
        QWindow::timerEvent(Event);
        return;
    }
    if (!FInvalidated || !IsSeen()) {
        FPaintTimer.stop();
        return;
    }
    FInvalidated = false;
    Paint();
}

void TOpenGLControl::exposeEvent(QExposeEvent*) {
    FExposed = true;
    WatchAncestors();
    SeenChange();
}

void TOpenGLControl::SeenChange() {
    const bool seen = IsSeen();
    if (seen) {
        Invalidate();
    }
    if (seen != FWasSeen) {
        FWasSeen = seen;
        if (OnExposeChange) {
            OnExposeChange(this);
        }
    }
}

void TOpenGLControl::mouseMoveEvent(QMouseEvent* Event) {
    if (OnMouseMove) {
        const QPointF at = Event->position();
        OnMouseMove(this, Event->modifiers(), static_cast<int32_t>(std::floor(at.x())),
                    static_cast<int32_t>(std::floor(at.y())));
    }
}

void TOpenGLControl::mouseDoubleClickEvent(QMouseEvent*) {
    if (OnDblClick) {
        OnDblClick(this);
    }
}

void TOpenGLControl::keyPressEvent(QKeyEvent* Event) {
    if (!OnKeyDown || !OnKeyDown(this, Event)) {
        QWindow::keyPressEvent(Event);
    }
}

void TOpenGLControl::Paint() {
    FPainting = true;
    FPaintStart = SteadyNow();
    UpdateFrameTime();
    if (FCpu) {
        if (OnPaint) {
            OnPaint(this);
        }
    } else if (MakeCurrent()) {
        const qreal ratio = devicePixelRatio();
        glViewport(0, 0, static_cast<GLsizei>(std::lround(width() * ratio)),
                   static_cast<GLsizei>(std::lround(height() * ratio)));
        if (OnPaint) {
            OnPaint(this);
        }
    }
    FPainting = false;
}

// The first paint reports 0 and a tick that went backwards reports 1, so the time handed to the
// animation is never negative. A paint whose context cannot be made current still moves the
// previous tick on, so its time is not carried over to the next frame.
void TOpenGLControl::UpdateFrameTime() {
    const uint32_t tick = FTick();
    if (FLastFrameTime == 0) {
        FLastFrameTime = tick;
    }
    FFrameDiffTime = static_cast<int32_t>(tick - FLastFrameTime);
    if (FFrameDiffTime < 0) {
        FFrameDiffTime = 1;
    }
    FLastFrameTime = tick;
}

TRendererChoice TOpenGLControl::ContextReport() {
    TRendererChoice report;
    if (MakeCurrent()) {
        const auto text = [](GLenum Name) {
            return QString::fromLatin1(reinterpret_cast<const char*>(glGetString(Name)));
        };
        report.GLVendor = text(GL_VENDOR);
        report.GLRenderer = text(GL_RENDERER);
        report.GLVersion = text(GL_VERSION);
    }
    return report;
}

// The context comes into being with the first paint, when the window has its native handle.
// A context that cannot be had is said once; the surface then stays as it is, frame after frame.
bool TOpenGLControl::MakeCurrent() {
    if (FCpu) {
        return false;
    }
    if (!FContext) {
        FContext = std::make_unique<QOpenGLContext>();
        FContext->setFormat(requestedFormat());
        if (!FContext->create()) {
            qCWarning(CindrovaLog, "OpenGL could not be had (no context could be made): the fire "
                                   "cannot be drawn");
            FContextFailed = true;
        }
    }
    if (FContextFailed) {
        return false;
    }
    if (!FContext->makeCurrent(this)) {
        if (!FCurrentFailed) {
            qCWarning(CindrovaLog,
                      "the OpenGL context cannot be made current: the fire is not drawn");
            FCurrentFailed = true;
        }
        return false;
    }
    return true;
}

TRasterPresenter& TOpenGLControl::Presenter() {
    if (!FPresenter) {
        FPresenter = NewRasterPresenter(this);
        if (!FPresenter->CanPresent()) {
            qCWarning(CindrovaLog, "the processor's pictures cannot be shown in this window's "
                                   "pixels: the fire is not drawn");
        }
    }
    return *FPresenter;
}

bool TOpenGLControl::CanPresent() {
    return !FCpu || (handle() != nullptr && Presenter().CanPresent());
}

QSize TOpenGLControl::DeviceSize() const {
    const qreal ratio = devicePixelRatio();
    return {static_cast<int>(std::lround(width() * ratio)),
            static_cast<int>(std::lround(height() * ratio))};
}

TRasterFrame TOpenGLControl::RasterFrame() {
    if (!FCpu || !handle()) {
        return {};
    }
    return Presenter().Frame(DeviceSize());
}

bool TOpenGLControl::ScalesTexture() {
    return FCpu && handle() != nullptr && Presenter().ScalesTexture();
}

void TOpenGLControl::SetOverlay(const QImage* Picture, QPoint At, float Opacity) {
    if (ScalesTexture()) {
        FPresenter->SetOverlay(Picture, At, Opacity);
    }
}

TRasterFrame TOpenGLControl::TextureFrame(const void* Texture) {
    if (!ScalesTexture()) {
        return {};
    }
    return FPresenter->TextureFrame(DeviceSize(), Texture);
}
