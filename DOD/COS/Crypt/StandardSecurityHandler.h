#pragma once
// The password-based standard security handler ("Standard" filter),
// revisions 2 to 4: RC4 with 40- to 128-bit keys, and AES-128 (AESV2) crypt
// filters for revision 4. Files of revisions 5 and 6 (AES-256, AESV3 crypt
// filters, /V 5) are opened too; new files are never made with them.
//
// A file created with every flag set is RC4-encrypted (revision 3, or 2
// before PDF 1.4) unless AES-128 is asked for; AES-128 output encrypts
// strings and streams alike through the one /StdCF filter, the form every
// common reader opens (poppler refuses a revision-4 file whose /StrF and
// /StmF differ). A file with only some flags set is written through the
// /StdCF filter too, /Identity naming what stays in clear.

#include "DOD/COS/Crypt/SecurityHandler.h"

namespace Corvanta {
namespace DOD {
namespace COS {

class Dictionary;

class StandardSecurityHandler : public SecurityHandler {
public:
    // Permission bits that must be set in every value (bits 7, 8, 13 to 32)
    // and the value granting everything.
    static constexpr std::uint32_t kRequiredPermissionBits = 0xFFFFF0C0u;
    static constexpr std::uint32_t kAllPermissions = 0xFFFFFFFCu;

    // The cipher of a file to be created.
    enum Cipher : std::int32_t {
        // RC4 when strings, streams and embedded files are all encrypted,
        // AES-128 crypt filters when some stay in clear.
        CipherChosenByFlags = 0,
        // AES-128 (AESV2) for everything encrypted; needs PDF 1.5 or later
        // and a 128-bit key (KeyLengthDefault, KeyLength128 or
        // KeyLengthMaximum).
        CipherAES128 = 1,
    };

    // A handler for creating a file. Passwords are at most 32 bytes of 0x20 to
    // 0x7E or 0xA0 to 0xFF; at least one must be given. An empty owner
    // password stands for the user password. Permissions must have bits 1 and
    // 2 clear and bits 7, 8 and 13 to 32 set; at least one of the three flags
    // must be true; AES-128 takes no key length but 128 bits. Throws
    // ERR_WRONG_PARAM otherwise.
    StandardSecurityHandler(const Std::String& userPassword, const Std::String& ownerPassword,
                            std::uint32_t permissions, bool encryptStrings, bool encryptStreams,
                            bool encryptEmbeddedFiles, KeyLength keyLength, Cipher cipher = CipherChosenByFlags);
    // A handler for opening a file with `password` (tried as the user and then
    // as the owner password; may be empty).
    explicit StandardSecurityHandler(const Std::String& password);

    void OnDocumentCreate(Object& encryptDictionary, PDFVersion version, const Std::String& id0,
                          const Std::String& id1) override;
    void OnDocumentOpen(const Object& encryptDictionary, PDFVersion version, const Std::String& id0,
                        const Std::String& id1, std::uint8_t cryptVersion) override;
    // A file whose strings and streams are in clear and whose attachments
    // alone are encrypted (/StmF and /StrF /Identity, /EFF a crypt filter)
    // opens when the password is wrong (the document takes no key): this
    // handler then stays locked, and every key asked of it fails with
    // ERR_PDF_WRONG_PASSWORD, so that an attachment's data asks for the
    // password (the file key stays empty, as after any open that failed).
    // Unlock tries another password on the dictionary of the last open: ERR_PDF_WRONG_PASSWORD leaves it locked, success gives the keys
    // from then on; nothing to do when it is not locked, ERR_NOT_INITIALIZED
    // before any open. The caller holds the document's lock.
    bool IsLocked() const { return openDictionary && !opened; }
    void Unlock(const Std::String& password);
    void GetEncryptionKey(EncryptionData& key) const override;
    void GetEncryptionKey(const Object& cryptFilter, EncryptionData& key) const override;
    // The standard handler has no method of its own: always ERR_PDF_STRUCTURE.
    void Decrypt(const Object& cryptFilter, Object& object, ObjectNumber objectNumber,
                 GenerationNumber generation) override;
    bool GetEncryptMetadata() const override { return encryptMetadata; }
    // The file opened is AES-256-encrypted (revision 5 or 6): its crypt
    // filters take the 32-byte file key as it is (AESV3).
    bool IsAES256() const override { return aes256; }

    std::uint32_t GetPermissions() const { return permissions; }
    KeyLength GetKeyLength() const { return keyLength; }
    Cipher GetCipher() const { return cipher; }

private:
    // OnDocumentOpen, once the open's values are kept.
    void Authenticate(const Object& encryptDictionary, PDFVersion version, const Std::String& id0,
                      std::uint8_t cryptVersion);
    // The values of the last open, for Unlock; and whether it authenticated.
    ObjectPtr openDictionary;
    PDFVersion openVersion = PDFVersion();
    Std::String openId0;
    std::uint8_t openCryptVersion = 0;
    bool opened = false;
    // OnDocumentOpen for revisions 5 and 6.
    void OpenAES256(const Dictionary& encrypt, std::int64_t R, std::uint8_t cryptVersion);

    EncryptionData password;
    EncryptionData userPassword;
    EncryptionData ownerPassword;
    bool encryptStrings = false;
    bool encryptStreams = false;
    bool encryptEmbeddedFiles = false;
    std::uint8_t keyBits = 40;
    KeyLength keyLength = KeyLength40;
    Cipher cipher = CipherChosenByFlags;
    EncryptionData encryptionKey;
    std::uint32_t permissions = 0;
    bool encryptMetadata = true;
    // The key proved to have another length than the dictionary states.
    bool lengthCorrected = false;
    bool aes256 = false;
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
