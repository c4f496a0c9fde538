#include "shell/reminder_tick.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/clock/clock.h"

namespace workmemo {

ReminderTick::ReminderTick(OffsetAt offsetAt) : offsetAt_(std::move(offsetAt)) {
  if (!offsetAt_) offsetAt_ = [](std::int64_t utcSecond) { return platform::clock::UtcOffsetAt(utcSecond); };
}

namespace {

// The seconds from `first` to `last` (on one scale, given as wall-clock seconds by `wallOf`)
// that a tick makes up: all of them when it came on time after the previous check ended;
// after a stall, those the previous check itself took (up to `checkEnded`) and the last few.
template <typename WallOf>
std::vector<std::int64_t> MadeUp(std::int64_t first, std::int64_t last, std::int64_t checkEnded, bool onTime,
                                 WallOf wallOf) {
  const std::int64_t stallFrom = onTime ? first : std::max(first, last - ReminderTick::kMaxSkippedSeconds);
  std::vector<std::int64_t> seconds;
  for (std::int64_t s = first; s <= std::min(checkEnded, last); ++s) seconds.push_back(wallOf(s));
  for (std::int64_t s = std::max(stallFrom, checkEnded + 1); s <= last; ++s) seconds.push_back(wallOf(s));
  return seconds;
}

}  // namespace

std::vector<std::int64_t> ReminderTick::Advance(std::int64_t wallSecond, std::int64_t utcOffset) {
  const std::int64_t offsetGain = utcOffset - lastOffset_;
  const std::int64_t previousOffset = lastOffset_;
  const std::int64_t utc = wallSecond - utcOffset;
  const std::int64_t previousUtc = lastUtc_;
  const std::int64_t checkEnded = checkEndedUtc_;
  const bool wasStarted = started_;
  // The clock itself was set back (by hand, or a time sync correcting a fast clock) when its
  // UTC went back; daylight saving ending sets only the wall clock back.
  const bool clockSetBack = wasStarted && utc < lastUtc_;
  // The zone's offset moved forward by more than daylight saving does: a jump, not made up.
  const bool jumped = offsetGain > kMaxMadeUpOffsetGain;
  lastOffset_ = utcOffset;
  lastUtc_ = checkEndedUtc_ = utc;
  started_ = true;
  const std::int64_t gap = wallSecond - lastChecked_;
  // A clock set back is followed on its new time line from here on; the store does not fire
  // again what it fired in a second checked again.
  if (!wasStarted || (clockSetBack && (gap < 0 || jumped))) {
    lastChecked_ = wallSecond;
    return {wallSecond};
  }
  // Late only by what came after the previous check ended: the time the check took is made up.
  const bool onTime = utc - checkEnded <= kMaxSkippedSeconds + 1;
  // The zone's offset dropped (daylight saving ended), by however much, or jumped forward: UTC
  // went on while the wall clock went back or leapt. Each second UTC passed since the previous
  // reading is checked on the wall clock it showed, the last ones of the old time line and then
  // the first of the new, which is followed from here on: after a drop, as after a clock set
  // back, the store passes over what fired in a second shown again.
  if ((offsetGain < 0 || jumped) && !clockSetBack) {
    lastChecked_ = wallSecond;
    return MadeUp(previousUtc + 1, utc, checkEnded, onTime,
                  [&](std::int64_t u) { return u + (u == utc ? utcOffset : offsetAt_(u)); });
  }
  if (gap <= 0) return {};  // twice in one second
  // A spring forward of up to three hours skips wall-clock seconds no tick could see; they are
  // made up as well, but only when the tick itself was on time: after a suspend the offset gain
  // says nothing about which of the slept wall-clock seconds the change skipped.
  std::vector<std::int64_t> seconds = MadeUp(lastChecked_ + 1, wallSecond, checkEnded + previousOffset, onTime,
                                             [](std::int64_t s) { return s; });
  lastChecked_ = wallSecond;
  return seconds;
}

void ReminderTick::CheckEnded(std::int64_t utcSecond) {
  // A clock set back during the check leaves the end where the check began.
  checkEndedUtc_ = std::max(checkEndedUtc_, utcSecond);
}

void ReminderTick::StartAfter(std::int64_t second, std::int64_t utcOffset) {
  started_ = true;
  lastChecked_ = second;
  lastOffset_ = utcOffset;
  lastUtc_ = checkEndedUtc_ = second - utcOffset;
}

void CheckDueSeconds(ReminderTick& tick, const std::function<void(double second)>& check) {
  const platform::clock::WallClockReading clock = platform::clock::ReadWallClock();
  const double began = platform::clock::RunningSeconds();
  const std::int64_t wall = platform::clock::SecondsFromSerial(clock.now);
  for (std::int64_t second : tick.Advance(wall, clock.utcOffset))
    check(platform::clock::SerialFromSeconds(second));
  const platform::clock::WallClockReading ended = platform::clock::ReadWallClock();
  // The check took no longer than the computer ran meanwhile: a suspend or a clock set
  // forward during it is no time the check took, and its seconds are not made up.
  const auto took = static_cast<std::int64_t>(std::ceil(platform::clock::RunningSeconds() - began));
  tick.CheckEnded(
      std::min(platform::clock::SecondsFromSerial(ended.now) - ended.utcOffset, wall - clock.utcOffset + took));
}

int MillisecondsToNextSecond() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // A little past the boundary, so the tick never lands just before it.
  constexpr int kMargin = 15;
  return static_cast<int>(1000 - ms % 1000) + kMargin;
}

}  // namespace workmemo
