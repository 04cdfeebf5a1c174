// SPDX-License-Identifier: MIT
// The keys that change the fire where it burns (TFireKeys), as the window receives them, and the
// line over the fire that says what changed.
#include "FSettings.h"

#include "FireKeys.h"
#include "FireSurface.h"
#include "KeyPreview.h"
#include "OnScreenDisplay.h"
#include "OpenGLControl.h"
#include "X11Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

// The focused control has had the key and left it: a slider keeps its arrows, the menu bar its
// arrows, and a key that reaches the fire's own window (it has the focus once clicked) comes
// through the surface's OnKeyDown.
void TFormSettings::keyPressEvent(QKeyEvent* Event) {
    if (!FormKeyDown(this, Event)) {
        QMainWindow::keyPressEvent(Event);
    }
}

// A letter of another alphabet (a Russian layout's) means the Latin letter its key carries, as
// the desktop's shortcuts take it.
bool TFormSettings::FormKeyDown(QObject*, QKeyEvent* Event) {
    if (MenuHasKeys()) {
        return false;
    }
    int key = Event->key();
    if ((key < Qt::Key_A || key > Qt::Key_Z) && !Event->text().isEmpty()) {
        if (const int latin = X11LatinLetter(Event->nativeScanCode()); latin != 0) {
            key = latin;
        }
    }
    return FKeys->KeyDown(Event, key, FKeyPreview != nullptr && FKeyPreview->Repeat());
}

bool TFormSettings::MenuHasKeys() const {
    // In its keyboard mode (after Alt) the menu bar has the focus and an item lit; the pointer
    // over it lights an item too, and leaves the keys to the fire.
    return QApplication::activePopupWidget() != nullptr ||
           (MainMenu->hasFocus() && MainMenu->activeAction() != nullptr);
}

void TFormSettings::ShowOnScreen(const QString& Text) {
    FOnScreenDisplay->Show(Text);
    FSurface->ShowOverlay(FOnScreenDisplay.get());
}
