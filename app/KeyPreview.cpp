// The key preview's event filter and its translation of Qt keys to virtual key codes.
#include "KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

TKeyPreview::TKeyPreview(QWidget* Window, TKeyEvent OnKeyUp)
    : QObject(Window), FWindow(Window), FOnKeyUp(std::move(OnKeyUp)) {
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
        return static_cast<uint16_t>(112 + (Key - Qt::Key_F1));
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
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// A key event for widgets reaches their native window first and then the focused widget; only
// the widget's copy counts, so that each release is seen once. A native window embedded in the
// window (the drawing surface) gets its keys directly.
bool TKeyPreview::InWindow(QObject* Watched) const {
    if (Watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(Watched);
        return widget == FWindow || FWindow->isAncestorOf(widget);
    }
    auto* window = qobject_cast<QWindow*>(Watched);
    return window != nullptr && !window->inherits("QWidgetWindow") &&
           FWindow->windowHandle() != nullptr && FWindow->windowHandle()->isAncestorOf(window);
}

bool TKeyPreview::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyRelease && InWindow(Watched)) {
        const auto* key = static_cast<const QKeyEvent*>(Event);
        if (!key->isAutoRepeat()) {
            uint16_t code = VirtualKeyCode(key->key());
            FOnKeyUp(FWindow, code, key->modifiers());
        }
    }
    return false;
}
