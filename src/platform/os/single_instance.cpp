#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/os/descriptor.h"
#include "platform/os/own_folder.h"
#include "platform/os/show_request.h"
#include "platform/text/text.h"

namespace platform::os {

namespace {

// In the program directory, beside its files, under names no person would choose.
constexpr char kLockName[] = ".workmemo.lock";
constexpr char kSocketName[] = ".workmemo.socket";

QString CanonicalDirectory(std::string_view programDirectory) {
  const QString dir = QString::fromStdString(text::ToUtf8(programDirectory));
  files::MakeDirs(programDirectory);
  const QString canonical = QFileInfo(dir).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(dir).absoluteFilePath()) : canonical;
}

// $XDG_RUNTIME_DIR when it is this user's alone; "" otherwise. A shared folder there would let
// another user put a socket of the right name in our way.
QString PrivateRuntimeDirectory() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime) ||
      Descriptor(OpenOwnFolder(QFile::encodeName(runtime).toStdString()).fd).Get() < 0)
    return {};
  return runtime;
}

// The lock error of the tests' file system that cannot lock; 0 for the real one.
int lockErrorForTest = 0;

int Lock(int fd) {
  if (lockErrorForTest != 0) {
    errno = lockErrorForTest;
    return -1;
  }
  int locked = -1;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked;
}

}  // namespace

struct SingleInstance::Impl {
  Descriptor directory;  // the checked program directory until the lock is taken; -1 when unfit
  Refusal refusal = Refusal::None;
  QString lockPath;
  // Where the socket may be, in the order both the first copy and a later one try them.
  std::vector<std::string> socketPlaces;  // the file system's bytes
  std::string socketPath;  // the one listened on, or through which the running copy answered
  Descriptor lock;  // the lock file, locked for the life of this copy
  Descriptor listener;
  std::unique_ptr<ShowRequestAnswerer> answerer;
  std::function<void()> handler;

  // A socket file already there is a dead copy's: the lock, or without one the question that
  // no one answered, says so.
  void Listen() {
    for (const std::string& place : socketPlaces) {
      listener.Reset(ListenAt(place));
      if (listener.Get() >= 0) {
        socketPath = place;
        answerer = std::make_unique<ShowRequestAnswerer>(listener.Get(), [this] {
          if (handler) handler();
        });
        return;
      }
    }
  }

  // Where the file system cannot lock at all (NFS without its lock service), a copy running on
  // this computer still answers on the socket: the first to listen runs.
  Result GuardBySocketAlone(int error) {
    std::fprintf(stderr, "workmemo: %s cannot be locked (%s); only the socket keeps a second copy off\n",
                 lockPath.toUtf8().constData(), std::strerror(error));
    const AskResult asked = AskToShow(socketPlaces, false);
    if (asked.outcome == AskResult::Shown) {
      socketPath = socketPlaces[asked.at];
      return Result::AnotherCopy;
    }
    if (asked.outcome == AskResult::NoAnswer) return Result::NoAnswer;
    Listen();
    if (listener.Get() >= 0) return Result::First;
    refusal = Refusal::Unusable;
    return Result::Failed;
  }

  void Close() {
    answerer.reset();
    if (listener.Get() >= 0) {
      listener.Reset();
      ::unlink(socketPath.c_str());
    }
  }
};

SingleInstance::SingleInstance(std::string_view programDirectory) : impl_(std::make_unique<Impl>()) {
  const QString canonical = CanonicalDirectory(programDirectory);
  const OwnFolder folder = OpenOwnFolder(QFile::encodeName(canonical).toStdString());
  impl_->directory.Reset(folder.fd);
  impl_->refusal = folder.fault == FolderFault::OtherOwner       ? Refusal::OtherOwner
                   : folder.fault == FolderFault::OthersCanWrite ? Refusal::OthersCanWrite
                   : folder.fault == FolderFault::None           ? Refusal::None
                                                                 : Refusal::Unusable;
  impl_->lockPath = canonical + QLatin1Char('/') + QLatin1String(kLockName);
  const std::string beside =
      QFile::encodeName(canonical + QLatin1Char('/') + QLatin1String(kSocketName)).toStdString();
  if (FitsSocketAddress(beside)) impl_->socketPlaces.push_back(beside);
  if (const QString runtime = PrivateRuntimeDirectory(); !runtime.isEmpty()) {
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const std::string named =
        QFile::encodeName(runtime + QStringLiteral("/workmemo-") + key + QStringLiteral(".socket")).toStdString();
    if (FitsSocketAddress(named)) impl_->socketPlaces.push_back(named);
  }
}

SingleInstance::~SingleInstance() {
  // The socket file goes while the lock is still held: a copy that takes the lock next may
  // already listen under the same name.
  impl_->Close();
  impl_->lock.Reset();
}

SingleInstance::Result SingleInstance::Acquire() {
  // The lock file is made outside platform::files; a write fault of its tests stops it too.
  if (impl_->directory.Get() < 0) return Result::Failed;
  if (files::ShouldFailForTest(files::Op::Write)) {
    impl_->refusal = Refusal::Unusable;
    return Result::Failed;
  }
  // Opened in the checked directory, never through a link, the user's alone (0600) as the
  // program's other files are, and not handed to the programs this copy starts; a pipe of
  // that name does not hold the start up. The file is never removed: a copy between its open
  // and its lock would lock a file no longer there, beside a copy locking a new one.
  impl_->lock.Reset(::openat(impl_->directory.Get(), kLockName,
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, files::kPrivateFileMode));
  struct stat st{};
  if (impl_->lock.Get() < 0 || ::fstat(impl_->lock.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // Not opened as a link or a folder, or opened as a pipe: what is there is in the way.
    const bool inTheWay = impl_->lock.Get() >= 0 ||
                          (::fstatat(impl_->directory.Get(), kLockName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                           !S_ISREG(st.st_mode));
    impl_->refusal = inTheWay ? Refusal::LockNotAFile : Refusal::Unusable;
    impl_->lock.Reset();
    impl_->directory.Reset();
    return Result::Failed;
  }
  impl_->directory.Reset();
  if (Lock(impl_->lock.Get()) == 0) {
    impl_->Listen();
    return Result::First;
  }
  const int error = errno;
  impl_->lock.Reset();
  if (error == ENOLCK || error == EOPNOTSUPP) return impl_->GuardBySocketAlone(error);
  if (error != EWOULDBLOCK) {
    impl_->refusal = Refusal::Unusable;
    return Result::Failed;
  }
  const AskResult asked = AskToShow(impl_->socketPlaces, true);
  if (asked.outcome != AskResult::Shown) return Result::NoAnswer;
  impl_->socketPath = impl_->socketPlaces[asked.at];
  return Result::AnotherCopy;
}

SingleInstance::Refusal SingleInstance::WhyFailed() const { return impl_->refusal; }

void SingleInstance::SetShowRequestHandler(std::function<void()> handler) { impl_->handler = std::move(handler); }

std::string SingleInstance::LockFilePath() const { return impl_->lockPath.toStdString(); }
std::string SingleInstance::SocketPath() const {
  return QFile::decodeName(QByteArray::fromStdString(impl_->socketPath)).toStdString();
}

void SingleInstance::FailLocksForTest(int error) { lockErrorForTest = error; }

}  // namespace platform::os
