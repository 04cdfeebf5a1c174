// SPDX-License-Identifier: MIT
// The texture scaled on the processor: each texture row the picture needs is filtered along its
// length once, then every picture row is the blend of two such rows, a straight run that the
// vector unit streams through.
#include "FlameScaler.h"

#include "FlameTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FLAME_SCALER_AVX2 1
#endif

namespace {

constexpr int32_t kSize = FlameTexture::Size;
constexpr uint32_t kOpaque = 0xFF000000u;

// The texel before a texture coordinate's sample point and the weight of the one after it.
struct TTap {
    int32_t Before;
    uint32_t Weight;
};

// Position Index of Count pixels, sampled at its centre, over Span texels of the texture.
TTap Tap(int32_t Index, int32_t Count, float Span) {
    const double texel = (Index + 0.5) * static_cast<double>(Span) / Count - 0.5;
    const double before = std::floor(texel);
    auto weight = static_cast<uint32_t>(std::lround((texel - before) * 256.0));
    auto row = static_cast<int32_t>(before);
    if (weight == 256) {
        weight = 0;
        ++row;
    }
    return {((row % kSize) + kSize) % kSize, weight};
}

// Two packed pixels blended channel by channel, Weight 256ths of the way from A to B.
uint32_t Blend(uint32_t A, uint32_t B, uint32_t Weight) {
    const uint32_t keep = 256 - Weight;
    const uint32_t redBlue =
        (((A & 0x00FF00FFu) * keep + (B & 0x00FF00FFu) * Weight + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t alphaGreen =
        (((A >> 8) & 0x00FF00FFu) * keep + ((B >> 8) & 0x00FF00FFu) * Weight + 0x00800080u) &
        0xFF00FF00u;
    return redBlue | alphaGreen;
}

#ifdef FLAME_SCALER_AVX2
// The same blend as BlendRows, eight pixels at a time, where the processor has AVX2. Unpacking
// and packing both work within each 128-bit half, so the pixels come out in their order.
__attribute__((target("avx2"))) void BlendRowsAvx2(const uint32_t* A, const uint32_t* B,
                                                   uint32_t Weight, uint32_t* Target,
                                                   int32_t Width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep = _mm256_set1_epi16(static_cast<int16_t>(256 - Weight));
    const __m256i take = _mm256_set1_epi16(static_cast<int16_t>(Weight));
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(kOpaque));
    int32_t x = 0;
    for (; x + 8 <= Width; x += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(A + x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(B + x));
        __m256i halves[2];
        for (int32_t i = 0; i < 2; ++i) {
            const __m256i a16 =
                i == 0 ? _mm256_unpacklo_epi8(a, zero) : _mm256_unpackhi_epi8(a, zero);
            const __m256i b16 =
                i == 0 ? _mm256_unpacklo_epi8(b, zero) : _mm256_unpackhi_epi8(b, zero);
            halves[i] =
                _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a16, keep),
                                                                    _mm256_mullo_epi16(b16, take)),
                                                   half),
                                  8);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Target + x),
                            _mm256_or_si256(_mm256_packus_epi16(halves[0], halves[1]), opaque));
    }
    for (; x < Width; ++x) {
        Target[x] = Blend(A[x], B[x], Weight) | kOpaque;
    }
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// A picture row Weight 256ths of the way from row A to row B, made opaque.
void BlendRows(const uint32_t* A, const uint32_t* B, uint32_t Weight, uint32_t* Target,
               int32_t Width) {
    int32_t x = 0;
    if (Weight == 0) {
        for (; x < Width; ++x) {
            Target[x] = A[x] | kOpaque;
        }
        return;
    }
#ifdef FLAME_SCALER_AVX2
    if (kHasAvx2) {
        BlendRowsAvx2(A, B, Weight, Target, Width);
        return;
    }
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - Weight));
    const __m128i take = _mm_set1_epi16(static_cast<int16_t>(Weight));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(kOpaque));
    // Each channel times its weight stays below 65536, so 16-bit lanes hold the sums.
    const auto blend = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, take)), half),
            8);
    };
    for (; x + 4 <= Width; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + x));
        const __m128i low = blend(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x),
                         _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; x < Width; ++x) {
        Target[x] = Blend(A[x], B[x], Weight) | kOpaque;
    }
}

uint32_t Packed(TGLBGRA Pixel) {
    uint32_t value;
    std::memcpy(&value, &Pixel, sizeof value);
    return value;
}

} // namespace

