// UndoHistory's bookkeeping of states and position.
#include "document/undo_history.h"

namespace quadrill {

void UndoHistory::Push(State state) {
  states_.erase(states_.begin() + (pos_ + 1), states_.end());
  if (states_.size() >= kMaxStates) {
    states_.pop_front();
    --pos_;
  }
  states_.push_back(std::move(state));
  pos_ = static_cast<int>(states_.size()) - 1;
}

void UndoHistory::Clear() {
  states_.clear();
  pos_ = -1;
}

void UndoHistory::DropLast() {
  if (states_.empty()) return;
  states_.pop_back();
  if (pos_ >= static_cast<int>(states_.size())) pos_ = static_cast<int>(states_.size()) - 1;
}

bool UndoHistory::CanRedo() const {
  const int last = static_cast<int>(states_.size()) - 1;
  return states_.size() >= 2 && pos_ != last && pos_ + 1 != last;
}

}  // namespace quadrill
