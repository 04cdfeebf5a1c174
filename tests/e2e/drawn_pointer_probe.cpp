// Prints "visible" or "hidden" for a pointer that a compositor draws into its own picture, as
// weston does in its window on the X display: the pointer shows where light pixels sit just below
// and right of its position on a dark background (the arrow's outline). Exits with 2 when there is
// no display. Used by the end-to-end scripts, where a screenshot and its reading take too long.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kBox = 24;         // the arrow's size in pixels
constexpr int kLight = 150;      // of 255, in each of red, green and blue
constexpr int kMinimumLight = 8; // pixels: the outline, not a stray spark of the fire

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("no display\n", stderr);
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const TReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr),
        &std::free);
    if (!pointer || screen->root_depth != 24) {
        std::fputs("no pointer or not a 24-bit screen\n", stderr);
        xcb_disconnect(connection);
        return 2;
    }
    const int x = std::clamp<int>(pointer->root_x, 0, screen->width_in_pixels - kBox);
    const int y = std::clamp<int>(pointer->root_y, 0, screen->height_in_pixels - kBox);
    const TReply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                          static_cast<int16_t>(x), static_cast<int16_t>(y), kBox,
                                          kBox, ~0u),
                            nullptr),
        &std::free);
    int light = 0;
    if (image) {
        // 24-bit depth comes as four bytes a pixel: blue, green, red, unused.
        const uint8_t* pixels = xcb_get_image_data(image.get());
        const int count = xcb_get_image_data_length(image.get()) / 4;
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = pixels + 4 * i;
            light += p[0] >= kLight && p[1] >= kLight && p[2] >= kLight ? 1 : 0;
        }
    }
    xcb_disconnect(connection);
    if (!image) {
        std::fputs("the screen could not be read\n", stderr);
        return 2;
    }
    std::puts(light >= kMinimumLight ? "visible" : "hidden");
    return 0;
}
