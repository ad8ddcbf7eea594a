#pragma once

#include "fonts/RawBytes.h"
#include "model/GlyphBitmap.h"

// Std
#include <string>
#include <vector>

namespace zemlo::test {

// Fonts from Debian's packages, nobody here made them.
inline const std::string kConsoleFonts = "/usr/share/consolefonts/"; // console-setup-linux
inline const std::string kX11Fonts = "/usr/share/fonts/X11/misc/";   // xfonts-base
inline const std::string kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The pictures of a glyph list, so that a failed comparison shows where they part.
inline std::string Pictures(const std::vector<GlyphBitmap>& glyphs) {
    std::string text;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        text += "glyph " + std::to_string(i) + "\n" + glyphs[i].ToText();
    }
    return text;
}

} // namespace zemlo::test
