/*
 * Checks how typed text becomes a 32-bit integer, in decimal with an optional sign or in
 * hexadecimal after a prefix. One table holds accepted and refused texts alike, and the expected
 * value decides which check a case gets. A refusal must be an EditorError whose whole message
 * matches, with the text quoted exactly as typed.
 */
#include "model/IntegerText.h"

#include "model/EditorError.h"

// Std
#include <limits>
#include <optional>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

struct IntegerCase {
    const char* name;
    const char* text;
    std::optional<int32_t> expected; // none: the conversion error
};

class TextToIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(TextToIntegerTest, ConvertsOrRaises) {
    const IntegerCase& c = GetParam();
    // Tests whether a value is present, not whether it is nonzero, so the case expecting 0 counts
    // as accepted.
    if (c.expected) {
        EXPECT_EQ(TextToInteger(c.text), *c.expected) << '"' << c.text << '"';
        return;
    }
    try {
        (void)TextToInteger(c.text);
        FAIL() << "accepted \"" << c.text << '"';
    } catch (const EditorError& error) {
        // The full message is compared, so leading spaces or a tab must appear in it unchanged.
        EXPECT_EQ(std::string(error.what()),
                  "'" + std::string(c.text) + "' is not a valid integer value");
    }
}

// Both limits must convert, while their neighbours one step outside are refused instead of
// wrapping.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Hexadecimal gives a 32-bit pattern, so $FFFFFFFF is -1. The value sets the limit and not the
// digit count: $000000001E has ten digits and is 30, while $100000000 needs 33 bits and is
// refused. Spaces are skipped only in front, a tab is not taken as a space, and a sign cannot go
// with a hexadecimal prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToIntegerTest,
    testing::Values(
        IntegerCase{"LeadingZero", "030", 30}, IntegerCase{"Plus", "+30", 30},
        IntegerCase{"Dollar", "$1E", 30}, IntegerCase{"CPrefixLower", "0x1e", 30},
        IntegerCase{"CPrefixUpper", "0X1E", 30}, IntegerCase{"X", "x1E", 30},
        IntegerCase{"UpperX", "X1e", 30}, IntegerCase{"LeadingSpaces", "   26", 26},
        IntegerCase{"SpacesBeforeHex", "  $1E", 30}, IntegerCase{"Negative", "-5", -5},
        IntegerCase{"Zero", "0", 0}, IntegerCase{"Largest", "2147483647", kMax},
        IntegerCase{"Smallest", "-2147483648", kMin}, IntegerCase{"HexAllOnes", "$FFFFFFFF", -1},
        IntegerCase{"HexLeadingZeros", "$000000001E", 30},
        IntegerCase{"TooLarge", "2147483648", std::nullopt},
        IntegerCase{"TooSmall", "-2147483649", std::nullopt},
        IntegerCase{"NineHexDigits", "$100000000", std::nullopt},
        IntegerCase{"TrailingSpace", "26 ", std::nullopt}, IntegerCase{"Empty", "", std::nullopt},
        IntegerCase{"OnlySpaces", "   ", std::nullopt},
        IntegerCase{"SignBeforeHex", "-$1E", std::nullopt},
        IntegerCase{"PlusBeforeCPrefix", "+0x1E", std::nullopt},
        IntegerCase{"SignAlone", "-", std::nullopt}, IntegerCase{"PrefixAlone", "0x", std::nullopt},
        IntegerCase{"DollarAlone", "$", std::nullopt}, IntegerCase{"Tab", "\t26", std::nullopt},
        IntegerCase{"Letters", "abc", std::nullopt}, IntegerCase{"DoubleSign", "--1", std::nullopt},
        IntegerCase{"Decimal", "2.5", std::nullopt}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zemlo
