#include "platform/os/own_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::os {

namespace {

std::function<bool(gid_t, uid_t)>& GroupCheckForTest() {
  static std::function<bool(gid_t, uid_t)> check;
  return check;
}

// No other account has `group` as its primary group, and its member list names no one but
// `user`. An unknown user or group holds who knows whom.
bool GroupHoldsOnly(gid_t group, uid_t user) {
  if (GroupCheckForTest()) return GroupCheckForTest()(group, user);
  const passwd* account = ::getpwuid(user);
  if (account == nullptr) return false;
  const std::string name = account->pw_name;
  const struct group* entry = ::getgrgid(group);
  if (entry == nullptr) return false;
  for (char** member = entry->gr_mem; *member != nullptr; ++member) {
    if (name != *member) return false;
  }
  bool only = true;
  ::setpwent();
  while (const passwd* other = ::getpwent()) {
    if (other->pw_gid == group && other->pw_uid != user) {
      only = false;
      break;
    }
  }
  ::endpwent();
  return only;
}

// The entries of the folder's access list; none when it has only its mode. False when it
// cannot be read.
bool ReadAccessList(int fd, std::vector<posix_acl_xattr_entry>& entries) {
  std::vector<char> bytes;
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP;
    bytes.resize(static_cast<std::size_t>(size));
    const ssize_t read = ::fgetxattr(fd, "system.posix_acl_access", bytes.data(), bytes.size());
    if (read >= 0) {
      bytes.resize(static_cast<std::size_t>(read));
      break;
    }
    if (errno != ERANGE) return false;  // grown meanwhile: asked again
  }
  posix_acl_xattr_header header;
  constexpr std::size_t kEntry = sizeof(posix_acl_xattr_entry);
  if (bytes.size() < sizeof header || (bytes.size() - sizeof header) % kEntry != 0) return false;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.a_version != POSIX_ACL_XATTR_VERSION) return false;
  entries.resize((bytes.size() - sizeof header) / kEntry);
  std::memcpy(entries.data(), bytes.data() + sizeof header, entries.size() * kEntry);
  return true;
}

// Who besides the owner the folder's rights let write into it: `others` for any other user
// (other, or a user of its access list), `groups` for each group that may. From the mode, or
// with an extended access list from its entries, since the group bits then show its mask.
// False when the rights cannot be read.
bool WritersBesideOwner(int fd, const struct stat& st, bool& others, std::vector<gid_t>& groups) {
  std::vector<posix_acl_xattr_entry> entries;
  if (!ReadAccessList(fd, entries)) return false;
  others = (st.st_mode & S_IWOTH) != 0;
  if (entries.empty()) {
    if ((st.st_mode & S_IWGRP) != 0) groups.push_back(st.st_gid);
    return true;
  }
  unsigned mask = ACL_READ | ACL_WRITE | ACL_EXECUTE;
  for (const auto& e : entries) {
    if (e.e_tag == ACL_MASK) mask = e.e_perm;
  }
  for (const auto& e : entries) {
    if ((e.e_perm & ACL_WRITE) == 0) continue;
    // The owner's and other's entries are not limited by the mask; the rest are.
    if (e.e_tag == ACL_OTHER) others = true;
    if ((mask & ACL_WRITE) == 0) continue;
    if (e.e_tag == ACL_USER && e.e_id != st.st_uid) others = true;
    if (e.e_tag == ACL_GROUP_OBJ) groups.push_back(st.st_gid);
    if (e.e_tag == ACL_GROUP) groups.push_back(e.e_id);
  }
  return true;
}

FolderFault Judge(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return FolderFault::Unusable;
  if (st.st_uid != ::geteuid()) return FolderFault::OtherOwner;
  bool others = false;
  std::vector<gid_t> groups;
  if (!WritersBesideOwner(fd, st, others, groups)) return FolderFault::Unusable;
  if (others) return FolderFault::OthersCanWrite;
  for (const gid_t group : groups) {
    if (!GroupHoldsOnly(group, st.st_uid)) return FolderFault::OthersCanWrite;
  }
  return FolderFault::None;
}

}  // namespace

OwnFolder OpenOwnFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  const FolderFault fault = Judge(fd);
  if (fault == FolderFault::None) return {fd, fault};
  ::close(fd);
  return {-1, fault};
}

void SetGroupCheckForTest(std::function<bool(gid_t group, uid_t user)> holdsOnlyUser) {
  GroupCheckForTest() = std::move(holdsOnlyUser);
}

}  // namespace platform::os