namespace FlameTexture {

int32_t LitRows(const TGLBGRA* Pixels) {
    for (int32_t row = Size - 1; row >= 0; --row) {
        uint32_t any = 0;
        const TGLBGRA* const first = Pixels + std::ptrdiff_t{row} * Size;
        for (int32_t x = 0; x < Size; ++x) {
            any |= Packed(first[x]);
        }
        // Alpha alone shows nothing over black.
        if ((any & 0x00FFFFFFu) != 0) {
            return row + 1;
        }
    }
    return 0;
}

// A picture row samples the texture at t = ShownTop * (row + 0.5) / Height from the bottom, and
// texel row Lit - 1 still weighs in until t = (Lit + 0.5) / Size. One row more covers rounding.
int32_t PictureRowsReached(int32_t Lit, int32_t Height) {
    if (Lit <= 0) {
        return 0;
    }
    const double rows = (Lit + 0.5) / Size / static_cast<double>(ShownTop) * Height - 0.5;
    return std::clamp(static_cast<int32_t>(std::ceil(rows)) + 1, 0, Height);
}

} // namespace FlameTexture

void TFlameScaler::SetWidth(int32_t Width) {
    m_width = Width;
    m_left.resize(static_cast<size_t>(Width));
    m_right.resize(static_cast<size_t>(Width));
    m_weight.resize(static_cast<size_t>(Width));
    m_keepLanes.resize(static_cast<size_t>(Width) * 4);
    m_takeLanes.resize(static_cast<size_t>(Width) * 4);
    for (int32_t x = 0; x < Width; ++x) {
        const TTap tap = Tap(x, Width, static_cast<float>(kSize));
        const auto i = static_cast<size_t>(x);
        m_left[i] = tap.Before;
        m_right[i] = (tap.Before + 1) % kSize;
        m_weight[i] = tap.Weight;
        for (size_t lane = 0; lane < 4; ++lane) {
            m_keepLanes[i * 4 + lane] = static_cast<uint16_t>(256 - tap.Weight);
            m_takeLanes[i * 4 + lane] = static_cast<uint16_t>(tap.Weight);
        }
    }
    for (auto& row : m_rows) {
        row.resize(static_cast<size_t>(Width));
    }
    m_rowIndex[0] = m_rowIndex[1] = -1;
}

const uint32_t* TFlameScaler::ScaledRow(const TGLBGRA* Texture, int32_t Row, int32_t Keep) {
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (m_rowIndex[slot] == Row) {
            return m_rows[slot].data();
        }
    }
    const int32_t slot = m_rowIndex[0] == Keep ? 1 : 0;
    m_rowIndex[slot] = Row;
    uint32_t* const target = m_rows[slot].data();
    const TGLBGRA* const texels = Texture + std::ptrdiff_t{Row} * kSize;
    const auto texel = [texels](int32_t Index) {
        return static_cast<int32_t>(Packed(texels[Index]));
    };
    int32_t x = 0;
#ifdef __SSE2__
    // Four pixels at a time, each with the weights of its own position, four lanes apiece.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const int32_t* const left = m_left.data();
    const int32_t* const right = m_right.data();
    for (; x + 4 <= m_width; x += 4) {
        const __m128i a = _mm_setr_epi32(texel(left[x]), texel(left[x + 1]), texel(left[x + 2]),
                                         texel(left[x + 3]));
        const __m128i b = _mm_setr_epi32(texel(right[x]), texel(right[x + 1]), texel(right[x + 2]),
                                         texel(right[x + 3]));
        const auto* keep = reinterpret_cast<const __m128i*>(m_keepLanes.data() + x * 4);
        const auto* take = reinterpret_cast<const __m128i*>(m_takeLanes.data() + x * 4);
        const auto blend = [&](__m128i a16, __m128i b16, int32_t Half) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, _mm_loadu_si128(keep + Half)),
                                            _mm_mullo_epi16(b16, _mm_loadu_si128(take + Half))),
                              half),
                8);
        };
        const __m128i low = blend(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), 0);
        const __m128i high = blend(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < m_width; ++x) {
        const auto i = static_cast<size_t>(x);
        target[x] = Blend(Packed(texels[m_left[i]]), Packed(texels[m_right[i]]), m_weight[i]);
    }
    return target;
}

void TFlameScaler::Scale(const TGLBGRA* Texture, uint32_t* Picture, std::ptrdiff_t Stride,
                         int32_t Width, int32_t Height, int32_t Rows) {
    if (Width <= 0 || Height <= 0) {
        return;
    }
    if (Width != m_width) {
        SetWidth(Width);
    }
    // The texture changes every frame: no row scaled before stays valid.
    m_rowIndex[0] = m_rowIndex[1] = -1;
    Rows = std::min(Rows, Height);
    for (int32_t y = Rows - 1; y >= 0; --y) {
        const TTap tap = Tap(y, Height, FlameTexture::ShownTop * kSize);
        const int32_t above = (tap.Before + 1) % kSize;
        const uint32_t* const aboveRow = ScaledRow(Texture, above, tap.Before);
        const uint32_t* const belowRow = ScaledRow(Texture, tap.Before, above);
        BlendRows(belowRow, aboveRow, tap.Weight, Picture + std::ptrdiff_t{Height - 1 - y} * Stride,
                  Width);
    }
}
