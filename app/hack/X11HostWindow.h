// SPDX-License-Identifier: MIT
// TX11HostWindow: another program's X11 window that the fire is drawn into, followed as it changes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

// Follows an X11 window that belongs to another program, the one the fire is drawn into: its
// size as it changes, its mapping and unmapping, and its end. Qt does not report either for a
// foreign window, so this asks the X server for the window's structure events itself; the owner's
// own events are untouched, since every client selects its own.
class TX11HostWindow final : public QAbstractNativeEventFilter {
public:
    using TResizeEvent = std::function<void(QSize Size)>;
    using TMapEvent = std::function<void(bool Mapped)>;
    // Unmapped: the window had been unmapped by itself, not as the first step of its end.
    using TGoneEvent = std::function<void(bool Unmapped)>;

    TX11HostWindow(TResizeEvent OnResize, TMapEvent OnMap, TGoneEvent OnGone);
    ~TX11HostWindow() override;
    TX11HostWindow(const TX11HostWindow&) = delete;
    TX11HostWindow& operator=(const TX11HostWindow&) = delete;

    // Starts following the window and returns its size in pixels; an empty size, with the reason
    // in Error, when the fire cannot be drawn into it: there is no such window, it takes input
    // only, or it is on another screen than the one this program draws on.
    QSize Follow(uint32_t Window, QString& Error);
    // The root window of the screen this program draws on, the one DISPLAY names; 0 off X11.
    static uint32_t RootWindow();
    // Whether the X server holds Child as a child of Parent: a window that it refused to create
    // there, or to move there, is not.
    static bool IsChildOf(uint32_t Child, uint32_t Parent);

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    TResizeEvent m_onResize;
    TMapEvent m_onMap;
    TGoneEvent m_onGone;
    uint32_t m_window = 0;
    QSize m_size;
    bool m_unmapped = false;
    bool m_installed = false;
};
