#pragma once
// The per-user key that protects secrets the programs keep in their settings
// files (the passwords of PDF creation). Linux offers no credential store
// that every desktop has, so the key is a file of the user's own:
// "Corvanta Software/Settings.key" in the user's configuration folder
// ($XDG_CONFIG_HOME when it is an absolute path, else ".config" in the home
// folder). Every program run by the same user reaches the same key.
//
// The folder "Corvanta Software" is created with mode 0700 and must be a
// directory of the effective user's, not a link. The key file is created on
// first need, exclusively with mode 0600 and whole (see NewFile.h), and is
// read only when it is a regular file of the effective user's, not a link,
// without any access for group or others, and exactly the key's size.
//
// Every function answers 0 or an operating system error number; the outputs
// are only written on success. Neither function logs anything.

#include <array>
#include <cstdint>
#include <string>

namespace Corvanta {
namespace Platform {

using UserKey = std::array<std::uint8_t, 16>;

// The key file's path. ENOENT when no configuration folder can be named.
int GetUserKeyPath(std::string& path);

// Reads the key. ENOENT when there is none yet; ELOOP for a link; EPERM for a
// file that is not the user's own or that others may access; EINVAL for a
// file that is not a regular file of the key's size.
int ReadUserKey(UserKey& key);

// Reads the key, or, when there is none yet, stores `fresh` (16 random bytes
// the caller drew from the operating system) as the key and answers with it.
// When another program stores its key at the same moment, the key that got
// there first is the one answered.
int GetOrCreateUserKey(const UserKey& fresh, UserKey& key);

} // namespace Platform
} // namespace Corvanta
