#pragma once

// Std
#include <cstdint>
#include <string>
#include <vector>

namespace zemlo::test {

// A fresh folder under $TMPDIR, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& Path() const { return path_; }
    // Writes a file of these bytes into the folder and returns its full name.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string path_;
};

// A character device node of the test's own in `dir` (memory devices, major 1: 3 null, 5 zero,
// 7 full), so that its lock never meets another test's hold on the shared /dev node; the shared
// node when nodes cannot be made here (not root).
[[nodiscard]] std::string DeviceNode(const TempDir& dir, const char* name, unsigned minor,
                                     const char* shared);
// A private /dev/full: it reads zeros and refuses every write.
[[nodiscard]] inline std::string FullDevice(const TempDir& dir) {
    return DeviceNode(dir, "full", 7, "/dev/full");
}

[[nodiscard]] std::vector<uint8_t> ReadAll(const std::string& name);
// Bytes 0, 1, 2, ... (mod 256), so every offset is recognisable.
[[nodiscard]] std::vector<uint8_t> CountingBytes(std::size_t size);

} // namespace zemlo::test
