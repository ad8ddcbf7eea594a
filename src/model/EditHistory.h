#pragma once

// Std
#include <cstdint>
#include <vector>

namespace zemlo {

// One byte an edit changed: the bits in `mask` went from their values in `before` to those in
// `after`. Only those bits are put back or again, so an undo never undoes what another edit or
// another program did to the byte's other bits.
struct ByteChange {
    int32_t offset = 0;
    uint8_t mask = 0;
    uint8_t before = 0;
    uint8_t after = 0;
    friend bool operator==(const ByteChange&, const ByteChange&) = default;
};

// One user's edit as one undo step: a bit flip (one byte) or a paste (many), with the glyph that
// was current when it was made.
struct Edit {
    std::vector<ByteChange> bytes;
    int32_t glyphAddress = 0;
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Every edit since the file was opened, without limit, as plain data. Undo walks back, redo
// forward; a new edit drops what could have been redone.
class EditHistory {
public:
    void Record(Edit edit);
    // The step an undo or a redo would apply, or none. The step stays where it is until Undone
    // or Redone says it landed.
    [[nodiscard]] const Edit* NextUndo() const;
    [[nodiscard]] const Edit* NextRedo() const;
    void Undone();
    void Redone();
    void Clear();
    [[nodiscard]] std::size_t UndoCount() const { return done_; }
    [[nodiscard]] std::size_t RedoCount() const { return edits_.size() - done_; }

private:
    std::vector<Edit> edits_;
    std::size_t done_ = 0; // edits_[0, done_) are in the file; the rest were undone
};

} // namespace zemlo
