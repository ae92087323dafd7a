#pragma once

#include <QRgb>

#include <cstdint>

namespace tellhaven {

// A pixel's four channels spread to 16 bits each, so that sums and small weighted sums of pixels
// (up to 257 of them at full strength) take one integer operation for all four channels.
inline std::uint64_t widePixel(QRgb pixel) {
    std::uint64_t v = pixel;
    v = (v | (v << 16)) & 0x0000ffff0000ffffu;
    return (v | (v << 8)) & 0x00ff00ff00ff00ffu;
}

// Back to a pixel; each channel must be below 256.
inline QRgb narrowPixel(std::uint64_t v) {
    v = (v | (v >> 8)) & 0x0000ffff0000ffffu;
    return QRgb((v | (v >> 16)) & 0xffffffffu);
}

// Each 16-bit channel shifted right by `bits`.
inline std::uint64_t shiftedChannels(std::uint64_t v, int bits) {
    const std::uint64_t keep = 0xffffu >> bits;
    return (v >> bits) & (keep | keep << 16 | keep << 32 | keep << 48);
}

}  // namespace tellhaven
