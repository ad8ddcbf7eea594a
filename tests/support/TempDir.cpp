/*
 * Gives each test a scratch folder that lives as long as its TempDir object, plus helpers that
 * create, fill and read back files by full path.
 */
#include "support/TempDir.h"

// Std
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// POSIX
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zemlo::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/zemlofont-test-XXXXXX";
    // mkdtemp replaces the X's inside pattern itself, so path_ may be taken from it only after
    // this succeeds.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string full = path_ + "/" + name;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string DeviceNode(const TempDir& dir, const char* name, unsigned minor, const char* shared) {
    const std::string path = dir.Path() + "/" + name;
    // Any mknod failure, a name already taken included, falls back to the shared node.
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0 ? path : shared;
}

std::vector<uint8_t> ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> CountingBytes(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The cast wraps at 256: index 258 holds 2.
        bytes[i] = static_cast<uint8_t>(i);
    }
    return bytes;
}

} // namespace zemlo::test
