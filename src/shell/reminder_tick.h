#pragma once
// Which wall-clock seconds one tick of the reminder timer 提醒时钟 checks. Timer jitter must
// never lose an alarm, so every wall-clock second is checked: a late tick checks the seconds
// it skipped, a tick twice in one second checks nothing, and the seconds a spring forward of
// up to three hours skips are made up. A longer forward change of the zone's offset (a
// whole day skipped) is a jump, as the clock set forward is: the seconds it skips are not
// made up. A wall clock that goes back, the clock set back or the time zone's offset dropping
// by any amount (daylight saving ending), is followed on its new time line: the seconds it
// shows again are checked again, and the store passes over what already fired in them
// (RecentFirings). The time a check itself takes is no stall: the next tick makes up every
// second since, and is late only by what came after the check ended (a suspend during the
// check is no time it took).
#include <cstdint>
#include <functional>
#include <vector>

namespace workmemo {

class ReminderTick {
 public:
  // The UTC offset, in seconds, at a UTC second on the scale Advance reads (wall minus offset).
  using OffsetAt = std::function<std::int64_t(std::int64_t utcSecond)>;
  // `offsetAt` places a change of the offset that fell between two readings; empty: the
  // process's time zone.
  explicit ReminderTick(OffsetAt offsetAt = {});

  // At most this many skipped seconds are made up after a late tick (a resume from suspend
  // must not fire a burst).
  static constexpr std::int64_t kMaxSkippedSeconds = 10;
  // The largest forward change of the zone's offset whose skipped seconds are made up, as
  // daylight saving's are; a longer one jumps.
  static constexpr std::int64_t kMaxMadeUpOffsetGain = 3 * 3600;

  // `wallSecond`: the local wall clock in whole seconds (any fixed epoch; the serial scale's
  // with the default OffsetAt); `utcOffset`: the local offset from UTC in seconds at that
  // moment. Gives the wall-clock seconds to check now, oldest first.
  std::vector<std::int64_t> Advance(std::int64_t wallSecond, std::int64_t utcOffset);
  // The UTC second (on the scale of `wallSecond - utcOffset`) in which the check of the seconds
  // Advance gave ended: the next tick is late only by the time since then.
  void CheckEnded(std::int64_t utcSecond);
  void Reset() { started_ = false; }
  // Starts as if `second` had just been checked, so that the first tick makes up the seconds
  // since (the start-up work between the load of the reminders and the first tick).
  void StartAfter(std::int64_t second, std::int64_t utcOffset);

 private:
  OffsetAt offsetAt_;
  bool started_ = false;
  std::int64_t lastChecked_ = 0;  // the newest wall-clock second checked on this time line
  std::int64_t lastOffset_ = 0;
  std::int64_t lastUtc_ = 0;  // the UTC second of the previous reading
  std::int64_t checkEndedUtc_ = 0;  // the UTC second its check ended in, never before it
};

// The work of one tick of 提醒时钟: reads the clock and hands each wall-clock second due for
// checking to `check`, oldest first, then reads the clock again for where the check ended.
void CheckDueSeconds(ReminderTick& tick, const std::function<void(double second)>& check);

// Milliseconds from the real clock's now until just after its next whole second: the timer
// is re-armed with this after every tick.
int MillisecondsToNextSecond();

}  // namespace workmemo
