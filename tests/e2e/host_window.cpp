// A window of another program for the fire to be drawn into: an undecorated blue window at X, Y
// sized W x H. Prints its id, then follows commands on stdin, one a line: "resize W H", "unmap",
// "map", "destroy". Ends at the end of its input.
// Usage: host_window X Y W H
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s X Y W H\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The window manager leaves it where it is put, so screenshots find it there.
    const uint32_t values[] = {0x0000ff, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                      static_cast<int16_t>(std::atoi(argv[1])),
                      static_cast<int16_t>(std::atoi(argv[2])),
                      static_cast<uint16_t>(std::atoi(argv[3])),
                      static_cast<uint16_t>(std::atoi(argv[4])), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, window);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("%u\n", window);
    std::fflush(stdout);

    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned w = 0;
        unsigned h = 0;
        if (std::sscanf(line, "resize %u %u", &w, &h) == 2) {
            const uint32_t size[] = {w, h};
            xcb_configure_window(connection, window,
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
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
