#pragma once

// Std
#include <cstdint>
#include <string>

namespace zemlo::bench {

// The images the redraws read, in a fresh folder removed at the end of the run. All files live
// on the same file system, so their page cache and flush cost are alike.
class BenchImages {
public:
    // Size of the dense image: the default page 0x60F00 and its glyphs lie well inside it.
    static constexpr int64_t kDenseSize = int64_t{1} << 20;
    static constexpr int64_t kSmallSize = 4096;
    // 1.5 GiB: still addressable with a signed 32-bit offset.
    static constexpr int64_t kSparseSize = int64_t{3} << 29;

    // `folder` is the parent of the fresh folder (the build folder or /tmp).
    explicit BenchImages(const std::string& folder);
    ~BenchImages();
    BenchImages(const BenchImages&) = delete;
    BenchImages& operator=(const BenchImages&) = delete;

    // Pseudo-random bytes, about half the bits set, so every redraw paints a real mix.
    [[nodiscard]] const std::string& Dense() const { return dense_; }
    // kSmallSize bytes.
    [[nodiscard]] const std::string& Small() const { return small_; }
    // A hole of almost kSparseSize bytes, then the small image's bytes as its last kSmallSize:
    // a redraw at the same distance from the end reads the same bytes from both.
    [[nodiscard]] const std::string& Sparse() const { return sparse_; }

private:
    std::string folder_;
    std::string dense_;
    std::string small_;
    std::string sparse_;
};

} // namespace zemlo::bench
