// SPDX-License-Identifier: MIT
// A user's hands and an idle watcher on KWin's Wayland session, for the end-to-end scripts: input
// through KWin's fake-input protocol, which reaches clients as a real keyboard and pointer would,
// and the session's idle state through the idle-notify protocol, as a screen locker reads it.
//   kwin_probe keys CHORD...   each chord is Linux key codes joined by "+", pressed in order and
//                              released the other way round (29+16: Ctrl+Q)
//   kwin_probe click X Y N     the pointer to X Y (logical pixels), then N clicks of its left
//   button kwin_probe idle MS         prints "idle" when the session has had no input for MS
//                              milliseconds (or is held awake no more once that long idle) and
//                              "resumed" when that ends, one line each, until it is killed
// Exits with 2 when the compositor offers no such protocol.
#include "ext-idle-notify-v1-client-protocol.h"
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kLeftButton = 0x110; // BTN_LEFT
constexpr uint32_t kPressed = 1;
constexpr uint32_t kReleased = 0;
// Apart enough for a client to see two events, close enough for a double click.
constexpr auto kBetweenClicks = std::chrono::milliseconds(60);

struct TGlobals {
    org_kde_kwin_fake_input* Input = nullptr;
    ext_idle_notifier_v1* Notifier = nullptr;
    wl_seat* Seat = nullptr;
};

void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface,
            uint32_t Version) {
    auto* globals = static_cast<TGlobals*>(Data);
    if (std::strcmp(Interface, org_kde_kwin_fake_input_interface.name) == 0 && Version >= 4) {
        globals->Input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(Registry, Name, &org_kde_kwin_fake_input_interface, 4));
    } else if (std::strcmp(Interface, ext_idle_notifier_v1_interface.name) == 0) {
        globals->Notifier = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(Registry, Name, &ext_idle_notifier_v1_interface, 1));
    } else if (std::strcmp(Interface, wl_seat_interface.name) == 0 && globals->Seat == nullptr) {
        globals->Seat =
            static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
    }
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

void Say(const char* What) {
    std::printf("%s\n", What);
    std::fflush(stdout);
}

void Idled(void*, ext_idle_notification_v1*) {
    Say("idle");
}

void Resumed(void*, ext_idle_notification_v1*) {
    Say("resumed");
}

constexpr ext_idle_notification_v1_listener kIdleListener = {Idled, Resumed};

void Chord(wl_display* Display, org_kde_kwin_fake_input* Input, const std::string& Keys) {
    std::vector<uint32_t> codes;
    for (size_t start = 0; start <= Keys.size();) {
        const size_t end = std::min(Keys.find('+', start), Keys.size());
        codes.push_back(static_cast<uint32_t>(std::stoul(Keys.substr(start, end - start))));
        start = end + 1;
    }
    for (uint32_t code : codes) {
        org_kde_kwin_fake_input_keyboard_key(Input, code, kPressed);
    }
    wl_display_roundtrip(Display);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        org_kde_kwin_fake_input_keyboard_key(Input, *code, kReleased);
    }
    wl_display_roundtrip(Display);
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc < 3) {
        std::fprintf(stderr, "usage: kwin_probe keys CHORD... | click X Y N | idle MS\n");
        return 1;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kwin_probe: no Wayland display\n");
        return 2;
    }
    TGlobals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    const std::string mode = Argv[1];
    if (mode == "idle") {
        if (globals.Notifier == nullptr || globals.Seat == nullptr) {
            std::fprintf(stderr, "kwin_probe: the compositor offers no idle notifications\n");
            return 2;
        }
        ext_idle_notification_v1* notification = ext_idle_notifier_v1_get_idle_notification(
            globals.Notifier, static_cast<uint32_t>(std::atoi(Argv[2])), globals.Seat);
        ext_idle_notification_v1_add_listener(notification, &kIdleListener, nullptr);
        while (wl_display_dispatch(display) != -1) {
        }
        return 0;
    }
    if (globals.Input == nullptr) {
        std::fprintf(stderr, "kwin_probe: the compositor offers no fake input\n");
        return 2;
    }
    org_kde_kwin_fake_input_authenticate(globals.Input, "kwin_probe", "end-to-end tests");
    if (mode == "keys") {
        for (int i = 2; i < Argc; ++i) {
            Chord(display, globals.Input, Argv[i]);
        }
    } else if (mode == "click" && Argc == 5) {
        org_kde_kwin_fake_input_pointer_motion_absolute(globals.Input,
                                                        wl_fixed_from_int(std::atoi(Argv[2])),
                                                        wl_fixed_from_int(std::atoi(Argv[3])));
        wl_display_roundtrip(display);
        for (int i = 0; i < std::atoi(Argv[4]); ++i) {
            if (i > 0) {
                std::this_thread::sleep_for(kBetweenClicks);
            }
            org_kde_kwin_fake_input_button(globals.Input, kLeftButton, kPressed);
            wl_display_roundtrip(display);
            org_kde_kwin_fake_input_button(globals.Input, kLeftButton, kReleased);
            wl_display_roundtrip(display);
        }
    } else {
        std::fprintf(stderr, "kwin_probe: unknown command %s\n", Argv[1]);
        return 1;
    }
    wl_display_disconnect(display);
    return 0;
}
