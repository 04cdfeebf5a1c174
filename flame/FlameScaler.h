// SPDX-License-Identifier: MIT
// The fire's texture scaled to a picture of any size by the processor, filtered the way OpenGL
// filters the texture, and how far up the picture the flame reaches.
#pragma once

#include "FlameClasses.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FlameTexture {

// How many texture rows, counted from row 0 (the bottom of the picture), hold anything but black:
// the row after the highest one with a visible pixel. Pixels has Size x Size premultiplied pixels.
int32_t LitRows(const TGLBGRA* Pixels);

// How many rows of a picture Height rows high, counted from its bottom, show anything when the
// texture has Lit rows lit: the rows above sample only black texels.
int32_t PictureRowsReached(int32_t Lit, int32_t Height);

} // namespace FlameTexture

// Scales the 256 x 256 texture (premultiplied pixels, row 0 at the bottom of the picture) to a
// picture whose first row is its top, as the window shows it: bilinear filtering between the
// four texels around each pixel's centre, wrapping around the texture's edges, the lower seven
// tenths of the texture stretched over the whole picture. Every written pixel is opaque.
class TFlameScaler final {
public:
    // Writes the bottom Rows rows of a Width x Height picture whose rows lie Stride pixels apart;
    // the rows above are left as they are.
    void Scale(const TGLBGRA* Texture, uint32_t* Picture, std::ptrdiff_t Stride, int32_t Width,
               int32_t Height, int32_t Rows);

private:
    // One texture row filtered along its length to the picture's width, kept in the slot that
    // does not hold row Keep.
    const uint32_t* ScaledRow(const TGLBGRA* Texture, int32_t Row, int32_t Keep);
    void SetWidth(int32_t Width);

    int32_t m_width = 0;
    // For each picture column: the texels to its left and right and the weight of the right one,
    // in 256ths; the weights also as four 16-bit lanes per column, one for each channel.
    std::vector<int32_t> m_left;
    std::vector<int32_t> m_right;
    std::vector<uint32_t> m_weight;
    std::vector<uint16_t> m_keepLanes;
    std::vector<uint16_t> m_takeLanes;
    // The two most recently scaled texture rows and which rows they are (-1 for none).
    std::vector<uint32_t> m_rows[2];
    int32_t m_rowIndex[2] = {-1, -1};
};
