/*
 * Turns clicks on the zoomed glyph, pastes, undo and redo into masked writes to the open font
 * file. Clicks and pastes read the old bytes first and record in state.History what the file
 * accepted and what changed; Step later writes one side of such a record back. After a refused
 * write the views are redrawn before the error is thrown, so the window shows what the file holds
 * and not what was attempted.
 */
#include "controls/EditCommand.h"

#include "model/EditorError.h"
#include "model/Geometry.h"
#include "model/Wrap.h"
#include "platform/Dialogs.h"
#include "views/Colors.h"
#include "views/ZoomedEditor.h"

// Std
#include <algorithm>
#include <optional>
#include <vector>

namespace zemlo::controls {

namespace {

enum class Direction { Back, Forward };

bool IsWritable(const EditorState& state) {
    return state.FontFile && !state.FontFile->IsReadOnly();
}

// Needs an open file, whose name it reads. Callers redraw first, as nothing after this call runs.
[[noreturn]] void CannotWrite(const EditorState& state) {
    throw EditorError("Cannot write file " + state.FontFile->Name());
}

std::optional<uint8_t> ReadOne(FontImageFile& file, int32_t offset) {
    file.Seek(offset);
    return file.ReadByte();
}

void RedrawAfterEdit(FormHost& form) {
    form.RedrawPreview();
    form.RedrawEditor();
    form.RedrawMemoryView();
}

// Whether every byte of the edit lies in the glyph the editor shows.
bool GlyphShows(const EditorState& state, const Edit& edit) {
    const auto count = static_cast<uint32_t>(LayoutOf(state).ByteCount());
    for (const ByteChange& change : edit.bytes) {
        // Unsigned subtraction covers both ends with one comparison. For a glyph of 20 bytes at
        // 100, offset 119 gives 19 and is inside, 120 gives 20 and is outside, and 99 wraps to
        // 4294967295 and is outside too.
        const uint32_t distance =
            static_cast<uint32_t>(change.offset) - static_cast<uint32_t>(state.SymbolAddress);
        if (distance >= count) {
            return false;
        }
    }
    return true;
}

// Writes one side of the edit; bytes now outside the file are skipped (there is nothing there
// to put back). False at the first refused write; masked writes can simply be tried again.
bool WriteSide(FontImageFile& file, const Edit& edit, Direction direction) {
    for (const ByteChange& change : edit.bytes) {
        // The recorded byte may hold more bits than the edit touched; the mask limits the write to
        // the changed ones, so neighbouring bits altered since then survive an undo.
        const uint8_t bits = direction == Direction::Back ? change.before : change.after;
        if (StoreBits(file, change.offset, change.mask, bits) == StoreResult::Failed) {
            return false;
        }
    }
    return true;
}

void Step(FormHost& form, Direction direction) {
    EditorState& state = form.State();
    if (!IsWritable(state)) {
        return;
    }
    const Edit* edit =
        direction == Direction::Back ? state.History.NextUndo() : state.History.NextRedo();
    if (edit == nullptr) {
        return;
    }
    // The view moves only when the edit would be partly out of sight. An edit inside the shown
    // glyph leaves the address alone, even if it was made from an overlapping one.
    if (!GlyphShows(state, *edit)) {
        state.SymbolAddress = edit->glyphAddress;
    }
    const bool landed = WriteSide(*state.FontFile, *edit, direction);
    // The history moves on only once the whole side is written. After a refusal the same step
    // stays next and can be repeated.
    if (landed) {
        direction == Direction::Back ? state.History.Undone() : state.History.Redone();
    }
    RedrawAfterEdit(form);
    if (!landed) {
        CannotWrite(state);
    }
}

} // namespace

void EditorClick(FormHost& form, int32_t x, int32_t y) {
    EditorState& state = form.State();
    // Keys may have changed the glyph or the layout since the last pointer move.
    Image3MouseMove(state, form.PointerStatus(), x, y);
    // The pointer status above is still updated for a read-only file; only the edit is left out.
    if (state.FontFile && state.FontFile->IsReadOnly()) {
        return;
    }
    ImageControl& image3 = form.EditorImage();
    const Color under = image3.raster().Pixel(x, y);
    // Any other colour is not a cell, so no bit changes.
    if (under != kBlack && under != kWhite) {
        form.RedrawPreview();
        return;
    }
    // The click inverts what the screen shows, not what the file holds: a white cell sets the bit,
    // a black one clears it.
    const bool set = under == kWhite;
    RepaintCell(image3, x, y, set);
    const int32_t offset = state.PointerAddress;
    const int32_t bit = state.PointerBit;
    std::optional<uint8_t> before;
    // Also the answer when no file is open: the cell painted above is then taken back without an
    // error.
    StoreResult stored = StoreResult::OutsideFile;
    if (state.FontFile) {
        // The old byte has to be read before the store, or undo would have nothing to return to.
        before = ReadOne(*state.FontFile, offset);
        stored = StoreBit(*state.FontFile, offset, bit, set);
    }
    form.RedrawPreview();
    if (stored != StoreResult::Stored) {
        // Not on disk, for whatever reason: no cell may show a bit the file does not hold.
        form.RedrawEditor();
        if (stored == StoreResult::Failed) {
            CannotWrite(state);
        }
        return;
    }
    // A bit number outside 0 to 7 gives an empty mask, which makes the comparison below 0 against
    // 0 and records nothing.
    const uint8_t mask = bit >= 0 && bit <= 7 ? BitMask(bit) : uint8_t{0};
    const uint8_t after = set ? mask : uint8_t{0};
    // With mask 0x08 and an old byte of 0x28, clearing gives 0x08 against 0 and is recorded. Had
    // the bit already been clear in the file, undo would have no visible effect, so no step is
    // kept.
    if (before && (*before & mask) != after) {
        state.History.Record(Edit{{ByteChange{offset, mask, *before, after}}, state.SymbolAddress});
    }
    form.RedrawMemoryView();
}

void UndoEdit(FormHost& form) {
    Step(form, Direction::Back);
}

void RedoEdit(FormHost& form) {
    Step(form, Direction::Forward);
}

GlyphBitmap CurrentGlyph(const EditorState& state) {
    const GlyphLayout layout = LayoutOf(state);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(layout.ByteCount()), 0);
    if (state.FontFile) {
        state.FontFile->Seek(state.SymbolAddress, layout.ByteCount());
        for (uint8_t& byte : bytes) {
            // Bytes that cannot be read count as 0, so a glyph running past the end of the file
            // still decodes at full size. The same zeros stand in when no file is open.
            byte = state.FontFile->ReadByte().value_or(0);
        }
    }
    return GlyphBitmap::Decode(layout, bytes);
}

