// SPDX-License-Identifier: MIT
// The key's state and its keysyms asked of the X server.
#include "X11Keyboard.h"

#include "X11Connection.h"

#include <cstdlib>
#include <memory>

namespace {

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

bool X11KeyDown(uint32_t KeyCode) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || KeyCode > 255) {
        return false;
    }
    const TReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    return keymap && ((keymap->keys[KeyCode / 8] >> (KeyCode % 8)) & 1) != 0;
}

int X11LatinLetter(uint32_t KeyCode) {
    xcb_connection_t* connection = X11Connection();
    const xcb_setup_t* setup = connection != nullptr ? xcb_get_setup(connection) : nullptr;
    if (setup == nullptr || KeyCode < setup->min_keycode || KeyCode > setup->max_keycode) {
        return 0;
    }
    const TReply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(
            connection,
            xcb_get_keyboard_mapping(connection, static_cast<xcb_keycode_t>(KeyCode), 1), nullptr),
        &std::free);
    if (!mapping) {
        return 0;
    }
    // The keysyms of every layout (group) the key has, each group's lower and upper case.
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int count = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < count; ++i) {
        // Latin keysyms are their Latin-1 codes: 'a' to 'z', 'A' to 'Z'.
        const xcb_keysym_t keysym = keysyms[i];
        if (keysym >= 'a' && keysym <= 'z') {
            return static_cast<int>(keysym - 'a') + 'A';
        }
        if (keysym >= 'A' && keysym <= 'Z') {
            return static_cast<int>(keysym);
        }
    }
    return 0;
}
