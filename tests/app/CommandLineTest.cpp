// The command line: what it accepts, and the window it opens through the user's own handlers.

#include "FormFixture.h"

#include "app/CommandLine.h"
#include "controls/FormatChoice.h"

// Std
#include <filesystem>

namespace zemlo::test {
namespace {

// Checks the command line in two stages: arguments are first read into a CommandLine without a
// window, then a file, a format and an address are handed to the real form. The parser tests look
// at status, run, the text shown and the options, which FormatOf completes from a current format.
// The form tests start with OpenFromCommandLine, some go on with ChooseFormat, and they read the
// result from the controls, the shared state and the recorded dialogs. A format may be absent at
// both stages, and so may an address.
constexpr int kCustom = 4;

struct ArgumentsCase {
    const char* name;
    std::vector<const char*> arguments;
    int status; // 0 with run or with output; 2 for bad usage
    bool run;
    const char* message; // part of the output or the error
};
// Named by its case: the raw bytes gtest would print include padding.
void PrintTo(const ArgumentsCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadCommandLineTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadCommandLineTest, AcceptsTheOptionsAndRefusesEverythingElse) {
    const ArgumentsCase& c = GetParam();
    // The program's own name comes first, as in argv, so the case's arguments start at index 1.
    QStringList arguments{QStringLiteral("zemlofont")};
    for (const char* argument : c.arguments) {
        arguments.append(QString::fromUtf8(argument));
    }
    const CommandLine line = ReadCommandLine(arguments);
    EXPECT_EQ(line.status, c.status);
    EXPECT_EQ(line.run, c.run);
    const std::string& shown = c.status == kUsageStatus ? line.error : line.output;
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    // Bad usage puts nothing in the output and points the user to --help, whatever the mistake
    // was.
    if (c.status == kUsageStatus) {
        EXPECT_TRUE(line.output.empty());
        EXPECT_NE(line.error.find("--help"), std::string::npos);
    }
}

// Several refusals come in pairs that differ in the rule they hit. Width 12 is not a whole number
// of bytes, while 40 is (5 bytes) but is too wide. "12G" has a digit that is not hex, while
// 0x100000000 is valid hex but needs 33 bits. --read-only may stand without a file, but a format
// option may not. The last argument names each test after its case, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadCommandLineTest,
    testing::Values(
        ArgumentsCase{"None", {}, 0, true, ""},
        ArgumentsCase{"FileOnly", {"font.bin"}, 0, true, ""},
        ArgumentsCase{"Everything",
                      {"--at", "0x1000", "--width", "16", "--height", "30", "--read-only", "f"},
                      0,
                      true,
                      ""},
        ArgumentsCase{"ReadOnlyWithoutFile", {"--read-only"}, 0, true, ""},
        ArgumentsCase{"Help", {"--help"}, 0, false, "--read-only"},
        ArgumentsCase{"Version", {"--version"}, 0, false, "zemlofont 1."},
        ArgumentsCase{"UnknownOption", {"--colour", "f"}, 2, false, "colour"},
        ArgumentsCase{"MissingValue", {"f", "--at"}, 2, false, "at"},
        ArgumentsCase{"TwoFiles", {"a", "b"}, 2, false, "one FILE"},
        ArgumentsCase{"AddressNotHex", {"--at", "12G", "f"}, 2, false, "'12G'"},
        ArgumentsCase{"AddressTooLong", {"--at", "0x100000000", "f"}, 2, false, "--at"},
        ArgumentsCase{"WidthNotAByteMultiple", {"--width", "12", "f"}, 2, false, "'12'"},
        ArgumentsCase{"WidthTooLarge", {"--width", "40", "f"}, 2, false, "--width"},
        ArgumentsCase{"HeightTooSmall", {"--height", "5", "f"}, 2, false, "'5'"},
        ArgumentsCase{"HeightNotANumber", {"--height", "2 6", "f"}, 2, false, "--height"},
        ArgumentsCase{
            "SubtitleWithHeight", {"--subtitle", "--height", "20", "f"}, 2, false, "--subtitle"},
        ArgumentsCase{"FormatWithoutFile", {"--width", "16"}, 2, false, "need a FILE"}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

TEST(ReadCommandLine, TakesTheValuesAsGiven) {
    // The address may be written with $ as well as 0x, and the space in the path stays part of one
    // argument.
    const CommandLine line = ReadCommandLine(
        {"zemlofont", "--at", "$60F00", "--height", "19", "--read-only", "/tmp/a b.bin"});
    ASSERT_TRUE(line.run);
    EXPECT_EQ(line.options.file, std::optional<std::string>("/tmp/a b.bin"));
    EXPECT_EQ(line.options.address, std::optional<int32_t>(0x60F00));
    EXPECT_EQ(line.options.height, std::optional<int32_t>(19));
    // An option that was not given stays empty rather than taking a default, so FormatOf can tell
    // it from a given one.
    EXPECT_FALSE(line.options.widthPixels);
    EXPECT_TRUE(line.options.readOnly);
    EXPECT_FALSE(line.options.subtitle);
    // What it leaves open comes from the window's current format.
    const std::optional<controls::FormatChoice> format = FormatOf(line.options, 24, 20);
    ASSERT_TRUE(format);
    // The width was not given, so the 24 passed in fills it; the height was, so 19 wins over the
    // 20 passed in.
    EXPECT_EQ(format->widthPixels, 24);
    EXPECT_EQ(format->height, 19);
    // Without a format option there is no format at all, rather than a copy of the current 8 by
    // 20.
    EXPECT_FALSE(FormatOf(LaunchOptions{}, 8, 20));
}

TEST(ReadCommandLine, NamesARelativeFileInFull) {
    const std::string folder = std::filesystem::current_path().string();
    EXPECT_EQ(ReadCommandLine({"zemlofont", "fw.bin"}).options.file,
              std::optional<std::string>(folder + "/fw.bin"));
    // The name is joined to the folder as text, and its . and .. steps stay. Dropping .. by text
    // alone can name another file where a folder is a symbolic link.
    EXPECT_EQ(ReadCommandLine({"zemlofont", "../x/./fw.bin"}).options.file,
              std::optional<std::string>(folder + "/../x/./fw.bin"));
}

class CommandLineFormTest : public FormTest {
protected:
    void Start(const std::string& name, std::optional<controls::FormatChoice> format,
               std::optional<int32_t> address) {
        // Emptied first, so entries found later come from the opening and not from the fixture's
        // set-up.
        log.clear();
        form->OpenFromCommandLine(name, format, address);
    }
};

TEST_F(CommandLineFormTest, OpensSelectsACustomFormatAndGoesToTheAddress) {
    const std::string name = MakeImage();
    Start(name, controls::FormatChoice{false, 16, 30}, 0x1000);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_EQ(form->windowTitle().toStdString(), name);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
    // 30 is not one of the fixed heights, so the custom item is chosen and the number goes into
    // Edit2, which is enabled for it.
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), kCustom);
    EXPECT_EQ(Text(form->Edit2), "30");
    EXPECT_TRUE(form->Edit2->isEnabled());
    // The width is kept in bytes: 16 pixels / 8 = 2.
    EXPECT_EQ(state.GlyphWidth, 2);
    EXPECT_EQ(state.GlyphHeight, 30);
    EXPECT_EQ(Text(form->Edit1), "00001000");
    EXPECT_EQ(state.PageAddress, 0x1000);
    EXPECT_EQ(state.SymbolAddress, 0x1000);
    EXPECT_EQ(Text(form->Label4), "Symbol at : 0x00001000");
    // A glyph pixel takes 8 screen pixels: 16 * 8 = 128 wide and 30 * 8 = 240 high.
    EXPECT_EQ(Place(*form->Image3), QRect(68, 160, 128, 240));
    // The memory view stacks six strips in a column, each one glyph high, so its height follows
    // the custom value.
    EXPECT_EQ(form->Image1->Height(), 6 * 30);
}

TEST_F(CommandLineFormTest, ChoosingAgainAppliesTheNewCustomHeightAsEnterDoes) {
    Start(MakeImage(), controls::FormatChoice{false, 8, 30}, std::nullopt);
    // Both heights are custom, so the chosen radio item stays the same; the new height has to be
    // applied even though the selection does not move.
    controls::ChooseFormat(*form, controls::FormatChoice{false, 8, 12});
    EXPECT_EQ(state.GlyphHeight, 12);
    // 24 is a fixed height, so the choice leaves the custom item and its field is disabled again.
    controls::ChooseFormat(*form, controls::FormatChoice{false, 32, 24});
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), 2);
    EXPECT_FALSE(form->Edit2->isEnabled());
    EXPECT_EQ(state.GlyphHeight, 24);
    EXPECT_EQ(state.GlyphWidth, 4);
}

