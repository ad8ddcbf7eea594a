/*
 * Attaches a file to a loop device and detaches it through the losetup program. Attach returns an
 * object that holds the device's name, and its destructor uses that name to detach, so the device
 * lasts as long as the object.
 */
#include "support/LoopDevice.h"

// Std
#include <array>
#include <cstdio>
#include <optional>

// POSIX
#include <sys/wait.h>
#include <unistd.h>

namespace zemlo::test {

namespace {

// Runs losetup with the arguments and gives its first output line; none when it failed.
std::optional<std::string> Losetup(const std::string& arguments) {
    std::FILE* out = ::popen(("losetup " + arguments + " 2>/dev/null").c_str(), "r");
    if (out == nullptr) {
        return std::nullopt;
    }
    std::array<char, 256> line{};
    std::string text;
    if (std::fgets(line.data(), line.size(), out) != nullptr) {
        text = line.data();
    }
    // The exit status is known only after pclose, so a line already read is dropped when losetup
    // failed.
    const int status = ::pclose(out);
    if (status != 0) {
        return std::nullopt;
    }
    // The name goes into the detach command later, where a line break would end the command early.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

std::unique_ptr<LoopDevice> LoopDevice::Attach(const std::string& backingFile,
                                               std::string& whyNot) {
    if (::geteuid() != 0) {
        whyNot = "attaching a loop device needs root";
        return nullptr;
    }
    // With --show, losetup prints the name of the free device that --find picked.
    const std::optional<std::string> name = Losetup("--find --show '" + backingFile + "'");
    if (!name || name->empty()) {
        whyNot = "losetup could not attach a loop device here (no loop support?)";
        return nullptr;
    }
    return std::make_unique<LoopDevice>(*name);
}

// A failure to detach is ignored, as a destructor has no way to report it.
LoopDevice::~LoopDevice() {
    (void)Losetup("--detach " + name_);
}

} // namespace zemlo::test
