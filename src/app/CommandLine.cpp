/*
 * Turns the argument list into a CommandLine: options to run with, or a text and a status to end
 * with. QCommandLineParser splits the arguments; the checks then go from help and version to the
 * single values and last to their combinations, and the first failure returns through Usage. `run`
 * becomes true only after all of them, so a caller must test it before using the options. FormatOf
 * later completes a partly given format from the window's current one.
 */
#include "app/CommandLine.h"

#include "model/Address.h"

// Std
#include <array>
#include <filesystem>

// Qt
#include <QCommandLineParser>

namespace zemlo {

namespace {

// Only the first and last width are used, as the bounds of the range; the values between them are
// settled by the multiple-of-8 test in ReadCommandLine. A width that breaks the step of 8 needs
// that test changed too.
constexpr std::array<int32_t, 4> kWidths{8, 16, 24, 32};
constexpr int32_t kSmallestHeight = 6;
constexpr int32_t kLargestHeight = 42;

// Starts from a fresh CommandLine, so options gathered before the error are dropped and `run`
// stays false.
CommandLine Usage(const std::string& message) {
    CommandLine line;
    line.status = kUsageStatus;
    line.error = "zemlofont: " + message + "\nTry 'zemlofont --help' for more information.\n";
    return line;
}

// Both bounds are included. Base 10 is fixed, so "0x10" is refused rather than read as 16; empty
// text and numbers too large for an int fail through `ok`.
std::optional<int32_t> DecimalIn(const QString& text, int32_t low, int32_t high) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

CommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the bitmap fonts inside a ZEMLO firmware image, in place."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption at(
        QStringLiteral("at"),
        QStringLiteral("Page and glyph at ADDR (hexadecimal, 0x or $ prefix allowed)."),
        QStringLiteral("ADDR"));
    const QCommandLineOption width(QStringLiteral("width"),
                                   QStringLiteral("Glyph width: 8, 16, 24 or 32 pixels."),
                                   QStringLiteral("PX"));
    const QCommandLineOption height(
        QStringLiteral("height"),
        QStringLiteral("Glyph height, 6 to 42 rows (other than 19, 20, 24, 34: Custom)."),
        QStringLiteral("ROWS"));
    const QCommandLineOption subtitle(QStringLiteral("subtitle"),
                                      QStringLiteral("The 16 x 18 subtitle layout."));
    const QCommandLineOption readOnly(
        QStringLiteral("read-only"),
        QStringLiteral("View only: open for reading under a shared lock, never write."));
    parser.addOptions({help, version, at, width, height, subtitle, readOnly});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The font image to open, as \"Open\" does."),
                                 QStringLiteral("[FILE]"));
    // parse() only reports failure, whereas process() would print the message and end the program
    // itself, past the status and texts returned here.
    if (!parser.parse(arguments)) {
        return Usage(parser.errorText().toStdString());
    }
    CommandLine line;
    // Tested before the values, so "--help --width 7" still shows the help with status 0; an
    // unknown option has already failed in parse().
    if (parser.isSet(help)) {
        line.output = parser.helpText().toStdString();
        return line;
    }
    if (parser.isSet(version)) {
        line.output = std::string("zemlofont ") + ZEMLO_VERSION + "\n";
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return Usage("one FILE at most");
    }
    LaunchOptions& options = line.options;
    if (!files.isEmpty()) {
        // The title and the watcher's warnings name the file in full, as after the dialog.
        // Only the working folder is put in front: "..", symbolic links and a missing name stay
        // exactly as typed.
        std::error_code failed;
        const std::filesystem::path given = files.constFirst().toStdString();
        const std::filesystem::path full = std::filesystem::absolute(given, failed);
        // From /work, "../a.bin" becomes "/work/../a.bin". If the working folder cannot be
        // determined, the path is kept as typed.
        options.file = (failed ? given : full).string();
    }
    if (parser.isSet(at)) {
        options.address = TryParseAddress(parser.value(at).toStdString());
        // Tests whether an address was parsed, not its value, so address 0 counts as given.
        if (!options.address) {
            return Usage("--at needs a hexadecimal address of at most 8 digits, not '" +
                         parser.value(at).toStdString() + "'");
        }
    }
    if (parser.isSet(width)) {
        options.widthPixels = DecimalIn(parser.value(width), kWidths.front(), kWidths.back());
        // 12 is within 8 to 32 but leaves 4 when divided by 8, so it is refused here; 40 is
        // already refused by the range. The empty case must be tested first, before the value is
        // read.
        if (!options.widthPixels || *options.widthPixels % 8 != 0) {
            return Usage("--width must be 8, 16, 24 or 32, not '" +
                         parser.value(width).toStdString() + "'");
        }
    }
    if (parser.isSet(height)) {
        options.height = DecimalIn(parser.value(height), kSmallestHeight, kLargestHeight);
        if (!options.height) {
            return Usage("--height must be a whole number from 6 to 42, not '" +
                         parser.value(height).toStdString() + "'");
        }
    }
    options.subtitle = parser.isSet(subtitle);
    options.readOnly = parser.isSet(readOnly);
    // Presence alone matters: even "--subtitle --width 16" is refused, although 16 is the subtitle
    // width.
    if (options.subtitle && (options.widthPixels || options.height)) {
        return Usage("--subtitle has its own size: it goes with neither --width nor --height");
    }
    // --read-only is not in this list because it also makes sense without a file: it applies to
    // the window itself.
    if (!options.file &&
        (options.address || options.widthPixels || options.height || options.subtitle)) {
        return Usage("--at, --width, --height and --subtitle need a FILE");
    }
    line.run = true;
    return line;
}

// With only --width 24 given and a window at 16 by 20, the result is 24 by 20 without subtitle.
// `widthPixels` is in pixels, so a caller holding the width in bytes multiplies by 8 first. With
// --subtitle the two sizes are simply the window's own, since ReadCommandLine lets no other size
// through beside it.
std::optional<controls::FormatChoice> FormatOf(const LaunchOptions& options, int32_t widthPixels,
                                               int32_t height) {
    if (!options.subtitle && !options.widthPixels && !options.height) {
        return std::nullopt;
    }
    return controls::FormatChoice{options.subtitle, options.widthPixels.value_or(widthPixels),
                                  options.height.value_or(height)};
}

} // namespace zemlo