TEST_F(CommandLineFormTest, SubtitleTicksTheBoxAndLeavingItGivesTheGroupsBack) {
    Start(MakeImage(), controls::FormatChoice{true, 8, 20}, std::nullopt);
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(state.LayoutMode, "SUB");
    EXPECT_FALSE(form->RadioGroup1->isEnabled());
    // The 8 and 20 passed along do not shape the subtitle glyph: 128 by 144 is 16 by 18 pixels at
    // 8 each. Its middle stays at 208 + 72 = 280, the same as 160 + 120 for height 30.
    EXPECT_EQ(Place(*form->Image3), QRect(68, 208, 128, 144));
    controls::ChooseFormat(*form, controls::FormatChoice{false, 16, 20});
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(state.LayoutMode, "ORD");
    EXPECT_EQ(state.GlyphHeight, 20);
    EXPECT_EQ(state.GlyphWidth, 2);
    EXPECT_TRUE(form->RadioGroup1->isEnabled());
}

TEST_F(CommandLineFormTest, AFileThatCannotBeOpenedShowsTheOpenErrorAndGoesNoFurther) {
    const std::string missing = dir.Path() + "/missing.bin";
    Start(missing, controls::FormatChoice{false, 16, 30}, 0x1000);
    // Comparing the whole list also proves that the failure is reported once.
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Cannot open file " + missing + "."});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZEMLO Font Editor"));
    EXPECT_FALSE(form->Edit1->isEnabled());
    // Format and address are left alone after a failed open: the first width is still chosen, the
    // page is not 0x1000, and nothing is drawn.
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Text(form->Edit1), "00060F00");
    EXPECT_FALSE(form->Image3->HasRaster());
}

TEST_F(CommandLineFormTest, ReadOnlyNamesItInTheTitle) {
    const std::string name = MakeImage();
    // Set before the file is opened, so that both the title and the opened file object take it up.
    form->SetReadOnly(true);
    Start(name, std::nullopt, 0x60F00);
    EXPECT_EQ(form->windowTitle().toStdString(), name + " (read only)");
    EXPECT_TRUE(state.FontFile->IsReadOnly());
}

} // namespace
} // namespace zemlo::test
