// SPDX-License-Identifier: MIT
// Reads what a compositor shows in its window on the X display, for the end-to-end scripts, where
// a screenshot and its reading with ImageMagick take seconds on a loaded machine:
//   screen_probe pointer     "visible" or "hidden": a pointer the compositor draws itself shows as
//                            light pixels (its outline) just below and right of its position
//   screen_probe window RGB  "X Y W H SHARE TOP": the bounding box of all that is not the
//                            background colour RGB (hex), the background's share of the screen,
//                            and the mean brightness (0..1) of the top 24 rows
//   screen_probe mean X Y W H  the mean brightness (0..1) of a rectangle of the screen
// Exits with 2 when there is no display or its picture cannot be read.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kArrow = 24;       // the pointer's size in pixels
constexpr int kLight = 150;      // of 255, in each of red, green and blue
constexpr int kMinimumLight = 8; // pixels: the outline, not a stray spark of the fire
constexpr int kTopRows = 24;
constexpr int kTolerance = 8; // of 255 per channel, for the background colour

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

struct TPicture {
    TReply<xcb_get_image_reply_t> Image{nullptr, &std::free};
    int Width = 0;
    int Height = 0;
    // 24-bit depth comes as four bytes a pixel: blue, green, red, unused.
    const uint8_t* Pixel(int X, int Y) const {
        return xcb_get_image_data(Image.get()) + 4 * (Y * Width + X);
    }
};

TPicture Grab(xcb_connection_t* Connection, xcb_window_t Root, int X, int Y, int W, int H) {
    TPicture picture;
    picture.Image.reset(
        xcb_get_image_reply(Connection,
                            xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Root,
                                          static_cast<int16_t>(X), static_cast<int16_t>(Y),
                                          static_cast<uint16_t>(W), static_cast<uint16_t>(H), ~0u),
                            nullptr));
    if (picture.Image && xcb_get_image_data_length(picture.Image.get()) >= 4 * W * H) {
        picture.Width = W;
        picture.Height = H;
    }
    return picture;
}

bool Light(const uint8_t* P) {
    return P[0] >= kLight && P[1] >= kLight && P[2] >= kLight;
}

int Pointer(xcb_connection_t* Connection, const xcb_screen_t* Screen) {
    const TReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(Connection, xcb_query_pointer(Connection, Screen->root), nullptr),
        &std::free);
    if (!pointer) {
        return 2;
    }
    const int x = std::clamp<int>(pointer->root_x, 0, Screen->width_in_pixels - kArrow);
    const int y = std::clamp<int>(pointer->root_y, 0, Screen->height_in_pixels - kArrow);
    const TPicture box = Grab(Connection, Screen->root, x, y, kArrow, kArrow);
    if (box.Width == 0) {
        return 2;
    }
    int light = 0;
    for (int row = 0; row < kArrow; ++row) {
        for (int column = 0; column < kArrow; ++column) {
            light += Light(box.Pixel(column, row)) ? 1 : 0;
        }
    }
    std::puts(light >= kMinimumLight ? "visible" : "hidden");
    return 0;
}

int Window(xcb_connection_t* Connection, const xcb_screen_t* Screen, unsigned long Background) {
    const int w = Screen->width_in_pixels;
    const int h = Screen->height_in_pixels;
    const TPicture screen = Grab(Connection, Screen->root, 0, 0, w, h);
    if (screen.Width == 0) {
        return 2;
    }
    const int red = static_cast<int>((Background >> 16) & 0xff);
    const int green = static_cast<int>((Background >> 8) & 0xff);
    const int blue = static_cast<int>(Background & 0xff);
    int left = w, top = h, right = -1, bottom = -1;
    long background = 0;
    double topLight = 0.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = screen.Pixel(x, y);
            if (y < kTopRows) {
                topLight += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
            }
            if (std::abs(p[2] - red) <= kTolerance && std::abs(p[1] - green) <= kTolerance &&
                std::abs(p[0] - blue) <= kTolerance) {
                ++background;
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        left = top = 0;
        right = bottom = -1;
    }
    std::printf("%d %d %d %d %.6f %.4f\n", left, top, right - left + 1, bottom - top + 1,
                static_cast<double>(background) / (static_cast<double>(w) * h),
                topLight / (static_cast<double>(w) * std::min(kTopRows, h)));
    return 0;
}

int Mean(xcb_connection_t* Connection, const xcb_screen_t* Screen, char* Rectangle[]) {
    const int x = std::atoi(Rectangle[0]);
    const int y = std::atoi(Rectangle[1]);
    const int w = std::atoi(Rectangle[2]);
    const int h = std::atoi(Rectangle[3]);
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > Screen->width_in_pixels ||
        y + h > Screen->height_in_pixels) {
        return 2;
    }
    const TPicture box = Grab(Connection, Screen->root, x, y, w, h);
    if (box.Width == 0) {
        return 2;
    }
    double sum = 0.0;
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const uint8_t* p = box.Pixel(column, row);
            sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
        }
    }
    std::printf("%.4f\n", sum / (static_cast<double>(w) * h));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool pointer = argc == 2 && std::strcmp(argv[1], "pointer") == 0;
    const bool window = argc == 3 && std::strcmp(argv[1], "window") == 0;
    const bool mean = argc == 6 && std::strcmp(argv[1], "mean") == 0;
    if (!pointer && !window && !mean) {
        std::fputs("usage: screen_probe pointer | screen_probe window RRGGBB | "
                   "screen_probe mean X Y W H\n",
                   stderr);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("no display\n", stderr);
        xcb_disconnect(connection);
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    int status = 2;
    if (screen->root_depth == 24) {
        if (pointer) {
            status = Pointer(connection, screen);
        } else if (window) {
            status = Window(connection, screen, std::strtoul(argv[2], nullptr, 16));
        } else {
            status = Mean(connection, screen, argv + 2);
        }
    }
    if (status == 2) {
        std::fputs("the screen could not be read\n", stderr);
    }
    xcb_disconnect(connection);
    return status;
}
