#pragma once
// The box of a start that can take no single-instance lock: what is wrong, naming the folder
// or the file at fault, and what the user can do about it.
#include <string>

#include "platform/os/single_instance.h"

namespace workmemo {

// `folder` is the program directory and `lockFile` the lock file's path, both GB18030.
std::string StartRefusalMessage(platform::os::SingleInstance::Refusal why, const std::string& folder,
                                const std::string& lockFile);

}  // namespace workmemo
