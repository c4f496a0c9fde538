#include "platform/os/show_request.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QObject>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/os/descriptor.h"

namespace platform::os {

namespace {

// The lines below are all that passes over the socket.
constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kShowAnswer = "ok\n";
constexpr std::size_t kMaxRequestBytes = 64;
// A later copy's whole wait: to connect, to send, and for the answer.
constexpr int kWaitMs = 5000;
constexpr int kAttemptPauseMs = 100;
constexpr int kListenQueue = 8;

// The address of the socket file; false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// Waits up to `timeoutMs` for `fd` to be ready for `events`.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int n = 0;
  do {
    n = ::poll(&p, 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

class Deadline {
 public:
  explicit Deadline(int ms) : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
  int LeftMs() const {
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(end_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<milliseconds::rep>(0, left.count()));
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Sends the request over the connected `socket` and reads the answer, within `deadline`.
bool Exchange(int socket, const Deadline& deadline) {
  if (!WaitFor(socket, POLLOUT, deadline.LeftMs()) ||
      ::send(socket, kShowRequest.data(), kShowRequest.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(kShowRequest.size()))
    return false;
  std::string answer;
  char block[16];
  while (answer.find('\n') == std::string::npos && WaitFor(socket, POLLIN, deadline.LeftMs())) {
    const ssize_t n = ::recv(socket, block, sizeof block, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    answer.append(block, static_cast<std::size_t>(n));
  }
  return answer == kShowAnswer;
}

}  // namespace

bool FitsSocketAddress(const std::string& path) {
  sockaddr_un address;
  return SocketAddress(path, address);
}

int ListenAt(const std::string& path) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) return -1;
  Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.Get() < 0) return -1;
  ::unlink(path.c_str());
  // Only this user may ask: the file is made without access for others.
  const mode_t mask = ::umask(0077);
  const bool bound = ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(mask);
  if (!bound) return -1;
  if (::listen(socket.Get(), kListenQueue) != 0) {
    ::unlink(path.c_str());
    return -1;
  }
  return socket.Release();
}

AskResult AskToShow(const std::vector<std::string>& places, bool waitForListener) {
  const Deadline deadline(kWaitMs);
  if (places.empty()) return {AskResult::NoOneListens, 0};
  for (;;) {
    bool full = false;  // a copy listens, but its queue of connections is full
    for (std::size_t at = 0; at < places.size(); ++at) {
      sockaddr_un address;
      if (!SocketAddress(places[at], address)) continue;
      Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
      if (socket.Get() < 0) return {AskResult::NoAnswer, 0};
      if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        full = full || errno == EAGAIN;
        continue;
      }
      return {Exchange(socket.Get(), deadline) ? AskResult::Shown : AskResult::NoAnswer, at};
    }
    if (!full && !waitForListener) return {AskResult::NoOneListens, 0};
    if (deadline.LeftMs() == 0) return {AskResult::NoAnswer, 0};
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kAttemptPauseMs, deadline.LeftMs())));
  }
}

struct ShowRequestAnswerer::Impl {
  int listener = -1;
  Descriptor stopRead;
  Descriptor stopWrite;  // closed to stop the thread
  std::unique_ptr<QObject> windowThread;  // the shows are queued to it
  std::function<void()> show;
  std::thread thread;

  void Run() {
    std::map<int, std::string> callers;  // each connected caller with what it has sent so far
    for (;;) {
      std::vector<pollfd> watched{{stopRead.Get(), POLLIN, 0}, {listener, POLLIN, 0}};
      for (const auto& caller : callers) watched.push_back({caller.first, POLLIN, 0});
      if (::poll(watched.data(), watched.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (watched[0].revents != 0) break;
      for (std::size_t i = 2; i < watched.size(); ++i) {
        if (watched[i].revents != 0) Read(callers, callers.find(watched[i].fd));
      }
      if ((watched[1].revents & POLLIN) != 0) {
        for (int fd; (fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
          callers.emplace(fd, std::string());
      }
    }
    for (const auto& caller : callers) ::close(caller.first);
  }

  // Whatever else reaches the socket is let go without a word: a wrong line, too many bytes
  // without an end of line, a caller that hangs up.
  void Read(std::map<int, std::string>& callers, std::map<int, std::string>::iterator it) {
    const int fd = it->first;
    std::string& received = it->second;
    char block[kMaxRequestBytes];
    const ssize_t n = ::recv(fd, block, sizeof block, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n > 0) received.append(block, static_cast<std::size_t>(n));
    const bool lineComplete = received.find('\n') != std::string::npos;
    if (!lineComplete && n > 0 && received.size() <= kMaxRequestBytes) return;
    // A caller that gave up has hung up: the answer cannot reach it, and it is not shown.
    const bool answered = received == kShowRequest &&
                          ::send(fd, kShowAnswer.data(), kShowAnswer.size(), MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(kShowAnswer.size());
    ::close(fd);
    callers.erase(it);
    if (answered) QMetaObject::invokeMethod(windowThread.get(), show, Qt::QueuedConnection);
  }
};

ShowRequestAnswerer::ShowRequestAnswerer(int listener, std::function<void()> show)
    : impl_(std::make_unique<Impl>()) {
  impl_->listener = listener;
  impl_->show = std::move(show);
  impl_->windowThread = std::make_unique<QObject>();
  int stop[2];
  if (::pipe2(stop, O_CLOEXEC) != 0) return;
  impl_->stopRead.Reset(stop[0]);
  impl_->stopWrite.Reset(stop[1]);
  impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
}

ShowRequestAnswerer::~ShowRequestAnswerer() {
  impl_->stopWrite.Reset();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace platform::os
