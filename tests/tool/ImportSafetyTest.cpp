// import under the editor's file rules: every refusal leaves the image and its folder exactly
// as they were, and the backup puts the old bytes back.

#include "model/FontImageFile.h"
#include "model/ImageFile.h"
#include "support/RealFonts.h"
#include "tool/ToolFixture.h"

// Std
#include <filesystem>
#include <fstream>
#include <functional>

// POSIX
#include <sys/stat.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::Backups;
using test::CommandResult;
using test::ReadAll;
using test::RunCommand;
using test::TempDir;
using test::Tool;

const std::string kTerminus = test::kConsoleFonts + "Lat2-Terminus16.psf.gz";

std::vector<std::string> ImportTerminus(const std::string& image, const std::string& at = "1230") {
    return {"import", image,     "--at",    at,   "--height", "16",
            "--from", kTerminus, "--first", "32", "--count",  "95"};
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct Refusal {
    const char* what;
    std::function<std::vector<std::string>(const TempDir&, const std::string& image)> args;
    int status;
    const char* message; // in the error output
};

// Each refusal: the exit status, a message that says why, the image unchanged, no backup.
TEST(ImportSafety, RefusalsWriteNothing) {
    const std::vector<Refusal> refusals = {
        {"a range past the end",
         [](const TempDir&, const std::string& image) {
             return ImportTerminus(image, "0x0000FC00"); // 1520 bytes from 64512 of 65536
         },
         1, "does not lie inside"},
        {"a range past 4 GiB",
         [](const TempDir&, const std::string& image) { return ImportTerminus(image, "FFFFFF00"); },
         1, "does not lie inside"},
        {"a truncated PSF",
         [](const TempDir& dir, const std::string& image) {
             auto bytes = ReadAll(kTerminus);
             bytes.resize(bytes.size() / 2);
             auto args = ImportTerminus(image);
             args[7] = dir.Write("cut.psf.gz", bytes);
             return args;
         },
         1, "gzip data"},
        {"no font at all",
         [](const TempDir& dir, const std::string& image) {
             auto args = ImportTerminus(image);
             args[7] = dir.Write("notes.txt", std::vector<uint8_t>(300, 'x'));
             return args;
         },
         1, "is not a font this tool reads"},
        {"a sheet of another size",
         [](const TempDir& dir, const std::string& image) {
             std::vector<std::string> args = {
                 "import",   image, "--at",   "1230",
                 "--height", "12",  "--from", dir.Path() + "/other.png"};
             EXPECT_EQ(
                 RunCommand({ZEMLO_CONVERT, "-size", "100x36", "xc:white", args.back()}).status, 0);
             return args;
         },
         1, "is 100 x 36 pixels"},
        {"a missing font file",
         [](const TempDir& dir, const std::string& image) {
             auto args = ImportTerminus(image);
             args[7] = dir.Path() + "/missing.psf";
             return args;
         },
         1, "Cannot open font file"},
        {"codes the font lacks",
         [](const TempDir&, const std::string& image) {
             auto args = ImportTerminus(image);
             args[9] = "0x3000"; // CJK: not in a Latin console font
             return args;
         },
         1, "has no glyph for 95 of the 95 codes"},
        {"a height outside 6-42",
         [](const TempDir&, const std::string& image) {
             auto args = ImportTerminus(image);
             args[5] = "43";
             return args;
         },
         2, "6 to 42"},
        {"a width that is no whole byte",
         [](const TempDir&, const std::string& image) {
             return std::vector<std::string>{"import", image,      "--at", "1230",   "--width",
                                             "12",     "--height", "16",   "--from", kTerminus};
         },
         2, "8, 16, 24 or 32"},
        {"an address that is no address",
         [](const TempDir&, const std::string& image) {
             auto args = ImportTerminus(image);
             args[3] = "12G0";
             return args;
         },
         2, "not a hexadecimal address"},
        {"a code past Unicode",
         [](const TempDir&, const std::string& image) {
             auto args = ImportTerminus(image);
             args[9] = "U+110000";
             return args;
         },
         2, "not a character code"},
    };
    for (const Refusal& refusal : refusals) {
        const TempDir dir;
        const std::vector<uint8_t> filler = test::BashFiller();
        const std::string image = dir.Write("fw.bin", filler);
        const CommandResult result = Tool(refusal.args(dir, image));
        EXPECT_EQ(result.status, refusal.status) << refusal.what << "\n" << result.err;
        EXPECT_TRUE(Contains(result.err, refusal.message))
            << refusal.what << ": " << result.err << "\nexpected: " << refusal.message;
        EXPECT_EQ(ReadAll(image), filler) << refusal.what;
        EXPECT_TRUE(Backups(dir).empty()) << refusal.what;
    }
}

// Open in the editor (to edit or only to view) or held by another import: refused as in use,
// nothing written.
TEST(ImportSafety, ImageInUseIsRefused) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    const auto expectRefused = [&](const char* holder) {
        const CommandResult result = Tool(ImportTerminus(image));
        EXPECT_EQ(result.status, 1) << holder;
        EXPECT_TRUE(Contains(result.err, "is in use")) << holder << ": " << result.err;
        EXPECT_EQ(ReadAll(image), filler) << holder;
        EXPECT_TRUE(Backups(dir).empty()) << holder;
    };
    {
        const FontImageFile editing(image);
        expectRefused("the editor editing it");
    }
    {
        const FontImageFile viewing(image, OpenMode::ReadOnly); // a shared lock
        expectRefused("the editor viewing it");
    }
    {
        const RangeWriter importing(image);
        expectRefused("another import");
    }
    // Once the editor lets go, the same import goes through.
    EXPECT_EQ(Tool(ImportTerminus(image)).status, 0);
}

