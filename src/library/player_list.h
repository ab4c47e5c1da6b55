// Players: PlayerRecord with its totals, PlayerList with the current player, and the stored section.
#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill {

class ArchiveReader;
class ArchiveWriter;

// What a solved puzzle adds to a player's totals.
struct SolvedPuzzle {
  int32_t width = 0;
  int32_t height = 0;
  int32_t colourCount = 2;  // 2: one clue colour plus the background, black and white
};

struct PlayerRecord {
  std::string name;  // UTF-8; unique in its list, compared byte for byte
  int32_t solvedBw = 0;
  int32_t solvedCol = 0;
  int32_t pixelsBw = 0;
  int32_t pixelsCol = 0;
  int64_t secondsBw = 0;
  int64_t secondsCol = 0;
  std::pair<int32_t, int32_t> sizeSumBw{0, 0};  // sum of widths, sum of heights
  std::pair<int32_t, int32_t> sizeSumCol{0, 0};
  bool operator==(const PlayerRecord &) const = default;

  // Counts one more solved puzzle of t seconds.
  void recordSolved(const SolvedPuzzle &puzzle, int64_t seconds);
};

// The players in insertion order and the current one. Records keep their address for
// as long as they are in the list.
class PlayerList {
 public:
  PlayerList() = default;
  PlayerList(const PlayerList &other);
  PlayerList &operator=(const PlayerList &other);
  PlayerList(PlayerList &&other) noexcept;
  PlayerList &operator=(PlayerList &&other) noexcept;

  // DefaultPlayerName ("Игрок %ld") with the first n = 1, 2, ... that no player bears.
  std::string makeDefaultName() const;
  // The new player, or nullptr when the name is taken. Becomes current when none is.
  PlayerRecord *addPlayer(const std::string &name);
  // Refused for the current player and for records not in the list.
  bool removePlayer(PlayerRecord *player);
  // False for an empty name or one another player bears; true without change for its own name.
  bool renamePlayer(PlayerRecord *player, const std::string &name);
  void setCurrent(PlayerRecord *player);
  PlayerRecord *current() const { return current_; }
  // 0-based position of the current player; 0 when there is none.
  uint32_t indexOfCurrent() const;

  const std::list<PlayerRecord> &players() const { return players_; }
  size_t size() const { return players_.size(); }
  PlayerRecord *find(const std::string &name);

  // The stored section: count, current index, then each record.
  void serialize(ArchiveWriter &out) const;
  // Replaces the list with the stored one. A section that is cut short or unsound
  // (more players than bytes, two players of one name, a total that does not fit)
  // changes nothing and fails the reader. An empty stored list gets the default
  // player, and a current index outside the list makes the first player current, so
  // that the list always has a current player.
  bool deserialize(ArchiveReader &in);

 private:
  std::list<PlayerRecord> players_;
  PlayerRecord *current_ = nullptr;
};

// Inserts the row before the first row with a strictly greater time, so that rows
// stay in ascending order of time and older rows come first among equal times.
// Returns the new row's position.
size_t insertAchievement(std::vector<AchievementRecord> &table, AchievementRecord row);

}  // namespace quadrill
