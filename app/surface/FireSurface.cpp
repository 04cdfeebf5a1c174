// SPDX-License-Identifier: MIT
// The surface's life and its frame loop: the idle hook that paces the frames, and the paint that
// burns the flame, draws it and shows it.
#include "FireSurface.h"

#include "Fire.h"
#include "OpenGLControl.h"

#include <GL/gl.h>

#include <chrono>

TFireSurface::TFireSurface(TFire& Fire, TRenderer Renderer)
    : FFire(Fire), OpenGLControl(new TOpenGLControl(Renderer)) {
    OpenGLControl->setObjectName(QStringLiteral("OpenGLControl"));
    OpenGLControl->OnPaint = [this](QObject* Sender) { OpenGLControlPaint(Sender); };
    OpenGLControl->OnExposeChange = [this](QObject* Sender) { OpenGLControlExposeChange(Sender); };
    FIdleTimer.setInterval(0);
    // A coarse timer may wake up several milliseconds late, a frame lost at 60 frames a second.
    FIdleTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FIdleTimer, &QTimer::timeout, [this] { ApplicationIdle(); });
}

TFireSurface::~TFireSurface() {
    delete OpenGLControl;
}

// The fire drawn with OpenGL needs a context on the surface, and one drawn by the processor pixels
// it can paint (not 8-bit colour): without them the surface would stay as it is, frame after frame.
// Asked once the surface has its native window.
bool TFireSurface::CanDraw() {
    return OpenGLControl->DrawsWithCpu() ? OpenGLControl->CanPresent()
                                         : OpenGLControl->MakeCurrent();
}

void TFireSurface::Start() {
    FIdleTimer.start();
}

void TFireSurface::Stop() {
    FIdleTimer.stop();
}

// A fire that is out for good is drawn once more, dark, and then rests.
void TFireSurface::OnAppIdle(QObject*, bool& Done) {
    Done = FFireOut;
    OpenGLControl->Invalidate();
}

// Nothing can be shown on a surface that cannot be seen (a minimized, hidden or fully covered
// window), so rather than spin, the idle hook rests until the surface is in sight again. A handler
// that leaves Done set rests it the same way. Until the next frame is due the hook sleeps: the
// timer wakes it then, in whole milliseconds rounded up, and events are handled meanwhile.
void TFireSurface::ApplicationIdle() {
    if (OpenGLControl == nullptr || !OpenGLControl->IsSeen()) {
        FIdleTimer.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(OpenGLControl->FrameWait());
    if (wait > std::chrono::milliseconds::zero()) {
        FIdleTimer.start(wait);
        return;
    }
    if (FIdleTimer.interval() != 0) {
        FIdleTimer.start(0);
    }
    bool Done = true;
    OnAppIdle(OpenGLControl, Done);
    if (Done) {
        FIdleTimer.stop();
    }
}

void TFireSurface::OpenGLControlExposeChange(QObject*) {
    if (OpenGLControl->IsSeen()) {
        FIdleTimer.start(0);
    }
    if (OnSeenChange) {
        OnSeenChange();
    }
}

// The quad is all there is to draw, so the surface has no depth buffer to clear or test. Where the
// frame has an alpha channel after all, it is cleared opaque and kept so: the texture's alpha must
// not reach the compositor, which would show the fire's dark parts as holes.
void TFireSurface::OpenGLControlPaint(QObject*) {
    if (!OpenGLControl->DrawsWithCpu()) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        // The quad faces away from the viewer; culling front faces is what lets it be drawn.
        glCullFace(GL_FRONT);
        glEnable(GL_CULL_FACE);
    }
    const auto dt = static_cast<float>(OpenGLControl->FrameDiffTimeInMSecs() / 1000.0);
    UpdateAnimation(dt);
    Render();
    OpenGLControl->SwapBuffers();
    FFire.FirstFrame();
}

void TFireSurface::UpdateAnimation(float Seconds) {
    FFire.Flame().Burning(Seconds);
    UpdateTexture();
    if (OnAnimate) {
        OnAnimate(Seconds);
    }
}
