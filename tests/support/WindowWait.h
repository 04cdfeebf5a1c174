// SPDX-License-Identifier: MIT
// How long the window tests wait for what the window system and the graphics driver do.
#pragma once

// Showing a first window, its first exposure and its first frame take well under a second on an
// idle machine, but over five seconds (Qt Test's default wait) on two cores busy with other work:
// the first OpenGL context compiles its shaders on the CPU, and the window manager runs late. A
// wait that only ends early when things go well costs nothing on a fast machine.
constexpr int kWindowWaitMs = 30000;
