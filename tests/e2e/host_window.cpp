// SPDX-License-Identifier: MIT
// A window of another program for the fire to be drawn into: an undecorated blue window at X, Y
// sized W x H. Prints its id, then follows commands on stdin, one a line: "resize W H", "unmap",
// "map", "destroy", and "cover" / "uncover" for a grey window of the same place and size above
// it. Answers each with "ok" once done. Ends at the end of its input. It is made on the screen
// DISPLAY names; with "input-only" it is an InputOnly window, which nothing can be drawn into, and
// with "argb" it has the screen's 32-bit TrueColor visual (colours with alpha) and a colormap of
// its own rather than the screen's default visual.
// Usage: host_window X Y W H [input-only|argb]
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The screen's 32-bit TrueColor visual; 0 if it has none.
xcb_visualid_t ArgbVisual(const xcb_screen_t* screen) {
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != 32) {
            continue;
        }
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem; xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                return visuals.data->visual_id;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool inputOnly = argc == 6 && std::strcmp(argv[5], "input-only") == 0;
    const bool argb = argc == 6 && std::strcmp(argv[5], "argb") == 0;
    if (argc != 5 && !inputOnly && !argb) {
        std::fprintf(stderr, "usage: %s X Y W H [input-only|argb]\n", argv[0]);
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
    const auto x = static_cast<int16_t>(std::atoi(argv[1]));
    const auto y = static_cast<int16_t>(std::atoi(argv[2]));
    const auto w = static_cast<uint16_t>(std::atoi(argv[3]));
    const auto h = static_cast<uint16_t>(std::atoi(argv[4]));
    // The window manager leaves it where it is put, so screenshots find it there.
    if (inputOnly) {
        const uint32_t values[] = {1};
        xcb_create_window(connection, 0, window, screen->root, x, y, w, h, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT, values);
    } else if (argb) {
        const xcb_visualid_t visual = ArgbVisual(screen);
        if (visual == 0) {
            std::fprintf(stderr, "the screen has no 32-bit TrueColor visual\n");
            return 1;
        }
        // A depth other than the parent's needs a colormap of the visual and a border pixel.
        const xcb_colormap_t colormap = xcb_generate_id(connection);
        xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual);
        const uint32_t values[] = {0xff0000ff, 0, 1, colormap};
        xcb_create_window(connection, 32, window, screen->root, x, y, w, h, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                              XCB_CW_COLORMAP,
                          values);
    } else {
        const uint32_t values[] = {0x0000ff, 1};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, x, y, w, h, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    }
    xcb_map_window(connection, window);
    const xcb_window_t cover = xcb_generate_id(connection);
    const uint32_t grey[] = {0x808080, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root, x, y, w, h, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, grey);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("%u\n", window);
    std::fflush(stdout);

    uint32_t width = w;
    uint32_t height = h;
    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned newWidth = 0;
        unsigned newHeight = 0;
        if (std::sscanf(line, "resize %u %u", &newWidth, &newHeight) == 2) {
            width = newWidth;
            height = newHeight;
            const uint32_t size[] = {width, height};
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
