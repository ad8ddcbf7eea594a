/*
 * Writes three image files into a fresh temporary folder when constructed and removes that folder
 * on destruction. Contents come from fixed seeds, so runs read equal bytes. Each file is fsynced
 * before closing, and a failed step throws.
 */
#include "BenchImages.h"

// Std
#include <filesystem>
#include <stdexcept>
#include <vector>

// POSIX
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace zemlo::bench {

namespace {

std::vector<uint8_t> RandomBytes(std::size_t size, uint64_t seed) {
    std::vector<uint8_t> bytes(size);
    // The seed must not be 0: xorshift maps 0 to 0, so every byte would be 0.
    uint64_t x = seed;
    for (uint8_t& b : bytes) {
        // xorshift64: reproducible from run to run.
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

// Writes `bytes` at `offset` of a new file; bytes before it stay a hole.
void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes, int64_t offset) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + name);
    }
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // Checked only after the close, so the throw leaves no descriptor open; a short write fails
    // too.
    if (n != static_cast<ssize_t>(bytes.size()) || !synced) {
        throw std::runtime_error("cannot write " + name);
    }
}

} // namespace

BenchImages::BenchImages(const std::string& folder) {
    std::string pattern = folder + "/zemlofont-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed under " + folder);
    }
    folder_ = pattern;
    dense_ = folder_ + "/dense.bin";
    small_ = folder_ + "/small.bin";
    sparse_ = folder_ + "/sparse.bin";
    WriteFile(dense_, RandomBytes(kDenseSize, 0x5EED), 0);
    const std::vector<uint8_t> tail = RandomBytes(kSmallSize, 0x7A11);
    WriteFile(small_, tail, 0);
    // The write starts at 1610612736 - 4096 = 1610608640, so the file ends exactly at kSparseSize.
    WriteFile(sparse_, tail, kSparseSize - kSmallSize);
}

BenchImages::~BenchImages() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace zemlo::bench
