// FormatAddress against a reference formatter, and ParseAddress reading back every spelling of
// a formatted value that the address rules accept (and refusing two that they do not).

#include "FuzzCheck.h"
#include "model/Address.h"

// Std
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Upper-case hex of the 32 bits, most significant digit first, padded with "0" to `digits`.
std::string ReferenceFormat(int32_t value, uint8_t digits) {
    const auto bits = static_cast<uint32_t>(value);
    std::string text;
    bool started = false;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const uint32_t digit = (bits >> shift) & 0xFu;
        started = started || digit != 0;
        if (started) {
            text += "0123456789ABCDEF"[digit];
        }
    }
    return std::string(text.size() < digits ? digits - text.size() : 0, '0') + text;
}

void ExpectParsed(const std::string& text, int32_t expected) {
    const int32_t got = zemlo::ParseAddress(text);
    if (got != expected) {
        zemlo::fuzz::Mismatch("ParseAddress of a formatted value", text, std::to_string(got),
                              std::to_string(expected));
    }
}

} // namespace

// Input: four bytes of the value, then the digit count, then the number of blanks in front of
// "$". Shorter inputs are padded with zeros.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    uint8_t bytes[6] = {};
    if (size > 0) {
        std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    }
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    const uint8_t digits = bytes[4];
    const std::size_t blanks = bytes[5] % 16;

    const std::string eight = zemlo::FormatAddress(value, 8);
    const std::string wanted = ReferenceFormat(value, 8);
    if (eight != wanted) {
        zemlo::fuzz::Mismatch("FormatAddress(v, 8)", std::to_string(value), eight, wanted);
    }
    const std::string padded = zemlo::FormatAddress(value, digits);
    const std::string wantedPadded = ReferenceFormat(value, digits);
    if (padded != wantedPadded) {
        zemlo::fuzz::Mismatch("FormatAddress(v, digits)",
                              std::to_string(value) + ", " + std::to_string(digits), padded,
                              wantedPadded);
    }

    ExpectParsed(eight, value);
    ExpectParsed(padded, value); // leading zeros cost nothing, however many
    ExpectParsed(std::string(blanks, ' ') + "$" + padded, value);
    std::string lower = eight;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    ExpectParsed(lower, value);
    // Without "$" no blank is allowed, and nothing may follow the digits.
    ExpectParsed(" " + eight, 0);
    ExpectParsed(std::string(blanks, ' ') + "$" + eight + " ", 0);
    return 0;
}
