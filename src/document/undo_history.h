// UndoHistory: the document's undo states (at most 100) and the position an undo restores next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace quadrill {

class UndoHistory {
 public:
  using State = std::vector<uint8_t>;
  static constexpr size_t kMaxStates = 100;

  // Drops the redo part and, when full, the oldest state; the new state becomes the position.
  void Push(State state);
  void Clear();
  // Removes the newest state (a move that changed nothing after all).
  void DropLast();

  size_t Size() const { return states_.size(); }
  // Index of the undo position, -1 for none.
  int Position() const { return pos_; }
  bool AtLast() const { return pos_ == static_cast<int>(states_.size()) - 1; }
  // A state to restore at the position; an undo then moves the position back.
  bool CanUndo() const { return !states_.empty() && pos_ >= 0; }
  // The state after the position is not the newest one, which is the present.
  bool CanRedo() const;
  const State &AtPosition() const { return states_[static_cast<size_t>(pos_)]; }
  const State &AfterPosition() const { return states_[static_cast<size_t>(pos_) + 1]; }
  void Back() { --pos_; }
  void Forward() { ++pos_; }

 private:
  std::deque<State> states_;
  int pos_ = -1;
};

}  // namespace quadrill
