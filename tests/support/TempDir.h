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

[[nodiscard]] std::vector<uint8_t> ReadAll(const std::string& name);
// Bytes 0, 1, 2, ... (mod 256), so every offset is recognisable.
[[nodiscard]] std::vector<uint8_t> CountingBytes(std::size_t size);

} // namespace zemlo::test
