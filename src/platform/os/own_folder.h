#pragma once
// Whether a folder is the user's alone to make files in: owned by the user, and no one else
// can write into it, by its mode or by its access list.
#include <sys/types.h>

#include <functional>
#include <string>

namespace platform::os {

enum class FolderFault {
  None,
  Unusable,        // missing, a link, not a folder, or its rights cannot be read
  OtherOwner,      // it belongs to another user
  OthersCanWrite,  // another user can write into it
};

struct OwnFolder {
  int fd = -1;  // open (close-on-exec) when `fault` is None, else -1
  FolderFault fault = FolderFault::Unusable;
};

// Opens `path` (the file system's bytes), never through a link, and judges it. A group may
// write into it when it holds only the user: no other account has it as its primary group and
// its member list names no one else (a private group, as under umask 002). Its mode is left
// as it is.
OwnFolder OpenOwnFolder(const std::string& path);

// Tests: answers whether `group` holds only `user` in place of the account database; an empty
// function puts the database back.
void SetGroupCheckForTest(std::function<bool(gid_t group, uid_t user)> holdsOnlyUser);

}  // namespace platform::os
