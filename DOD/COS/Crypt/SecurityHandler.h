#pragma once
// The base of the file engine's security handlers. A handler fills the
// encryption dictionary of a file being created, or checks the one of a file
// being opened and authenticates its password, and then hands out the keys
// with which strings and streams are encrypted.

#include "DOD/COS/Crypt/EncryptionData.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/PDFVersion.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {

class SecurityHandler {
public:
    using Ptr = std::shared_ptr<SecurityHandler>;
    using ConstPtr = std::shared_ptr<const SecurityHandler>;

    // RC4 key length of a file to be created (40 + 8 * (value - 1) bits for
    // 1 to 12); after an open, the length found.
    enum KeyLength : std::int32_t {
        KeyLengthDefault = 0, // 40 bits
        KeyLength40 = 1,
        KeyLength48 = 2,
        KeyLength56 = 3,
        KeyLength64 = 4,
        KeyLength72 = 5,
        KeyLength80 = 6,
        KeyLength88 = 7,
        KeyLength96 = 8,
        KeyLength104 = 9,
        KeyLength112 = 10,
        KeyLength120 = 11,
        KeyLength128 = 12,
        KeyLengthMaximum = 13, // 128 bits from PDF 1.4 on, 40 before
    };

    virtual ~SecurityHandler() = default;

    // Fills the empty dictionary `encryptDictionary` for a new file of
    // `version` whose /ID strings are id0 and id1, and derives the file key.
    virtual void OnDocumentCreate(Object& encryptDictionary, PDFVersion version, const Std::String& id0,
                                  const Std::String& id1) = 0;
    // Checks the resolved /Encrypt dictionary of a file being opened,
    // authenticates the password and derives the file key; `cryptVersion` is
    // the dictionary's /V (0 when absent).
    virtual void OnDocumentOpen(const Object& encryptDictionary, PDFVersion version, const Std::String& id0,
                                const Std::String& id1, std::uint8_t cryptVersion) = 0;
    // The file key.
    virtual void GetEncryptionKey(EncryptionData& key) const = 0;
    // The key to use with one crypt filter dictionary of /CF, or an error
    // when the handler cannot serve that filter.
    virtual void GetEncryptionKey(const Object& cryptFilter, EncryptionData& key) const = 0;
    // Transforms the object itself for a crypt filter whose method is None.
    virtual void Decrypt(const Object& cryptFilter, Object& object, ObjectNumber objectNumber,
                         GenerationNumber generation) = 0;

    // False when the file keeps its metadata streams unencrypted
    // (/EncryptMetadata false): such streams are then neither decrypted on
    // reading nor encrypted on writing.
    virtual bool GetEncryptMetadata() const { return true; }
    // True when the file's crypt filters are AES-256 (AESV3): strings and
    // streams are then encrypted with the file key itself, not with keys
    // derived per object.
    virtual bool IsAES256() const { return false; }
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
