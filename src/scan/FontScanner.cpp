#include "scan/FontScanner.h"

#include "model/ImageFile.h"
#include "scan/ChunkScan.h"
#include "scan/EdgePhase.h"
#include "scan/TableMerge.h"

// Std
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace zemlo::scan {

namespace {

// Each worker reads a chunk and the bytes after it that a table crossing its end needs to be seen
// whole enough to be joined with the next chunk's part.
constexpr int64_t kChunkBytes = int64_t{256} << 10;
constexpr int64_t kOverlapBytes = int64_t{16} << 10;

// How many of a table's glyphs its letters are learnt from, and how far beyond its end a run of
// box drawing and the letters after it are looked for.
constexpr int64_t kGlyphsWithin = 64;
constexpr int64_t kGlyphsBeyond = 512;

// The glyphs beyond the run of box drawing that stopped the growth of `font` at its end
// (`step` +1) or its start (-1), where its letters go on beyond it.
int64_t GlyphsBeyondBoxDrawing(const ImageReader& image, int64_t size, const FoundFont& font,
                               int64_t step) {
    const int64_t cell = font.layout.ByteCount();
    const int64_t within = std::min(font.glyphs, kGlyphsWithin) * cell;
    const int64_t from =
        step > 0 ? font.End() - within : std::max<int64_t>(0, font.offset - kGlyphsBeyond * cell);
    const int64_t to =
        step > 0 ? std::min(size, font.End() + kGlyphsBeyond * cell) : font.offset + within;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(to - from));
    image.ReadAt(from, bytes);
    const int64_t edge = (step > 0 ? font.End() - cell : font.offset) - from;
    return GlyphsPastBoxDrawing(bytes, edge, font.layout, step);
}

unsigned WorkerCount(const ScanOptions& options, int64_t chunks) {
    const unsigned wanted =
        options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<int64_t>(chunks, 1, wanted));
}

// The share of the glyphs of `part` inked in the last row of the cell before them too: strokes
// its cells' boundary cuts.
double StrokesCut(const ImageReader& image, const FoundFont& part) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(part.End() - part.offset));
    image.ReadAt(part.offset, bytes);
    return part.glyphs > 1
               ? static_cast<double>(GlyphsCutAtTop(bytes, 0, part.glyphs, part.layout)) /
                     static_cast<double>(part.glyphs - 1)
               : 0;
}

// What the workers share: the next chunk to take, what they found, the first failure.
class ScanJob {
public:
    ScanJob(const ImageReader& image, int64_t size) : image_(image), size_(size) {}

    void Work() {
        std::vector<uint8_t> buffer;
        for (;;) {
            const int64_t index = next_.fetch_add(1);
            const int64_t base = index * kChunkBytes;
            if (base >= size_ || cancelled_.load()) {
                return;
            }
            try {
                const int64_t length = std::min(kChunkBytes + kOverlapBytes, size_ - base);
                buffer.resize(static_cast<std::size_t>(length));
                image_.ReadAt(base, buffer);
                std::vector<FoundFont> found = ScanChunk(buffer, base);
                const std::lock_guard lock(mutex_);
                found_.insert(found_.end(), found.begin(), found.end());
                done_ += std::min(kChunkBytes, size_ - base);
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
                cancelled_ = true;
            }
            changed_.notify_all();
        }
    }

    // Reports progress until every chunk is done or the caller cancels.
    void Watch(const ScanProgress& progress) {
        std::unique_lock lock(mutex_);
        while (done_ < size_ && !cancelled_) {
            changed_.wait_for(lock, std::chrono::milliseconds(100));
            if (progress) {
                const int64_t done = done_;
                lock.unlock();
                const bool go_on = progress(done, size_);
                lock.lock();
                if (!go_on) {
                    cancelled_ = true;
                }
            }
        }
    }

    [[nodiscard]] bool Cancelled() const { return cancelled_.load(); }

    std::vector<FoundFont> Result() {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return MergeTables(std::move(found_),
                           [this](const FoundFont& part) { return StrokesCut(image_, part); });
    }

private:
    const ImageReader& image_;
    const int64_t size_;
    std::atomic<int64_t> next_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    int64_t done_ = 0;
    std::vector<FoundFont> found_;
    std::exception_ptr failure_;
};

} // namespace

std::vector<FoundFont> ScanImage(const ImageReader& image, const ScanOptions& options,
                                 const ScanProgress& progress) {
    const int64_t size = std::max<int64_t>(0, image.Size());
    if (size == 0) {
        return {};
    }
    ScanJob job(image, size);
    const unsigned workers = WorkerCount(options, (size + kChunkBytes - 1) / kChunkBytes);
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        threads.emplace_back([&job] { job.Work(); });
    }
    job.Watch(progress);
    threads.clear(); // joins
    if (progress && !job.Cancelled()) {
        progress(size, size);
    }
    std::vector<FoundFont> found = job.Result();
    for (FoundFont& font : found) {
        SettleGlyphBoundary(image, font);
        const int64_t before = GlyphsBeyondBoxDrawing(image, size, font, -1);
        const int64_t after = GlyphsBeyondBoxDrawing(image, size, font, +1);
        font.offset -= before * font.layout.ByteCount();
        font.glyphs += before + after;
    }
    // A table carried on past its box drawing covers the rest of it, read on its own and often
    // at another row.
    return MergeTables(std::move(found),
                       [&image](const FoundFont& part) { return StrokesCut(image, part); });
}

} // namespace zemlo::scan
