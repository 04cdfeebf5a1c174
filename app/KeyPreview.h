// TKeyPreview: a window's key releases, seen before its focused control gets them.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

// Shows a window's key releases to its handler before the focused control gets them, wherever
// the focus is inside the window: a control that handles a key itself cannot keep it from the
// window; the handler gets the window as the sender. The key goes on to the control unchanged. A
// held key's auto-repeat releases are left out, so only letting go of the key counts.
class TKeyPreview final : public QObject {
    Q_OBJECT

public:
    // Key is a virtual key code (27 Esc, 112 to 135 F1 to F24, ...), 0 for keys without one.
    using TKeyEvent =
        std::function<void(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift)>;

    TKeyPreview(QWidget* Window, TKeyEvent OnKeyUp);
    ~TKeyPreview() override;

    static uint16_t VirtualKeyCode(int Key);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool InWindow(QObject* Watched) const;

    QWidget* FWindow;
    TKeyEvent FOnKeyUp;
};
