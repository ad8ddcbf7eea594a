/*
 * Keeps edits in one list split by done_, which undo and redo move without touching the edits
 * themselves.
 */
#include "model/EditHistory.h"

// Std
#include <utility>

namespace zemlo {

void EditHistory::Record(Edit edit) {
    // With five edits and two undone, done_ is 3, so the last two go before the new one becomes
    // the fourth.
    edits_.resize(done_);
    edits_.push_back(std::move(edit));
    done_ = edits_.size();
}

const Edit* EditHistory::NextUndo() const {
    return done_ > 0 ? &edits_[done_ - 1] : nullptr;
}

const Edit* EditHistory::NextRedo() const {
    return done_ < edits_.size() ? &edits_[done_] : nullptr;
}

void EditHistory::Undone() {
    if (done_ > 0) {
        --done_;
    }
}

void EditHistory::Redone() {
    if (done_ < edits_.size()) {
        ++done_;
    }
}

void EditHistory::Clear() {
    edits_.clear();
    done_ = 0;
}

} // namespace zemlo
