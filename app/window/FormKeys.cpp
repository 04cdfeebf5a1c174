// SPDX-License-Identifier: MIT
// The keys that change the fire where it burns (TFireKeys), as the window receives them, and the
// line over the fire that says what changed.
#include "FSettings.h"

#include "FireKeys.h"
#include "FireSurface.h"
#include "OnScreenDisplay.h"
#include "OpenGLControl.h"

#include <QKeyEvent>

// The focused control has had the key and left it: a slider keeps its arrows, the menu bar its
// arrows, and a key that reaches the fire's own window (it has the focus once clicked) comes
// through the surface's OnKeyDown.
void TFormSettings::keyPressEvent(QKeyEvent* Event) {
    if (!FormKeyDown(this, Event)) {
        QMainWindow::keyPressEvent(Event);
    }
}

bool TFormSettings::FormKeyDown(QObject*, QKeyEvent* Event) {
    return FKeys->KeyDown(Event);
}

void TFormSettings::ShowOnScreen(const QString& Text) {
    FOnScreenDisplay->Show(Text);
    FSurface->ShowOverlay(FOnScreenDisplay.get());
}
