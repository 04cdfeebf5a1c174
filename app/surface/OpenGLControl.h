// SPDX-License-Identifier: MIT
// TOpenGLControl: the native window with an OpenGL context that the fire is drawn on.
#pragma once

#include "CommandLine.h"
#include "RasterPresenter.h"
#include "RendererChoice.h"
#include "X11Visibility.h"

#include <FramePacer.h>

#include <QBasicTimer>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QOpenGLContext;
class QScreen;

// The surface the fire is drawn on: a native window with a double-buffered OpenGL context of its
// own, or, where OpenGL runs in software (or when asked), a window whose pictures the processor
// draws and the surface presents (RasterFrame), with no OpenGL context at all. A finished frame
// goes to the screen straight from the back buffer; a widget-based surface would draw every frame
// offscreen and copy it once more, which costs two thirds of the frame rate on a software renderer.
// The main window embeds it with QWidget::createWindowContainer.
//
// A paint measures the time since the previous paint, makes the context current, sets the
// viewport to the whole surface and calls OnPaint, which draws and calls SwapBuffers. A surface
// that draws with the processor skips the context and the viewport.
//
// The surface also says when its next frame is due (FrameWait), from the refresh rate of the
// screen it is on and from how its swaps go, so that the frame loop never draws frames the
// screen cannot show.
class TOpenGLControl final : public QWindow {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    // True when the handler took the key.
    using TKeyDownEvent = std::function<bool(QObject* Sender, QKeyEvent* Event)>;
    using TMouseMoveEvent =
        std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y)>;
    // A millisecond tick; it may wrap around and may go backwards.
    using TTickSource = std::function<uint32_t()>;
    // Puts the finished frame on the screen.
    using TSwapFunction = std::function<void()>;

    // Auto asks OpenGL which renderer it has before the window exists; see ChooseRenderer.
    explicit TOpenGLControl(TRenderer Renderer = TRenderer::GL);
    ~TOpenGLControl() override;

    // Whether the processor draws the pictures rather than OpenGL.
    bool DrawsWithCpu() const { return FCpu; }
    // What OpenGL reported of itself when the choice asked it; empty strings otherwise.
    const TRendererChoice& RendererChoice() const { return FChoice; }
    // What the surface's own context reports of itself (made current first), for a report
    // between frames; empty strings where there is no context.
    TRendererChoice ContextReport();
    // The picture the processor draws the next frame into, the surface's size in device pixels;
    // nothing while the surface draws with OpenGL or has no native window.
    TRasterFrame RasterFrame();
    // Whether the processor hands the fire's texture to the presenter, which scales it itself
    // (TextureFrame), instead of drawing the picture (RasterFrame).
    bool ScalesTexture();
    // Hands the fire's texture to the presenter that scales it (see
    // TRasterPresenter::TextureFrame); the picture it will present, the surface's size in device
    // pixels, without pixels to write.
    TRasterFrame TextureFrame(const void* Texture);
    // Over the picture of a presenter that scales the texture (see TRasterPresenter::SetOverlay).
    void SetOverlay(const QImage* Picture, QPoint At, float Opacity);
    // The picture's rows from Top down changed in this frame: SwapBuffers presents those (all of
    // them after the window was exposed).
    void SetChangedTop(int32_t Top) { FChangedTop = Top; }

    // Requests a paint; ignored inside the surface's own paint and while it cannot be seen.
    void Invalidate();
    // Whether anything drawn would be seen: exposed, and not fully covered by other windows.
    bool IsSeen() const { return isExposed() && !FObscured; }
    // Shows the back buffer; the frame is on its way to the screen when this returns. A paced
    // frame is finished first and waits here until its time, a few milliseconds at most.
    void SwapBuffers();
    // Whole milliseconds between the start of the previous paint and the start of the latest.
    int32_t FrameDiffTimeInMSecs() const { return FFrameDiffTime; }
    void SetTickSource(TTickSource Tick);
    // Makes the surface's context current, creating it at the first call; false when that fails.
    bool MakeCurrent();
    // Whether the pictures the processor draws can be shown on the native window; false, said
    // once on stderr, where its pixels have no picture format (8-bit colour). Always true while
    // the surface draws with OpenGL.
    bool CanPresent();

    // How long until the next frame is due; zero when it is due now.
    std::chrono::nanoseconds FrameWait();
    // At most Fps frames per second; 0 as many as can be drawn; less than 0 (the default) as
    // many as the screen shows.
    void SetMaxFps(int32_t Fps);
    // Whether the swap is found to wait for the display and so sets the pace by itself.
    bool SwapPaces() const { return FPacer.SwapPaces(); }
    // By default the context's buffer swap; a test puts a display of its own around it. Returns
    // the function it replaces.
    TSwapFunction SetSwapFunction(TSwapFunction Swap);

    // Runs Watch right after every frame drawn and shown, keeping OnPaint's own drawing: how the
    // window's tests and its benchmark count frames.
    void WatchFrames(std::function<void()> Watch);

    TNotifyEvent OnPaint;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnDblClick;
    // A key pressed while the surface's window has the keyboard (it takes it when clicked).
    TKeyDownEvent OnKeyDown;
    // Called when the surface comes into sight or goes out of it (minimized, hidden, covered).
    TNotifyEvent OnExposeChange;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void timerEvent(QTimerEvent* Event) override;
    void exposeEvent(QExposeEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Paint();
    void UpdateFrameTime();
    void SeenChange();
    void WatchAncestors();
    void FollowPlatformExposure();
    void FollowScreen(QScreen* Screen);
    // The presenter of the processor's pictures, made at the first call.
    TRasterPresenter& Presenter();
    QSize DeviceSize() const;

    bool FCpu = false;
    TRendererChoice FChoice;
    std::unique_ptr<TRasterPresenter> FPresenter;
    int32_t FChangedTop = 0;
    // Exposed since the last picture presented: the window system may have lost any of it.
    bool FExposed = true;
    std::unique_ptr<QOpenGLContext> FContext;
    TTickSource FTick;
    uint32_t FLastFrameTime = 0;
    int32_t FFrameDiffTime = 0;
    TSwapFunction FSwap;
    TFramePacer FPacer;
    // When the paint under way began, on the pacer's clock.
    std::chrono::nanoseconds FPaintStart{};
    QMetaObject::Connection FRefreshRateChange;
    // Delivers requested paints: it keeps running while paints are requested, one paint per turn
    // of the event loop, and stops at the first turn without a request. Qt's own update requests
    // would hold every frame back by several milliseconds and register a new timer each time.
    QBasicTimer FPaintTimer;
    bool FInvalidated = false;
    bool FPainting = false;
    bool FWasSeen = false;
    bool FObscured = false;
    // The windows the surface is inside. A child window's exposure is its ancestors' too, and
    // Qt's Wayland platform (6.4) tells only the window whose own frame came back: when the
    // compositor answers the surface's frame before its top-level's after both were late, the
    // surface is exposed again in the platform alone, and would wait for an expose that never
    // comes.
    std::vector<QPointer<QWindow>> FAncestors;
    // Said once each: no context at all, or one that would not be made current.
    bool FContextFailed = false;
    bool FCurrentFailed = false;
    TX11Visibility FVisibility;
};
