#pragma once

#include "model/GlyphBitmap.h"
#include "model/GlyphLayout.h"
#include "support/Command.h"
#include "support/TempDir.h"

// Std
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zemlo::test {

// zemlofont-tool, the built program, run with these arguments.
inline CommandResult Tool(std::vector<std::string> args) {
    args.insert(args.begin(), ZEMLO_TOOL);
    return RunCommand(args);
}

// An image of real filler: 64 KiB of /usr/bin/bash from 4 KiB in (machine code and tables).
inline std::vector<uint8_t> BashFiller(std::size_t size = 65536) {
    std::ifstream in("/usr/bin/bash", std::ios::binary);
    in.seekg(4096);
    std::vector<uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

// The files in `dir` whose names end in ".orig": the backups an import left.
inline std::vector<std::string> Backups(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().extension() == ".orig") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// The glyphs the image holds at `offset`, decoded as the editor shows them.
inline std::vector<GlyphBitmap> GlyphsAt(const std::vector<uint8_t>& image, std::size_t offset,
                                         const GlyphLayout& layout, std::size_t count) {
    std::vector<GlyphBitmap> glyphs;
    for (std::size_t i = 0; i < count; ++i) {
        glyphs.push_back(
            GlyphBitmap::Decode(layout, std::span<const uint8_t>(image).subspan(
                                            offset + i * layout.ByteCount(), layout.ByteCount())));
    }
    return glyphs;
}

} // namespace zemlo::test
