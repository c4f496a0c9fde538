/*
 * Builds the box text for a start that could take no single-instance lock: the refusal reason
 * picks a message and remedy pair, joined around the program directory or the lock file's path.
 */
#include "shell/start_refusal.h"

namespace workmemo {

namespace {

constexpr char kNoRunLockMessage[] =
    "不能在程序目录中建立运行锁，无法保证只运行一个本软件，程序将退出：";
constexpr char kNoRunLockRemedy[] = "\n请确认它是本用户可以写入的目录。";
constexpr char kOthersCanWriteMessage[] =
    "程序目录可被其他用户写入，无法保证只运行一个本软件，程序将退出：";
constexpr char kOthersCanWriteRemedy[] = "\n请去掉其他用户的写入权限，例如：chmod go-w ";
constexpr char kOtherOwnerMessage[] = "程序目录属于其他用户，无法保证只运行一个本软件，程序将退出：";
constexpr char kOtherOwnerRemedy[] = "\n请用本用户自己的目录作为程序目录（设置 WORKMEMO_HOME）。";
constexpr char kLockNotAFileMessage[] =
    "运行锁文件不是普通文件（而是链接、管道或目录），无法保证只运行一个本软件，程序将退出：";
constexpr char kLockNotAFileRemedy[] = "\n请移走或删除它，再启动本软件。";

}  // namespace

std::string StartRefusalMessage(platform::os::SingleInstance::Refusal why, const std::string& folder,
                                const std::string& lockFile) {
  using Refusal = platform::os::SingleInstance::Refusal;
  switch (why) {
    case Refusal::OthersCanWrite:
      // The directory goes in twice, so the remedy ends in a ready command: for "/home/u/wm" it
      // reads "chmod go-w /home/u/wm".
      return kOthersCanWriteMessage + folder + kOthersCanWriteRemedy + folder;
    case Refusal::OtherOwner:
      return kOtherOwnerMessage + folder + kOtherOwnerRemedy;
    case Refusal::LockNotAFile:
      return kLockNotAFileMessage + lockFile + kLockNotAFileRemedy;
    // None, Unusable and any unlisted value leave the switch and get the generic no-lock message
    // naming the directory.
    case Refusal::None:
    case Refusal::Unusable:
      break;
  }
  return kNoRunLockMessage + folder + kNoRunLockRemedy;
}

}  // namespace workmemo
