#pragma once

#include "views/Raster.h"

// Std
#include <string>
#include <vector>

namespace zemlo::test {

// A region of a raster as text, a row per line: '#' black, '.' white, 'o' silver, '?' other.
// Failures then print a picture instead of a colour value.
inline std::string Picture(const Raster& raster, int32_t left, int32_t top, int32_t width,
                           int32_t height) {
    std::string text;
    for (int32_t y = top; y < top + height; ++y) {
        for (int32_t x = left; x < left + width; ++x) {
            const Color c = raster.Pixel(x, y);
            text += c == kBlack ? '#' : c == kWhite ? '.' : c == kSilver ? 'o' : '?';
        }
        text += '\n';
    }
    return text;
}

inline std::string Lines(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + '\n';
    }
    return text;
}

} // namespace zemlo::test
