// Who hands out the seats of a match room and hears how its match ended: the tables' desk or a tournament.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ludo::server::match {

// How one member of a match came out of it.
struct SeatResult {
  std::int64_t member = 0;
  int place = 0;            // 1 is the winner; 0 when the match never began
  std::int32_t points = 0;  // tournament points
};

// Every call comes from the referee of the room, on the room's thread; an implementation shared by
// several rooms guards itself.
class TableHost {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~TableHost() = default;

  // Whether the member holds a seat at that room; the seat is then taken.
  virtual bool Admit(const std::string& room, std::int64_t member) = 0;
  // The member gives up its seat while the table fills (left the room, or could not pay).
  virtual void Release(const std::string& room, std::int64_t member) = 0;
  // Drops the seats given longer ago than the hold time and never taken; returns how many members still
  // hold a seat there (0: the table is forgotten).
  virtual int DropStaleHolds(const std::string& room, Clock::time_point now) = 0;
  // The match began: the table is no longer offered.
  virtual void StartPlaying(const std::string& room) = 0;
  // The match is over (or the table closed before it began): none of these members is seated there any more.
  virtual void MatchOver(const std::string& room, const std::vector<SeatResult>& results) = 0;
};

}  // namespace ludo::server::match
