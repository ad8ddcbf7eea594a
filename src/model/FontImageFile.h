#pragma once

#include "model/FileCalls.h"
#include "model/Wrap.h"

// Std
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zemlo {

// What a bit edit achieved.
enum class StoreResult {
    Stored,      // the byte is on disk
    OutsideFile, // offset below 0 or at/past the end: nothing written, by design
    Failed,      // the system refused the read or the write of a byte inside the file, or another
                 // program cut the file while the byte was written and the byte was taken back
};

// What identifies the open file's contents as they are: which file, how long, when last changed.
// Two equal stamps mean no program changed the file in between.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t links = 0; // names the file has; 0 once deleted
    int64_t size = -1;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// How the image is opened: for editing under an exclusive lock, or for viewing under a shared one.
enum class OpenMode { ReadWrite, ReadOnly };

// The open font image: a file held open for reading and writing under an exclusive advisory
// lock, or for reading only under a shared one. Offsets are signed 32-bit; a byte outside the file
// (below 0, at or past its end, or one the system refuses) reads as none. The end of a regular
// file is its st_size, the end of a block device its real size (BLKGETSIZE64); any other file has
// no known end. No copy of the image is kept: at most the run of bytes announced by the last Seek,
// which the next Seek or write discards.
class FontImageFile {
public:
    // The largest run a redraw reads in one go (the memory view: 96 strips of 42 bytes).
    static constexpr int32_t kMaxRun = 96 * 42;

    // Opens an existing file, never creating it. Throws EditorError "Cannot open file <name>"
    // on any failure: missing, a directory, locked, and for ReadWrite no write permission (also
    // for root). ReadOnly takes a shared lock: refused while an editor holds the file, and it
    // keeps editors out.
    explicit FontImageFile(const std::string& name, OpenMode mode = OpenMode::ReadWrite,
                           const FileCalls& calls = SystemFileCalls());
    explicit FontImageFile(const std::string& name, const FileCalls& calls)
        : FontImageFile(name, OpenMode::ReadWrite, calls) {}
    // `name` opened again while `open` holds it: `open`'s lock would refuse a new descriptor, so
    // the new one shares `open`'s open file and lock (the lock never lapses, and it outlives
    // `open`). Refused as the constructor refuses (no write permission any more).
    FontImageFile(const FontImageFile& open, const std::string& name);
    ~FontImageFile();
    FontImageFile(const FontImageFile&) = delete;
    FontImageFile& operator=(const FontImageFile&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] bool IsReadOnly() const { return mode_ == OpenMode::ReadOnly; }
    // The descriptor it holds: /proc/self/fd/<it> reads this very file, whatever its name is now.
    [[nodiscard]] int Descriptor() const { return fd_; }
    // Whether `name` now names this very file (same device and inode), in the same mode.
    [[nodiscard]] bool IsSameFile(const std::string& name, OpenMode mode) const;
    // Whether the offset lies inside the file as it is now (another program may resize it).
    [[nodiscard]] bool Contains(int32_t offset) const;

    // Absolute position for the next read or write; any offset is accepted. `runLength` bytes
    // will be read in a row from here, so they are fetched with one read.
    void Seek(int32_t offset, int32_t runLength = 1);
    // The byte at the position, or none; the position moves on by one either way (wrapping).
    [[nodiscard]] std::optional<uint8_t> ReadByte() {
        // Inline for the run just fetched: a redraw reads thousands of bytes in a row from it.
        const int64_t index = int64_t{position_} - runStart_;
        if (index >= 0 && index < runCount_) {
            position_ = WrapAdd(position_, 1);
            return run_[static_cast<std::size_t>(index)];
        }
        return ReadByteOutsideRun();
    }
    // Replaces the byte at the position and flushes it to disk; moves on by one. Returns false
    // when the byte lies outside the file or the system refused the write or the flush.
    bool WriteByte(uint8_t value) { return PutByte(value) == StoreResult::Stored; }
    // WriteByte, saying why a byte did not land. Linux has no write that fails at the end of a
    // file, so the size is checked right before the write (nothing is written at or past it) and
    // right after: when the file now ends just past the byte although it was longer before,
    // another program cut it in between and the write grew it again; the byte is taken back
    // (the file cut at the offset) and the edit has not landed.
    StoreResult PutByte(uint8_t value);

    // The file as it is now (another program may have changed it).
    [[nodiscard]] FileStamp Stamp() const;
    // Whether another program changed the file since the last AcknowledgeChanges; the editor's
    // own writes do not count, also when they came after the other program's change.
    [[nodiscard]] bool ChangedByOthers() const;
    void AcknowledgeChanges();

private:
    void FetchRun(int32_t runLength);
    [[nodiscard]] int64_t Size() const;
    StoreResult WriteAt(int64_t offset, uint8_t value);
    // Notes a change the editor made itself; `before` is the stamp just before it.
    void RememberOwnChange(const FileStamp& before);
    [[nodiscard]] std::optional<uint8_t> ReadByteOutsideRun();

    std::string name_;
    OpenMode mode_;
    const FileCalls& calls_;
    int fd_ = -1;
    int32_t position_ = 0;
    // The fetched run: bytes [runStart_, runStart_ + runCount_) of the file, as signed offsets.
    std::array<uint8_t, kMaxRun> run_{};
    int64_t runStart_ = 0;
    int64_t runCount_ = 0;
    int64_t runEnd_ = 0; // end of the range the fetch asked for; beyond runCount_ there is none
    // The file as the editor last knew it: after its own last change or the last acknowledgement.
    FileStamp known_;
    bool changedByOthers_ = false; // seen just before an own change, which hides it from Stamp()
};

// The bit edit: reads the byte at `offset`, sets or clears the bit with mask 0x80 >> bit (a bit
// index outside 0..7 changes nothing) and writes it back flushed (PutByte). Exactly one byte
// inside the file is written; outside the file nothing is.
StoreResult StoreBit(FontImageFile& file, int32_t offset, int32_t bit, bool value);

// The same edit for several bits of one byte: the bits in `mask` take their values from `bits`,
// the others keep theirs. StoreBit is this with one bit; undo, redo and paste use it directly.
StoreResult StoreBits(FontImageFile& file, int32_t offset, uint8_t mask, uint8_t bits);

} // namespace zemlo
