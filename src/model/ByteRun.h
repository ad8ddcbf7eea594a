#pragma once

#include "model/FontImageFile.h"

// Std
#include <cstdint>

namespace zemlo {

// The bytes a redraw reads: one Seek, then one read per byte in ascending order. A byte that
// reads as none, or any byte while no file is open, counts as 0 (eight white pixels).
class ByteRun {
public:
    ByteRun(FontImageFile* file, int32_t offset, int32_t count) : file_(file) {
        if (file_ != nullptr) {
            file_->Seek(offset, count);
        }
    }

    [[nodiscard]] uint8_t Next() { return file_ != nullptr ? file_->ReadByte().value_or(0) : 0; }

private:
    FontImageFile* file_;
};

} // namespace zemlo
