// SPDX-License-Identifier: MIT
// The baseline of the frame-rate benchmark: a bare Xlib + GLX window that draws the same
// textured, alpha-blended quad as the program, with the same state and the same texture upload
// each frame, and does nothing else. With RATE it paces its frames the way the program does, with
// the same pacer and a sleep of whole milliseconds rounded up; without it (or with 0) it draws flat
// out. Prints the same figures as window_frame_bench, after a second of warm-up.
// Usage: bare_quad_bench WIDTH HEIGHT SECONDS [RATE]
#include "FrameStats.h"

#include <FlameQuad.h>
#include <FlameTexture.h>
#include <FramePacer.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT SECONDS [RATE]\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    const double rate = argc == 5 ? std::atof(argv[4]) : 0.0;
    TFramePacer pacer;
    pacer.SetRefreshRate(rate);
    if (rate <= 0.0) {
        pacer.SetMaxFps(0);
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr) {
        std::fprintf(stderr, "no visual\n");
        return 1;
    }
    const Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes settings{};
    settings.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    settings.event_mask = StructureNotifyMask | ExposureMask;
    const Window window = XCreateWindow(
        display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
        visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &settings);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            break;
        }
    }
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    glXMakeCurrent(display, window, context);
    glViewport(0, 0, width, height);

    // A flame-like picture: hot and opaque at the bottom, fading out toward the top.
    std::vector<unsigned char> pixels(FlameTexture::Size * FlameTexture::Size * 4);
    for (int y = 0; y < FlameTexture::Size; ++y) {
        for (int x = 0; x < FlameTexture::Size; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>((y * FlameTexture::Size + x) * 4)];
            const int heat = 255 - y;
            p[0] = static_cast<unsigned char>(heat / 4);
            p[1] = static_cast<unsigned char>(heat / 2);
            p[2] = static_cast<unsigned char>(heat);
            p[3] = static_cast<unsigned char>((heat * (x % 64)) / 64);
        }
    }
    const GLuint texture =
        CreateFlameTexture(FlameTexture::Size, FlameTexture::Size, pixels.data());

    using Clock = std::chrono::steady_clock;
    const auto now = [] { return Clock::now().time_since_epoch(); };
    const auto warmUpEnd = Clock::now() + std::chrono::seconds(1);
    bool counting = false;
    TFrameStats stats;
    while (!counting || std::chrono::duration<double>(Clock::now() - warmUpEnd).count() < seconds) {
        if (!counting && Clock::now() >= warmUpEnd) {
            counting = true;
            stats.Start();
        }
        const auto wait = pacer.Wait(now());
        if (wait > std::chrono::nanoseconds::zero()) {
            std::this_thread::sleep_for(std::chrono::ceil<std::chrono::milliseconds>(wait));
            continue;
        }
        const auto start = now();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glCullFace(GL_FRONT);
        glEnable(GL_CULL_FACE);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FlameTexture::Size, FlameTexture::Size, GL_BGRA,
                        GL_UNSIGNED_BYTE, pixels.data());
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawFlameQuad();
        PresentFrame(
            pacer, start, now, [] { glFinish(); },
            [](std::chrono::nanoseconds Wait) { std::this_thread::sleep_for(Wait); },
            [&] { glXSwapBuffers(display, window); });
        if (counting) {
            stats.FrameShown();
        }
    }
    stats.Print();
    std::printf("\n");

    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XFree(visual);
    XCloseDisplay(display);
    return 0;
}
