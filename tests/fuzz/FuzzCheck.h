#pragma once

// Std
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zemlo::fuzz {

// The input as a C-escaped string, so that a failure report can be pasted into a test table.
inline std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

// A disagreement with the reference is a finding: report it and crash so that the fuzzer keeps
// the input as an artifact.
[[noreturn]] inline void Mismatch(const char* what, std::string_view input, const std::string& got,
                                  const std::string& expected) {
    std::fprintf(stderr, "MISMATCH in %s for \"%s\": got %s, expected %s\n", what,
                 Escaped(input).c_str(), got.c_str(), expected.c_str());
    std::abort();
}

} // namespace zemlo::fuzz
