#pragma once
// Secrets kept in settings files (the passwords of PDF creation), protected
// with the user's own key (platform/UserFiles/UserKey.h), so that the file
// never holds them in the clear and only the same user gets them back.
//
// The protected form is lower-case hexadecimal text of: a block that stands
// for a random initialisation vector, the bytes padded to whole blocks and
// encrypted with AES-128 in CBC mode, and a 16-byte check value (a CBC-MAC
// over the length and the encrypted blocks, under a second key derived from
// the user's). A text made with another key, or damaged in any way, fails the
// check and is refused rather than turned into wrong bytes.

#include <string>

namespace Corvanta {
namespace PCR {

// The protected form of `bytes`. The user's key is created on first need.
// Throws PCR::Error ERR_ENCRYPT (with the system's error number) when the key
// cannot be had or random bytes cannot be drawn.
std::string ProtectText(const std::string& bytes);

// The bytes of a protected form made with this user's key. Throws PCR::Error
// ERR_WRONG_PARAM when the text is no protected form, was made with another
// key or is damaged (extra value 0), or when the user's key cannot be read
// (extra value the system's error number).
std::string UnprotectText(const std::string& text);

} // namespace PCR
} // namespace Corvanta
