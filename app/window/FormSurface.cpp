// SPDX-License-Identifier: MIT
// The drawing surface made and released, in the main window's client area.
#include "FSettings.h"

#include "FireSurface.h"
#include "FullScreen.h"
#include "OpenGLControl.h"

#include <QBoxLayout>

void TFormSettings::MakeGLContext(QWidget* AParent) {
    if (OpenGLControl != nullptr) {
        ReleaseGLContext();
    }
    FSurface = std::make_unique<TFireSurface>(*FFire, FOptions.Renderer);
    FSurface->OnAnimate = [this](float Seconds) { HideCursor(FFullScreenMode->On(), Seconds); };
    FSurface->OnSeenChange = [this] { UpdateKeepAwake(); };
    OpenGLControl = FSurface->Control();
    OpenGLControl->SetMaxFps(FMaxFps);
    FOpenGLContainer = QWidget::createWindowContainer(OpenGLControl, AParent);
    FOpenGLContainer->setObjectName(QStringLiteral("OpenGLControlContainer"));
    FOpenGLContainer->setFocusPolicy(Qt::NoFocus);
    // What a screen reader says of the fire.
    FOpenGLContainer->setAccessibleName(tr("Fire"));
    FOpenGLContainer->setAccessibleDescription(
        tr("A burning fire. Double-click it, or press Esc or F11, to switch between the window "
           "and full screen."));
    QPalette black = FOpenGLContainer->palette();
    black.setColor(QPalette::Window, Qt::black);
    FOpenGLContainer->setPalette(black);
    FOpenGLContainer->setAutoFillBackground(true);
    if (auto* box = qobject_cast<QBoxLayout*>(AParent->layout())) {
        box->insertWidget(0, FOpenGLContainer, 1);
    }
    OpenGLControl->OnMouseMove = [this](QObject* Sender, Qt::KeyboardModifiers Shift, int32_t X,
                                        int32_t Y) { FormMouseMove(Sender, Shift, X, Y); };
    OpenGLControl->OnDblClick = [this](QObject* Sender) { OnFullScreenClick(Sender); };
    OpenGLControl->OnKeyDown = [this](QObject* Sender, QKeyEvent* Event) {
        return FormKeyDown(Sender, Event);
    };
}

// Asked once the window is shown, when the surface has its native window.
bool TFormSettings::SurfaceCanDraw() {
    return FSurface->CanDraw();
}

// The container owns the surface's window: deleting it takes the window and its context along.
void TFormSettings::ReleaseGLContext() {
    delete FOpenGLContainer;
    FOpenGLContainer = nullptr;
    FSurface.reset();
    OpenGLControl = nullptr;
}
