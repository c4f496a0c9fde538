#pragma once
// How a later copy asks the running one to show its main window: over a local stream socket,
// one line "show\n", answered "ok\n". The running copy answers on a thread of its own, so that
// a window thread busy with its start, a restore or a long tick leaves no caller without an
// answer; the window shows once the window thread is free.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::os {

// Whether `path` (the file system's bytes) fits a socket address.
bool FitsSocketAddress(const std::string& path);

// A socket listening at `path` for this user alone, a socket file left there before removed
// first; -1 when none can be made there (some network file systems refuse a socket file).
int ListenAt(const std::string& path);

struct AskResult {
  enum Outcome { Shown, NoAnswer, NoOneListens } outcome;
  std::size_t at;  // with Shown: the place that answered
};

// Asks the copy listening at the first of `places` that takes a connection to show itself,
// connecting without blocking, all within one wait: a copy whose queue of connections is full
// (stopped) is tried again until the wait is over, as is every place while `waitForListener`
// (a copy that holds the lock may not listen yet). NoOneListens where nothing listens at all.
AskResult AskToShow(const std::vector<std::string>& places, bool waitForListener);

// Answers every request that reaches `listener` (a listening socket, left open) while it
// lives, on its own thread; `show` runs on the thread that made it, from its event loop, once
// for each caller that took the answer. A caller that gave up before is not answered and
// causes no show.
class ShowRequestAnswerer {
 public:
  ShowRequestAnswerer(int listener, std::function<void()> show);
  // Stops the thread; shows not yet run are dropped.
  ~ShowRequestAnswerer();
  ShowRequestAnswerer(const ShowRequestAnswerer&) = delete;
  ShowRequestAnswerer& operator=(const ShowRequestAnswerer&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::os
