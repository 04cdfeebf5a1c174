// SPDX-License-Identifier: MIT
// The size of the texture the fire is drawn into, and the part of it that the window shows.
#pragma once

#include <cstdint>

namespace FlameTexture {

// Square, one texel for each cell of the flame field as it is created.
inline constexpr int32_t Size = 256;

// The quad shows the texture from its first row up to this t, so the highest flame tips stay
// hidden.
inline constexpr float ShownTop = 0.7f;

// The texture rows that lie wholly inside the shown part: 179 of the 256.
inline constexpr int32_t ShownRows = static_cast<int32_t>(ShownTop * Size);

} // namespace FlameTexture
