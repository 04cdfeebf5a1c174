// SPDX-License-Identifier: MIT
// A window of another program for the fire to be drawn into: an undecorated blue window at X, Y
// sized W x H. Prints its id, then follows commands on stdin, one a line: "resize W H", "unmap",
// "map", "destroy", and "cover" / "uncover" for a grey window of the same place and size above
// it. Answers each with "ok" once done. Ends at the end of its input. It is made on the screen
// DISPLAY names; with "input-only" it is an InputOnly window, which nothing can be drawn into.
// Usage: host_window X Y W H [input-only]
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool inputOnly = argc == 6 && std::strcmp(argv[5], "input-only") == 0;
    if (argc != 5 && !inputOnly) {
        std::fprintf(stderr, "usage: %s X Y W H [input-only]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t* screen = screens.data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The window manager leaves it where it is put, so screenshots find it there.
    const uint32_t values[] = {0x0000ff, 1};
    const uint32_t inputOnlyValues[] = {1};
    xcb_create_window(
        connection, inputOnly ? 0 : XCB_COPY_FROM_PARENT, window, screen->root,
        static_cast<int16_t>(std::atoi(argv[1])), static_cast<int16_t>(std::atoi(argv[2])),
        static_cast<uint16_t>(std::atoi(argv[3])), static_cast<uint16_t>(std::atoi(argv[4])), 0,
        inputOnly ? XCB_WINDOW_CLASS_INPUT_ONLY : XCB_WINDOW_CLASS_INPUT_OUTPUT,
        screen->root_visual,
        inputOnly ? XCB_CW_OVERRIDE_REDIRECT : XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
        inputOnly ? inputOnlyValues : values);
    xcb_map_window(connection, window);
    const xcb_window_t cover = xcb_generate_id(connection);
    const uint32_t grey[] = {0x808080, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root,
                      static_cast<int16_t>(std::atoi(argv[1])),
                      static_cast<int16_t>(std::atoi(argv[2])),
                      static_cast<uint16_t>(std::atoi(argv[3])),
                      static_cast<uint16_t>(std::atoi(argv[4])), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, grey);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("%u\n", window);
    std::fflush(stdout);

    auto width = static_cast<uint32_t>(std::atoi(argv[3]));
    auto height = static_cast<uint32_t>(std::atoi(argv[4]));
    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned w = 0;
        unsigned h = 0;
        if (std::sscanf(line, "resize %u %u", &w, &h) == 2) {
            width = w;
            height = h;
            const uint32_t size[] = {w, h};
            xcb_configure_window(connection, window,
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        } else if (std::strncmp(line, "uncover", 7) == 0) {
            xcb_unmap_window(connection, cover);
        } else if (std::strncmp(line, "cover", 5) == 0) {
            // Created after the host window, it lies above it; it takes the host's size first.
            const uint32_t size[] = {width, height};
            xcb_configure_window(connection, cover,
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            xcb_map_window(connection, cover);
        } else if (std::strncmp(line, "unmap", 5) == 0) {
            xcb_unmap_window(connection, window);
        } else if (std::strncmp(line, "map", 3) == 0) {
            xcb_map_window(connection, window);
        } else if (std::strncmp(line, "destroy", 7) == 0) {
            xcb_destroy_window(connection, window);
        }
        // Answers only once the server has done it, so the caller may look at once.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        std::printf("ok\n");
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}
