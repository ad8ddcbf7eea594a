/*
 * Pins down how addresses are read from hex text and written back. ParseAddress answers a refused
 * text with 0, which a caller cannot tell from a real zero, while TryParseAddress gives an empty
 * optional. Each parser runs through a table of texts, and FormatAddress is checked against fixed
 * values and then by parsing its output again.
 */
#include "model/Address.h"

// Std
#include <optional>

// Std
#include <cstdint>
#include <limits>
#include <random>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

// GoogleTest appends the name to the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct ParseCase {
    const char* name;
    const char* text;
    // In this table 0 means refused, as no row spells a real zero.
    int32_t expected;
};

constexpr int32_t kStartPage = 0x00060F00; // 397056

class ParseAddressTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseAddressTest, GivesValueOrZero) {
    EXPECT_EQ(ParseAddress(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Eight significant digits are the bits of a signed 32-bit value, so 80000000 is the minimum and
// FFFFFFFF is -1. Leading zeros do not count: 0000000060F00 has thirteen digits but five
// significant ones, while 100000000 has nine and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseAddressTest,
    testing::Values(
        ParseCase{"StartText", "00060F00", kStartPage}, ParseCase{"LowerCase", "60f00", kStartPage},
        ParseCase{"Dollar", "$60F00", kStartPage},
        ParseCase{"BlanksBeforeDollar", "  $60F00", kStartPage},
        ParseCase{"BlankBeforeDigits", " 60F00", 0}, ParseCase{"BlankAfterDigits", "60F00 ", 0},
        ParseCase{"Empty", "", 0}, ParseCase{"DollarAlone", "$", 0},
        ParseCase{"CPrefix", "0x60F00", kStartPage},
        ParseCase{"CPrefixUpper", "0X60f00", kStartPage},
        ParseCase{"CPrefixAllOnes", "0xFFFFFFFF", -1}, ParseCase{"CPrefixAlone", "0x", 0},
        ParseCase{"BlankBeforeCPrefix", " 0x10", 0}, ParseCase{"BlankAfterCPrefix", "0x 10", 0},
        ParseCase{"CPrefixTwice", "0x0x10", 0}, ParseCase{"CPrefixThenDollar", "0x$10", 0},
        ParseCase{"CPrefixNineDigits", "0x100000000", 0}, ParseCase{"Minus", "-100", 0},
        ParseCase{"MinusDollar", "-$100", 0}, ParseCase{"DollarInside", "12$34", 0},
        ParseCase{"EightLeadingZeros", "0000000060F00", kStartPage},
        ParseCase{"Largest", "7FFFFFFF", std::numeric_limits<int32_t>::max()},
        ParseCase{"Smallest", "80000000", std::numeric_limits<int32_t>::min()},
        ParseCase{"AllOnes", "FFFFFFFF", -1}, ParseCase{"AllOnesLower", "ffffffff", -1},
        ParseCase{"NineSignificantDigits", "100000000", 0},
        ParseCase{"BlankBetweenDollarAndDigits", "$ 10", 0}, ParseCase{"SecondDollar", "$$10", 0},
        ParseCase{"DollarAfterDigits", "10$", 0}, ParseCase{"TabBeforeDollar", "\t$10", 0},
        ParseCase{"PlusDollar", "+$10", 0}, ParseCase{"NotHex", "G0", 0}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(FormatAddressTest, EightDigitTable) {
    EXPECT_EQ(FormatAddress(0, 8), "00000000");
    EXPECT_EQ(FormatAddress(kStartPage, 8), "00060F00");
    EXPECT_EQ(FormatAddress(std::numeric_limits<int32_t>::max(), 8), "7FFFFFFF");
    EXPECT_EQ(FormatAddress(-1, 8), "FFFFFFFF");
    EXPECT_EQ(FormatAddress(std::numeric_limits<int32_t>::min(), 8), "80000000");
}

// The width is a minimum: 0xABC keeps three digits at width 2, and 0xA gains three zeros at width
// 4. Zero has no significant digit, so width 0 leaves an empty text.
TEST(FormatAddressTest, FillsButNeverCuts) {
    EXPECT_EQ(FormatAddress(0xABC, 2), "ABC");
    EXPECT_EQ(FormatAddress(0xABC, 0), "ABC");
    EXPECT_EQ(FormatAddress(0, 0), "");
    EXPECT_EQ(FormatAddress(0xA, 4), "000A");
}

TEST(FormatAddressTest, RoundTripsExtremesAndASample) {
    // 0x0FFFFFFF needs one padding zero and 0x10000000 needs none, so the pair straddles the step
    // to eight digits.
    for (const int32_t v : {0, 1, -1, kStartPage, std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min(), 0x0FFFFFFF, 0x10000000}) {
        EXPECT_EQ(ParseAddress(FormatAddress(v, 8)), v) << v;
    }
    // The constant seed lets a failing value come up again on the next run.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    for (int i = 0; i < 100000; ++i) {
        const int32_t v = any(random);
        const std::string text = FormatAddress(v, 8);
        ASSERT_EQ(text.size(), 8u);
        ASSERT_EQ(ParseAddress(text), v) << text;
    }
}

// Without a name field GoogleTest numbers the cases by position, so a row inserted in the middle
// renumbers those after it.
struct TryParseCase {
    const char* text;
    std::optional<int32_t> expected;
};

class TryParseAddressTest : public testing::TestWithParam<TryParseCase> {};

TEST_P(TryParseAddressTest, GivesValueOrNone) {
    EXPECT_EQ(TryParseAddress(GetParam().text), GetParam().expected)
        << '"' << GetParam().text << '"';
}

// Blanks before 0x are accepted here, so " 0x10" gives 16 although ParseAddress gives 0 for the
// same text.
INSTANTIATE_TEST_SUITE_P(
    Table, TryParseAddressTest,
    testing::Values(TryParseCase{"00060F00", 0x60F00}, TryParseCase{"$60f00", 0x60F00},
                    TryParseCase{"  $1A", 0x1A}, TryParseCase{"0x60F00", 0x60F00},
                    TryParseCase{"0X60f00", 0x60F00}, TryParseCase{" 0x10", 0x10},
                    TryParseCase{"FFFFFFFF", -1}, TryParseCase{"0", 0},
                    TryParseCase{"", std::nullopt}, TryParseCase{"0x", std::nullopt},
                    TryParseCase{"$", std::nullopt}, TryParseCase{"12G", std::nullopt},
                    TryParseCase{"123456789", std::nullopt}, TryParseCase{"0x0x1", std::nullopt},
                    TryParseCase{"-1", std::nullopt}, TryParseCase{"1 ", std::nullopt},
                    TryParseCase{"$0x1", std::nullopt}));

} // namespace
} // namespace zemlo