TEST(ImportSafety, MissingImageIsNeverCreated) {
    const TempDir dir;
    const std::string image = dir.Path() + "/fw.bin";
    const CommandResult result = Tool(ImportTerminus(image));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "Cannot open file " + image)) << result.err;
    EXPECT_NE(::access(image.c_str(), F_OK), 0);
    EXPECT_TRUE(Backups(dir).empty());
}

// A folder the user cannot write to: no backup can go beside the image, so the import is
// refused unless --no-backup says to go on without one. Root writes anywhere, so as root the
// tool runs as nobody.
TEST(ImportSafety, ReadOnlyFolderNeedsNoBackup) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    // nobody may not reach the build folder (under /root, say): it runs a copy of the tool.
    const bool root = ::geteuid() == 0;
    const std::string tool = root ? dir.Path() + "/zemlofont-tool" : std::string(ZEMLO_TOOL);
    if (root) {
        std::filesystem::copy_file(ZEMLO_TOOL, tool);
    }
    ASSERT_EQ(::chmod(image.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), tool);
        if (root) {
            args.insert(args.begin(), {ZEMLO_SETPRIV, "--reuid=nobody", "--regid=nogroup",
                                       "--clear-groups", "--"});
        }
        return RunCommand(args);
    };
    const CommandResult refused = run(ImportTerminus(image));
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Contains(refused.err, "Cannot write a backup beside " + image)) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "--no-backup")) << refused.err;
    EXPECT_EQ(ReadAll(image), filler);

    auto args = ImportTerminus(image);
    args.push_back("--no-backup");
    const CommandResult done = run(args);
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_NE(ReadAll(image), filler);
    EXPECT_TRUE(Backups(dir).empty());
    ::chmod(dir.Path().c_str(), 0700);
}

// The printed command, pasted into a shell, puts the old bytes back byte for byte; a second
// import of the same address keeps the first backup and writes another beside it.
TEST(ImportSafety, BackupCommandRestoresTheImage) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    const CommandResult first = Tool(ImportTerminus(image));
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<uint8_t> terminus = ReadAll(image);
    EXPECT_NE(terminus, filler);
    EXPECT_EQ(Backups(dir), std::vector<std::string>{"fw.bin.00001230.orig"});
    EXPECT_EQ(ReadAll(image + ".00001230.orig"),
              std::vector<uint8_t>(filler.begin() + 0x1230,
                                   filler.begin() + 0x1230 + std::ptrdiff_t{95} * 16));

    const std::string prefix = "To put the old bytes back: zemlofont-tool ";
    const std::size_t start = first.out.find(prefix);
    ASSERT_NE(start, std::string::npos) << first.out;
    const std::string restore = first.out.substr(
        start + prefix.size(), first.out.find('\n', start) - start - prefix.size());
    const CommandResult restored = test::RunShell(std::string(ZEMLO_TOOL) + " " + restore);
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(ReadAll(image), filler);
    // The restore saved what it overwrote too: the Terminus glyphs, under the next free name.
    EXPECT_EQ(ReadAll(image + ".00001230.1.orig"),
              std::vector<uint8_t>(terminus.begin() + 0x1230, terminus.begin() + 0x1230 + 1520));
    EXPECT_EQ(ReadAll(image + ".00001230.orig").size(), 1520U);
}

// The printed command, pasted into a shell, works for names with blanks and quotes.
TEST(ImportSafety, RestoreCommandQuotesAwkwardNames) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("my fw's \"image\" $HOME.bin", filler);
    const CommandResult imported = Tool(ImportTerminus(image));
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string prefix = "To put the old bytes back: zemlofont-tool ";
    const std::size_t start = imported.out.find(prefix);
    ASSERT_NE(start, std::string::npos) << imported.out;
    const std::string restore = imported.out.substr(
        start + prefix.size(), imported.out.find('\n', start) - start - prefix.size());
    const CommandResult restored = test::RunShell(std::string(ZEMLO_TOOL) + " " + restore);
    EXPECT_EQ(restored.status, 0) << restore << "\n" << restored.err;
    EXPECT_EQ(ReadAll(image), filler) << restore;
}

