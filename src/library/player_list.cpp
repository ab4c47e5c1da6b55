// Player list rules, the section layout of the options blob and the achievements table order.
#include "library/player_list.h"

#include <algorithm>
#include <limits>

#include "formats/archive.h"
#include "common/format_text.h"

namespace quadrill {

namespace {

// name length byte, four counts, two 32-bit times, two size pairs
constexpr size_t kMinRecordBytes = 1 + 4 * 4 + 2 * 4 + 2 * 8;

// Totals are stored in 32 bits; one that would not fit stays at the largest that reads back.
int32_t Stored32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void PlayerRecord::recordSolved(const SolvedPuzzle &puzzle, int64_t seconds) {
  const int64_t w = puzzle.width, h = puzzle.height;
  const bool bw = puzzle.colourCount == 2;
  auto add = [](int32_t &total, int64_t v) { total = Stored32(total + v); };
  add(bw ? solvedBw : solvedCol, 1);
  add(bw ? pixelsBw : pixelsCol, w * h);
  int64_t &time = bw ? secondsBw : secondsCol;
  time = std::clamp<int64_t>(time + seconds, 0, std::numeric_limits<int32_t>::max());
  auto &sum = bw ? sizeSumBw : sizeSumCol;
  add(sum.first, w);
  add(sum.second, h);
}

PlayerList::PlayerList(const PlayerList &other) : players_(other.players_) {
  if (other.current_) current_ = &*std::next(players_.begin(), other.indexOfCurrent());
}

PlayerList &PlayerList::operator=(const PlayerList &other) {
  if (this != &other) *this = PlayerList(other);
  return *this;
}

// A list's nodes keep their addresses when the list moves, so the current player stays valid.
PlayerList::PlayerList(PlayerList &&other) noexcept
    : players_(std::move(other.players_)), current_(std::exchange(other.current_, nullptr)) {}

PlayerList &PlayerList::operator=(PlayerList &&other) noexcept {
  players_ = std::move(other.players_);
  current_ = std::exchange(other.current_, nullptr);
  return *this;
}

std::string PlayerList::makeDefaultName() const {
  for (long n = 1;; ++n) {
    std::string name = FormatStr(StrId::DefaultPlayerName, {n});
    if (std::none_of(players_.begin(), players_.end(), [&](const PlayerRecord &p) { return p.name == name; }))
      return name;
  }
}

PlayerRecord *PlayerList::find(const std::string &name) {
  for (auto &p : players_)
    if (p.name == name) return &p;
  return nullptr;
}

PlayerRecord *PlayerList::addPlayer(const std::string &name) {
  if (find(name)) return nullptr;
  PlayerRecord &p = players_.emplace_back();
  p.name = name;
  if (!current_) current_ = &p;
  return &p;
}

bool PlayerList::removePlayer(PlayerRecord *player) {
  if (!player || player == current_) return false;
  for (auto it = players_.begin(); it != players_.end(); ++it) {
    if (&*it == player) {
      players_.erase(it);
      return true;
    }
  }
  return false;
}

bool PlayerList::renamePlayer(PlayerRecord *player, const std::string &name) {
  if (!player || name.empty()) return false;
  if (player->name == name) return true;
  if (find(name)) return false;
  player->name = name;
  return true;
}

void PlayerList::setCurrent(PlayerRecord *player) {
  if (player) current_ = player;
}

uint32_t PlayerList::indexOfCurrent() const {
  uint32_t i = 0;
  for (const auto &p : players_) {
    if (&p == current_) return i;
    ++i;
  }
  return 0;
}

void PlayerList::serialize(ArchiveWriter &out) const {
  out.UInt32(static_cast<uint32_t>(players_.size()));
  out.UInt32(indexOfCurrent());
  for (const auto &p : players_) {
    out.String(p.name);
    out.Int32(p.solvedBw);
    out.Int32(p.solvedCol);
    out.Int32(p.pixelsBw);
    out.Int32(p.pixelsCol);
    out.Int32(Stored32(p.secondsBw));
    out.Int32(Stored32(p.secondsCol));
    out.Int32(p.sizeSumBw.first);
    out.Int32(p.sizeSumBw.second);
    out.Int32(p.sizeSumCol.first);
    out.Int32(p.sizeSumCol.second);
  }
}

bool PlayerList::deserialize(ArchiveReader &in) {
  const uint32_t count = in.UInt32();
  const uint32_t index = in.UInt32();
  if (!in.Ok() || count > in.Remaining() / kMinRecordBytes) {
    in.Fail();
    return false;
  }
  std::list<PlayerRecord> read;
  for (uint32_t i = 0; i < count; ++i) {
    PlayerRecord p;
    p.name = in.String();
    p.solvedBw = in.Int32();
    p.solvedCol = in.Int32();
    p.pixelsBw = in.Int32();
    p.pixelsCol = in.Int32();
    // Times are seconds spent; a negative one (a damaged blob) counts as none, as the
    // puzzle files' times do.
    p.secondsBw = std::max<int64_t>(0, in.Seconds32());
    p.secondsCol = std::max<int64_t>(0, in.Seconds32());
    p.sizeSumBw = {in.Int32(), in.Int32()};
    p.sizeSumCol = {in.Int32(), in.Int32()};
    if (!in.Ok()) return false;
    if (p.name.empty() ||
        std::any_of(read.begin(), read.end(), [&](const PlayerRecord &q) { return q.name == p.name; })) {
      in.Fail();
      return false;
    }
    read.push_back(std::move(p));
  }
  players_ = std::move(read);
  current_ = nullptr;
  if (players_.empty()) addPlayer(makeDefaultName());
  current_ = index < players_.size() ? &*std::next(players_.begin(), index) : &players_.front();
  return true;
}

size_t insertAchievement(std::vector<AchievementRecord> &table, AchievementRecord row) {
  const auto at =
      std::find_if(table.begin(), table.end(), [&](const AchievementRecord &r) { return r.seconds > row.seconds; });
  const size_t position = static_cast<size_t>(at - table.begin());
  table.insert(at, std::move(row));
  return position;
}

}  // namespace quadrill
