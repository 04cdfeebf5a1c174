// SPDX-License-Identifier: MIT
// TKeyPreview: a window's key releases, seen before its focused control gets them.
#pragma once

#include "KeyHold.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <set>

class QWidget;

// The virtual key codes that the window's key handlers look at.
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_F1 = 112;
constexpr uint16_t VK_F11 = VK_F1 + 10;

// Shows a window's key releases to its handler before the focused control gets them, wherever
// the focus is inside the window: a control that handles a key itself cannot keep it from the
// window; the handler gets the window as the sender. The key goes on to the control unchanged.
// Each release counts once, and only when the same key was pressed inside the window too: the
// release of a key that closed a menu or a dialog belongs to them, not to the window, and so does
// a key pressed while OwnedElsewhere says another part has it (the menu bar's keyboard mode). A
// held key's repeats are left out (TKeyHold), so only letting go of the key counts, once.
class TKeyPreview final : public QObject {
    Q_OBJECT

public:
    // Key is a virtual key code (VK_ESCAPE, VK_F1 to F24, ...), 0 for keys without one.
    using TKeyEvent =
        std::function<void(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift)>;

    TKeyPreview(QWidget* Window, TKeyEvent OnKeyUp, std::function<bool()> OwnedElsewhere = {});
    ~TKeyPreview() override;

    static uint16_t VirtualKeyCode(int Key);
    // Whether the key press now being handled repeats a held key, whatever it says itself.
    bool Repeat() const { return m_repeat; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool InWindow(QObject* Watched) const;
    void KeyUp(int Key, Qt::KeyboardModifiers Shift);

    QWidget* m_window;
    TKeyEvent m_onKeyUp;
    std::function<bool()> m_ownedElsewhere;
    TKeyHold m_hold;
    bool m_repeat = false;
    // The keys held down whose press went to this window.
    std::set<int> m_pressedHere;
};