TEST(ImportSafety, DryRunListsTheChangesAndWritesNothing) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    auto args = ImportTerminus(image);
    args.push_back("--dry-run");
    const CommandResult dry = Tool(args);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_TRUE(Contains(dry.out, "Dry run: the import would change 95 glyphs")) << dry.out;
    EXPECT_TRUE(Contains(dry.out, "glyph 33 (code U+0041) at 0x00001440: ")) << dry.out;
    EXPECT_TRUE(Contains(dry.out, "Nothing was written.")) << dry.out;
    EXPECT_EQ(ReadAll(image), filler);
    EXPECT_TRUE(Backups(dir).empty());
}

// A write the system refuses part way (here the file size limit, prlimit --fsize, stops writes
// from 4096 on): "Cannot write file ...", exactly how many bytes landed, a failure status, and the
// backup's command still puts the old bytes back.
TEST(ImportSafety, RefusedWriteSaysWhatLanded) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    // 95 glyphs from 0xF00 run from 3840 to 5360, across the limit.
    const CommandResult result =
        test::RunShell("trap '' XFSZ; exec /usr/bin/prlimit --fsize=4096 " +
                       std::string(ZEMLO_TOOL) + " import '" + image +
                       "' --at F00 --height 16 --from " + kTerminus + " --first 32 --count 95");
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    const std::vector<uint8_t> after = ReadAll(image);
    ASSERT_EQ(after.size(), filler.size());
    std::size_t landed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != filler[i]) {
            EXPECT_LT(i, 4096U);
            ++landed;
        }
    }
    EXPECT_GT(landed, 0U);
    EXPECT_TRUE(Contains(result.err, "Cannot write file " + image + ": File too large; " +
                                         std::to_string(landed) + " of the "))
        << result.err;
    const std::string prefix = "To put the old bytes back: zemlofont-tool ";
    const std::size_t start = result.err.find(prefix);
    ASSERT_NE(start, std::string::npos) << result.err;
    const std::string restore = result.err.substr(
        start + prefix.size(), result.err.find('\n', start) - start - prefix.size());
    EXPECT_EQ(test::RunShell(std::string(ZEMLO_TOOL) + " " + restore).status, 0);
    EXPECT_EQ(ReadAll(image), filler);
}

// A backup that lands in memory (an image in /dev/shm, or a block device in /dev) says so.
TEST(ImportSafety, BackupInMemoryIsPointedOut) {
    std::string folder = "/dev/shm/zemlofont-test-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        GTEST_SKIP() << "no /dev/shm here";
    }
    const std::string image = folder + "/fw.bin";
    {
        std::ofstream out(image, std::ios::binary);
        const std::vector<uint8_t> filler = test::BashFiller();
        out.write(reinterpret_cast<const char*>(filler.data()),
                  static_cast<std::streamsize>(filler.size()));
    }
    const CommandResult result = Tool(ImportTerminus(image));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Contains(result.out, "lives in memory")) << result.out;
}

// Usage errors exit 2 with a message; --help on each command exits 0 and names its options.
TEST(ToolUsage, HelpAndBadUsage) {
    for (const char* command : {"export", "import"}) {
        const CommandResult help = Tool({command, "--help"});
        EXPECT_EQ(help.status, 0);
        for (const char* option :
             {"--at", "--width", "--height", "--subtitle", "--first", "--count"}) {
            EXPECT_TRUE(Contains(help.out, option)) << command << " lacks " << option;
        }
    }
    EXPECT_TRUE(Contains(Tool({"import", "--help"}).out, "--dry-run"));
    EXPECT_TRUE(Contains(Tool({"import", "--help"}).out, "--no-backup"));
    const TempDir dir;
    const std::string image = dir.Write("fw.bin", test::BashFiller());
    const std::vector<std::pair<std::vector<std::string>, const char*>> usages = {
        {{"export", image, "--at", "0", "--height", "16", "-o", dir.Path() + "/a.psf"},
         "--count is required"},
        {{"export", image, "--at", "0", "--height", "16", "--count", "4", "-o",
          dir.Path() + "/a.gif"},
         "'gif' is not a format"},
        {{"export", image, "--at", "0", "--count", "4", "-o", dir.Path() + "/a.psf"}, "--height"},
        {{"export", image, "--at", "0", "--height", "16", "--count", "0", "-o",
          dir.Path() + "/a.psf"},
         "--count"},
        {{"import", image, "--at", "0", "--raw", "--count", "3", "--from", image},
         "give the layout"},
    };
    for (const auto& [args, message] : usages) {
        const CommandResult result = Tool(args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_TRUE(Contains(result.err, message)) << result.err << "\nexpected: " << message;
    }
    EXPECT_EQ(Backups(dir).size(), 0U);
    EXPECT_NE(::access((dir.Path() + "/a.psf").c_str(), F_OK), 0);
}

// Export never writes over its own image, by any name.
TEST(ToolUsage, ExportRefusesToOverwriteTheImage) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.png", filler);
    const CommandResult result = Tool({"export", dir.Path() + "/./fw.png", "--at", "0", "--height",
                                       "16", "--count", "4", "-o", image});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "is the image itself")) << result.err;
    EXPECT_EQ(ReadAll(image), filler);
}

} // namespace
} // namespace zemlo
