#pragma once
// The computations of the PDF standard security handler (revisions 2 to 4,
// and the AES-256 password check and file key of revisions 5 and 6):
// the per-object cipher and the file key, /O, /U and password checks of
// ISO 32000-1 section 7.6 (Algorithms 1 to 7; numbered 3.1 to 3.7 here as in
// the PDF Reference).

#include "DOD/COS/Crypt/EncryptionData.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

enum CipherType : std::int32_t {
    CipherRC4 = 0,
    CipherAES = 1,
};

// Encrypts or decrypts one string's bytes or one stream's data in place, with
// the object key derived from `key`, the object number and the generation.
// `decrypt` matters for AES only: decryption drops the leading
// initialisation vector and checks and drops the padding
// (ERR_PDF_OBJECT_DAMAGED when either is wrong); encryption puts a fresh
// random initialisation vector in front and pads to whole blocks. AES needs a
// file key of at least 7 bytes (ERR_PDF_UNSUPPORTED_FEATURE otherwise). On
// failure the data is unchanged.
void Encrypt_Algorithm_3_1(Std::String& data, ObjectNumber objectNumber, GenerationNumber generation,
                           const EncryptionData& key, CipherType cipher, bool decrypt);

// The AES-256 crypt filter (AESV3, revisions 5 and 6): the 32-byte file key
// itself encrypts or decrypts the string or stream data, with the
// initialisation vector and padding handled as for AES-128 above.
void Encrypt_AESV3(Std::String& data, const EncryptionData& key, bool decrypt);

// Revisions 5 and 6 (AES-256, ISO 32000-2 Algorithm 2.A): true when
// `password` is the user password or else the owner password (`owner` says
// which); the 32-byte file key, unwrapped from /UE or /OE, is then stored
// in `key`. /O and /U must hold at least 48 bytes and /OE and /UE 32, else
// nothing matches. The password is taken as given (UTF-8, at most 127
// bytes are used).
bool Encrypt_Algorithm_2_A(const EncryptionData& password, std::uint8_t revision, const EncryptionData& O,
                           const EncryptionData& U, const EncryptionData& OE, const EncryptionData& UE,
                           EncryptionData& key, bool& owner);

// The file encryption key, keyBits / 8 bytes. keyBits must be a multiple of 8
// from 40 to 128 and O at least 32 bytes long (ERR_WRONG_PARAM /
// ERR_PDF_STRUCTURE otherwise).
EncryptionData Encrypt_Algorithm_3_2(const EncryptionData& password, const EncryptionData& fileId, std::uint8_t keyBits,
                                     std::uint8_t revision, const EncryptionData& O, std::uint32_t P,
                                     bool encryptMetadata);

// The /O value (32 bytes). An empty owner password stands for the user password.
EncryptionData Encrypt_Algorithm_3_3(const EncryptionData& ownerPassword, const EncryptionData& userPassword,
                                     std::uint8_t keyBits, std::uint8_t revision);

// The /U value of revision 2 (32 bytes).
EncryptionData Encrypt_Algorithm_3_4(const EncryptionData& userPassword, const EncryptionData& fileId,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool encryptMetadata);

// The /U value of revisions 3 and 4: 16 significant bytes, then 16 zero bytes.
EncryptionData Encrypt_Algorithm_3_5(const EncryptionData& userPassword, const EncryptionData& fileId,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool encryptMetadata);

// True when `password` is the user password; the file key is then stored in
// `key`, which is otherwise left alone. O or U values of the wrong size never
// match.
bool Encrypt_Algorithm_3_6(const EncryptionData& password, const EncryptionData& fileId, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U, std::uint32_t P,
                           bool encryptMetadata, EncryptionData& key);

// True when `password` is the owner password; the file key is then stored in
// `key`, which is otherwise left alone.
bool Encrypt_Algorithm_3_7(const EncryptionData& password, const EncryptionData& fileId, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U, std::uint32_t P,
                           bool encryptMetadata, EncryptionData& key);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