std::string LeftOutWarning(int32_t count) {
    // For 1 the text reads "1 byte of the pasted glyph lies outside the file and was not
    // written."; for 3 it uses "bytes", "lie" and "were".
    const bool one = count == 1;
    return std::to_string(count) + (one ? " byte" : " bytes") + " of the pasted glyph " +
           (one ? "lies" : "lie") + " outside the file and " + (one ? "was" : "were") +
           " not written.";
}

void PasteGlyph(FormHost& form, const GlyphBitmap& picture) {
    EditorState& state = form.State();
    if (!IsWritable(state)) {
        return;
    }
    FontImageFile& file = *state.FontFile;
    const GlyphLayout layout = LayoutOf(state);
    const auto count = static_cast<std::size_t>(layout.ByteCount());
    // Keeps a byte that could not be read apart from one that is really 0; `shown` below merges
    // the two for decoding only.
    std::vector<std::optional<uint8_t>> held(count);
    file.Seek(state.SymbolAddress, layout.ByteCount());
    for (std::optional<uint8_t>& byte : held) {
        byte = file.ReadByte();
    }
    std::vector<uint8_t> shown(count);
    for (std::size_t i = 0; i < count; ++i) {
        shown[i] = held[i].value_or(0);
    }
    GlyphBitmap glyph = GlyphBitmap::Decode(layout, shown);
    // Only the overlap from the top left corner is replaced. An 8 by 10 picture on a 16 by 20
    // glyph leaves the rest of the glyph as it was, and a larger picture is cropped.
    for (int32_t y = 0; y < std::min(glyph.Height(), picture.Height()); ++y) {
        for (int32_t x = 0; x < std::min(glyph.Width(), picture.Width()); ++x) {
            glyph.Set(x, y, picture.Get(x, y));
        }
    }
    std::vector<uint8_t> wanted(count);
    glyph.Encode(layout, wanted);

    Edit edit{{}, state.SymbolAddress};
    int32_t leftOut = 0;
    bool refused = false;
    for (std::size_t i = 0; i < count && !refused; ++i) {
        // An unreadable byte that would stay 0 is skipped here too, so it does not count as left
        // out.
        if (wanted[i] == shown[i]) {
            continue;
        }
        const int32_t offset = WrapAdd(state.SymbolAddress, static_cast<int32_t>(i));
        if (!held[i] && !file.Contains(offset)) {
            ++leftOut;
            continue;
        }
        const uint8_t before = held[i].value_or(0);
        // Only differing bits are written: 0x3C to 0x3F gives the mask 0x03.
        const auto mask = static_cast<uint8_t>(before ^ wanted[i]);
        // A byte inside the file that could not be read has no known old value for undo, so it is
        // treated as a refused write.
        switch (held[i] ? StoreBits(file, offset, mask, wanted[i]) : StoreResult::Failed) {
        case StoreResult::Stored:
            edit.bytes.push_back(ByteChange{offset, mask, before, wanted[i]});
            break;
        case StoreResult::OutsideFile: // cut by another program since the read
            ++leftOut;
            break;
        case StoreResult::Failed:
            refused = true;
            break;
        }
    }
    // What landed is one step, also when a refused write ended the paste early.
    if (!edit.bytes.empty()) {
        state.History.Record(std::move(edit));
    }
    RedrawAfterEdit(form);
    // A refusal outranks the warning: the throw skips it even when some bytes were left out.
    if (refused) {
        CannotWrite(state);
    }
    if (leftOut > 0) {
        form.ModalDialogs().ShowWarning(LeftOutWarning(leftOut));
    }
}

} // namespace zemlo::controls
