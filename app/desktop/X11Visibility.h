// SPDX-License-Identifier: MIT
// TX11Visibility: whether an X11 window is fully covered by other windows.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QWindow>

#include <cstdint>
#include <functional>

// Tells whether an X11 window is fully covered by other windows, or its top-level hidden by the
// window manager. Without a compositing window manager a covered window still counts as exposed,
// yet nothing drawn on it can be seen; only the X server's visibility events say so, and a window
// receives them only when it asks for them. A compositing manager (mutter) keeps a minimized
// window mapped and viewable: no unmap and no visibility event come, only _NET_WM_STATE_HIDDEN on
// the top-level. Off X11 it never reports anything.
class TX11Visibility final : public QAbstractNativeEventFilter {
public:
    // Obscured: covered or hidden, nothing of the window can be seen.
    using TChangeEvent = std::function<void(bool Obscured)>;

    explicit TX11Visibility(TChangeEvent OnChange);
    ~TX11Visibility() override;
    TX11Visibility(const TX11Visibility&) = delete;
    TX11Visibility& operator=(const TX11Visibility&) = delete;

    // Asks for the visibility events of the window and for the property changes of its top-level
    // (0 where it is one itself), keeping the events each already receives; 0 stops watching.
    void Watch(WId Window, WId TopLevel = 0);

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    TChangeEvent m_onChange;
    void Report();

    uint32_t m_window = 0;
    uint32_t m_topLevel = 0;
    uint32_t m_stateAtom = 0;
    bool m_covered = false;
    bool m_hidden = false;
    bool m_installed = false;
};
