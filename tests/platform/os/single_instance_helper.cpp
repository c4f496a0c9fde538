// A minimal program around SingleInstance for the two-process tests. It prints "first",
// "another", "noanswer" or "failed <why>"; a first copy then prints "shown" for every request to
// show itself and runs until its standard input closes. With "--private-group <gid>" that group,
// and no other, holds only the user; with "--lock-error <errno>" flock fails so; with "--busy"
// a first copy's window thread waits for a line on its standard input before its event loop
// runs, as a long start does.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/own_folder.h"
#include "platform/os/paths.h"
#include "platform/os/single_instance.h"

namespace {
void Say(const char* word) {
  std::printf("%s\n", word);
  std::fflush(stdout);
}

const char* Why(platform::os::SingleInstance::Refusal why) {
  using Refusal = platform::os::SingleInstance::Refusal;
  switch (why) {
    case Refusal::None: return "failed";
    case Refusal::Unusable: return "failed unusable";
    case Refusal::OtherOwner: return "failed other-owner";
    case Refusal::OthersCanWrite: return "failed others-can-write";
    case Refusal::LockNotAFile: return "failed lock-not-a-file";
  }
  return "failed";
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool busy = false;
  for (int i = 1; i < argc; ++i) {
    const bool valued = i + 1 < argc;
    if (std::strcmp(argv[i], "--busy") == 0) busy = true;
    if (valued && std::strcmp(argv[i], "--private-group") == 0) {
      const gid_t privateGroup = static_cast<gid_t>(std::atoi(argv[++i]));
      platform::os::SetGroupCheckForTest([privateGroup](gid_t group, uid_t) { return group == privateGroup; });
    }
    if (valued && std::strcmp(argv[i], "--lock-error") == 0)
      platform::os::SingleInstance::FailLocksForTest(std::atoi(argv[++i]));
  }
  platform::os::SingleInstance instance(platform::os::ProgramDirectory());
  instance.SetShowRequestHandler([] { Say("shown"); });
  switch (instance.Acquire()) {
    case platform::os::SingleInstance::Result::AnotherCopy: Say("another"); return 0;
    case platform::os::SingleInstance::Result::NoAnswer: Say("noanswer"); return 0;
    case platform::os::SingleInstance::Result::Failed: Say(Why(instance.WhyFailed())); return 1;
    case platform::os::SingleInstance::Result::First: break;
  }
  Say("first");
  char line[1];
  if (busy && ::read(STDIN_FILENO, line, sizeof line) < 0) return 1;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) QCoreApplication::quit();
  });
  // Never outlive a test that forgot this copy.
  QTimer::singleShot(60000, &app, &QCoreApplication::quit);
  return app.exec();
}
