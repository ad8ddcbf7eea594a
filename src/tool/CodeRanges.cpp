/*
 * Folds runs of consecutive codes into first-last pieces in one pass over the sorted input.
 */
#include "tool/CodeRanges.h"

// Std
#include <cstdio>

namespace zemlo::tool {

namespace {

std::string Code(uint32_t code, bool unicode) {
    char text[32];
    std::snprintf(text, sizeof text, unicode ? "U+%04X" : "%u", code);
    return text;
}

} // namespace

std::string CodeRanges(std::span<const uint32_t> codes, bool unicode, std::size_t limit) {
    std::string text;
    std::size_t pieces = 0;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t end = i;
        // For 32, 33, 34, 40 this stops at 34, giving "32-34, 40"; a repeated code starts a new
        // piece.
        while (end + 1 < codes.size() && codes[end + 1] == codes[end] + 1) {
            ++end;
        }
        // Tested before adding, so exactly `limit` pieces end without dots.
        if (pieces == limit) {
            return text + ", ...";
        }
        text += (pieces == 0 ? "" : ", ") + Code(codes[i], unicode);
        if (end > i) {
            text += "-" + Code(codes[end], unicode);
        }
        ++pieces;
        i = end + 1;
    }
    return text;
}

} // namespace zemlo::tool
