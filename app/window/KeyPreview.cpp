// SPDX-License-Identifier: MIT
// The key preview's event filter and its translation of Qt keys to virtual key codes.
#include "KeyPreview.h"

#include "X11Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

TKeyPreview::TKeyPreview(QWidget* Window, TKeyEvent OnKeyUp, std::function<bool()> OwnedElsewhere)
    : QObject(Window), m_window(Window), m_onKeyUp(std::move(OnKeyUp)),
      m_ownedElsewhere(std::move(OwnedElsewhere)) {
    QCoreApplication::instance()->installEventFilter(this);
}

TKeyPreview::~TKeyPreview() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// The codes of the keys that the desktop's virtual key set and Qt's key set share by meaning.
uint16_t TKeyPreview::VirtualKeyCode(int Key) {
    if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z)) {
        return static_cast<uint16_t>(Key);
    }
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) {
        return static_cast<uint16_t>(VK_F1 + (Key - Qt::Key_F1));
    }
    if (Key >= Qt::Key_Left && Key <= Qt::Key_Down) {
        return static_cast<uint16_t>(37 + (Key - Qt::Key_Left));
    }
    switch (Key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// Every key event from the desktop goes to one native window, once: the top-level window of the
// widgets, which passes it on to the focused widget and from there up its parents for as long as
// each ignores it, or a native window embedded in it (the drawing surface). Only the native
// window's copy counts, so that each key is seen once wherever the focus is. Menus and dialogs are
// native windows of their own, outside this one; while one of them is open, it takes the keys
// whichever native window they arrive at.
bool TKeyPreview::InWindow(QObject* Watched) const {
    const QWidget* modal = QApplication::activeModalWidget();
    if (QApplication::activePopupWidget() != nullptr || (modal != nullptr && modal != m_window)) {
        return false;
    }
    auto* window = qobject_cast<QWindow*>(Watched);
    const QWindow* own = m_window->windowHandle();
    return window != nullptr && own != nullptr && (window == own || own->isAncestorOf(window));
}

void TKeyPreview::KeyUp(int Key, Qt::KeyboardModifiers Shift) {
    if (m_pressedHere.erase(Key) > 0) {
        uint16_t code = VirtualKeyCode(Key);
        m_onKeyUp(m_window, code, Shift);
    }
}

bool TKeyPreview::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type type = Event->type();
    if (type == QEvent::WindowDeactivate && Watched == m_window) {
        m_hold.Forget();
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !Watched->isWindowType()) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(Event);
    const int code = key->key();
    if (type == QEvent::KeyPress) {
        const TKeyHold::TPress press = m_hold.Press(code, key->timestamp(), key->isAutoRepeat());
        if (press.ReleasedBefore) {
            KeyUp(code, key->modifiers());
        }
        m_repeat = press.Repeat;
        if (!press.Repeat) {
            if (InWindow(Watched) && !(m_ownedElsewhere && m_ownedElsewhere())) {
                m_pressedHere.insert(code);
            } else {
                m_pressedHere.erase(code);
            }
        }
    } else if (m_hold.Release(code, key->timestamp(), key->isAutoRepeat(),
                              X11KeyDown(key->nativeScanCode())) &&
               InWindow(Watched)) {
        KeyUp(code, key->modifiers());
    }
    return false;
}
