// SPDX-License-Identifier: MIT
// TX11Visibility: whether an X11 window is fully covered by other windows.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QWindow>

#include <cstdint>
#include <functional>

// Tells whether an X11 window is fully covered by other windows. Without a compositing window
// manager a covered window still counts as exposed, yet nothing drawn on it can be seen; only the
// X server's visibility events say so, and a window receives them only when it asks for them.
// Off X11 it never reports anything.
class TX11Visibility final : public QAbstractNativeEventFilter {
public:
    using TChangeEvent = std::function<void(bool Obscured)>;

    explicit TX11Visibility(TChangeEvent OnChange);
    ~TX11Visibility() override;
    TX11Visibility(const TX11Visibility&) = delete;
    TX11Visibility& operator=(const TX11Visibility&) = delete;

    // Asks for the visibility events of the window, keeping the events it already receives;
    // 0 stops watching.
    void Watch(WId Window);

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    TChangeEvent m_onChange;
    uint32_t m_window = 0;
    bool m_installed = false;
};
