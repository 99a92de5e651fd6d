#include "DOD/Util/Error.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/MachineFailure.h"

#include <cmath>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

const std::size_t kMaxPassword = 32;
const char* const kStandard = "Standard";
const char* const kStdCF = "StdCF";
const char* const kIdentity = "Identity";

EncryptionData Bytes(const Std::String& s)
{
    return EncryptionData(s.begin(), s.end());
}
Std::String Text(const EncryptionData& d)
{
    return Std::String(d.begin(), d.end());
}

// Passwords are at most 32 bytes and hold no control characters (C0, DEL, C1).
void CheckPassword(const Std::String& password, const char* function, unsigned line)
{
    if (password.size() > kMaxPassword)
        throw Error(ERR_WRONG_PARAM, function, line, std::int64_t(password.size()));
    for (unsigned char c : password)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            throw Error(ERR_WRONG_PARAM, function, line, c);
}

bool IsName(const ConstObjectPtr& o)
{
    return o && o->type == OBJ_NAME;
}

// An integer value: a number whose text is an integer, or a real with no
// fraction ("128.0", as some writers put it).
bool ReadInteger(const ConstObjectPtr& o, std::int64_t& value)
{
    if (!o || o->type != OBJ_NUMERIC)
        return false;
    try {
        value = o->ToInt();
        return true;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // Not read as an integer: the reading as a real below decides.
    }
    try {
        const double d = o->ToDouble();
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
            return false;
        value = std::int64_t(d);
        return true;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
}

// The key length in bits that a crypt filter's /Length gives, or 0 when it
// has none. Writers give it in bytes (5 to 16, as Acrobat does) or in bits
// (40 to 128, as ISO 32000-1 words it); anything else is ERR_PDF_SYNTAX.
unsigned CryptFilterBits(const Object& cryptFilter)
{
    if (cryptFilter.type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const ConstObjectPtr length = cryptFilter.dictionary.Get("Length");
    if (!length)
        return 0;
    std::int64_t value = 0;
    if (!ReadInteger(length, value))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (value >= 5 && value <= 16)
        return unsigned(value) * 8;
    if (value >= 40 && value <= 128 && value % 8 == 0)
        return unsigned(value);
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, value);
}

// For /V 4 without a top-level /Length: the length of the default crypt
// filter for streams (else for strings), 128 bits when neither says.
std::uint8_t DefaultFilterBits(const Dictionary& encrypt)
{
    const ConstObjectPtr filters = encrypt.Get("CF");
    if (filters && filters->type == OBJ_DICTIONARY)
        for (const char* key : {"StmF", "StrF"}) {
            const ConstObjectPtr name = encrypt.Get(key);
            if (!IsName(name) || name->value == kIdentity)
                continue;
            const ConstObjectPtr filter = filters->dictionary.Get(name->value);
            if (!filter)
                continue;
            try {
                if (const unsigned bits = CryptFilterBits(*filter))
                    return std::uint8_t(bits);
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                // Reported when the filter is used; here only the default is sought.
            }
        }
    return 128;
}

ObjectPtr MakeName(const char* name)
{
    return std::make_shared<Object>(Std::String(name), true);
}
ObjectPtr MakeInteger(long long value)
{
    return std::make_shared<Object>(value);
}

} // namespace

StandardSecurityHandler::StandardSecurityHandler(const Std::String& userPassword, const Std::String& ownerPassword,
                                                 std::uint32_t permissions, bool encryptStrings, bool encryptStreams,
                                                 bool encryptEmbeddedFiles, KeyLength keyLength, Cipher cipher)
{
    if (!userPassword.empty())
        CheckPassword(userPassword, CORVANTA_HERE);
    if (userPassword.empty() && ownerPassword.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CheckPassword(ownerPassword, CORVANTA_HERE);
    if (permissions & 3u)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(permissions));
    if ((permissions & kRequiredPermissionBits) != kRequiredPermissionBits)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(permissions));
    if (!encryptStrings && !encryptStreams && !encryptEmbeddedFiles)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (cipher != CipherChosenByFlags && cipher != CipherAES128)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(cipher));
    // AES-128 has a 128-bit key; a shorter one asked for is refused rather
    // than silently lengthened.
    if (cipher == CipherAES128 && keyLength != KeyLengthDefault && keyLength != KeyLength128 &&
        keyLength != KeyLengthMaximum)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(keyLength));

    this->userPassword = Bytes(userPassword);
    // Without an owner password the user password serves as both, as the
    // standard's algorithm for /O does.
    this->ownerPassword = ownerPassword.empty() ? this->userPassword : Bytes(ownerPassword);
    this->password = this->ownerPassword;
    this->permissions = permissions;
    this->encryptStrings = encryptStrings;
    this->encryptStreams = encryptStreams;
    this->encryptEmbeddedFiles = encryptEmbeddedFiles;
    this->keyLength = keyLength;
    this->cipher = cipher;
}

StandardSecurityHandler::StandardSecurityHandler(const Std::String& password)
{
    CheckPassword(password, CORVANTA_HERE);
    this->password = Bytes(password);
}

void StandardSecurityHandler::OnDocumentCreate(Object& encryptDictionary, PDFVersion version, const Std::String& id0,
                                               const Std::String& /*id1*/)
{
    if (ownerPassword.empty())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (encryptStreams != encryptEmbeddedFiles)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    const bool partial = !encryptStrings || !encryptStreams;
    const bool aes = partial || cipher == CipherAES128;
    // AES-128 goes through crypt filters (/V 4), which PDF 1.5 brought: an
    // older file cannot have it, and falls back to no other cipher.
    if (cipher == CipherAES128 && version < PDF_VERSION_1_5)
        throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, std::int64_t(version));

    std::uint8_t revision, cryptVersion;
    if (version >= PDF_VERSION_1_4) {
        if (keyLength == KeyLengthDefault)
            keyLength = KeyLength40;
        else if (keyLength == KeyLengthMaximum)
            keyLength = KeyLength128;
        if (keyLength >= KeyLength40 && keyLength <= KeyLength128)
            keyBits = std::uint8_t(40 + 8 * (keyLength - 1));
        revision = aes ? 4 : 3;
        cryptVersion = aes ? 4 : 2;
        if (aes) {
            // The AESV2 crypt filter's key is always 128 bits; a shorter
            // file key could never be used with it.
            keyLength = KeyLength128;
            keyBits = 128;
        }
    } else {
        if (keyLength != KeyLengthDefault && keyLength != KeyLength40 && keyLength != KeyLengthMaximum)
            throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, std::int64_t(keyLength));
        keyLength = KeyLength40;
        keyBits = 40;
        revision = 2;
        cryptVersion = 1;
    }

    const EncryptionData fileId = Bytes(id0);
    const EncryptionData O = Encrypt_Algorithm_3_3(ownerPassword, userPassword, keyBits, revision);
    const EncryptionData U = revision == 2
                                 ? Encrypt_Algorithm_3_4(userPassword, fileId, keyBits, revision, O, permissions, true)
                                 : Encrypt_Algorithm_3_5(userPassword, fileId, keyBits, revision, O, permissions, true);
    EncryptionData key = Encrypt_Algorithm_3_2(userPassword, fileId, keyBits, revision, O, permissions, true);

    encryptDictionary.MakeDictionary();
    Dictionary& d = encryptDictionary.dictionary;
    d.Set("Filter", MakeName(kStandard));
    d.Set("V", MakeInteger(cryptVersion));
    if (cryptVersion == 2 || cryptVersion == 4)
        d.Set("Length", MakeInteger(keyBits));
    if (aes) {
        auto stdCF = std::make_shared<Object>();
        stdCF->MakeDictionary();
        stdCF->dictionary.Set("Length", MakeInteger(16));
        stdCF->dictionary.Set("CFM", MakeName("AESV2"));
        stdCF->dictionary.Set("AuthEvent", MakeName("DocOpen"));
        auto filters = std::make_shared<Object>();
        filters->MakeDictionary();
        filters->dictionary.Set(kStdCF, stdCF);
        d.Set("CF", filters);
        d.Set("StrF", MakeName(encryptStrings ? kStdCF : kIdentity));
        d.Set("StmF", MakeName(encryptStreams ? kStdCF : kIdentity));
        d.Set("EFF", MakeName(encryptEmbeddedFiles ? kStdCF : kIdentity));
    }
    d.Set("R", MakeInteger(revision));
    d.Set("O", std::make_shared<Object>(Text(O), false));
    d.Set("U", std::make_shared<Object>(Text(U), false));
    d.Set("P", MakeInteger(std::int32_t(permissions)));
    if (version >= PDF_VERSION_1_5 && cryptVersion == 4)
        d.Set("EncryptMetadata", std::make_shared<Object>(true));

    encryptionKey.swap(key);
    encryptMetadata = true;
    permissions = kAllPermissions; // the creator holds every right
}

void StandardSecurityHandler::OnDocumentOpen(const Object& encryptDictionary, PDFVersion version,
                                             const Std::String& id0, const Std::String& /*id1*/,
                                             std::uint8_t cryptVersion)
{
    opened = false;
    openDictionary = std::make_shared<Object>(encryptDictionary);
    openVersion = version;
    openId0 = id0;
    openCryptVersion = cryptVersion;
    Authenticate(encryptDictionary, version, id0, cryptVersion);
    opened = true;
}

void StandardSecurityHandler::Unlock(const Std::String& newPassword)
{
    if (!openDictionary)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (opened)
        return;
    CheckPassword(newPassword, CORVANTA_HERE);
    EncryptionData previous = Bytes(newPassword);
    std::swap(password, previous);
    try {
        Authenticate(*openDictionary, openVersion, openId0, openCryptVersion);
    } catch (...) {
        std::swap(password, previous);
        throw;
    }
    opened = true;
}

void StandardSecurityHandler::Authenticate(const Object& encryptDictionary, PDFVersion version, const Std::String& id0,
                                           std::uint8_t cryptVersion)
{
    if (encryptDictionary.type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const Dictionary& d = encryptDictionary.dictionary;

    const ConstObjectPtr filter = d.Get("Filter");
    if (!filter)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    if (!IsName(filter) || filter->value.empty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (version >= PDF_VERSION_1_3) {
        const ConstObjectPtr subFilter = d.Get("SubFilter");
        if (subFilter && !IsName(subFilter))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }
    const bool standard = filter->value == kStandard;

    std::int64_t R = 0;
    const bool haveR = ReadInteger(d.Get("R"), R);
    // AES-256 (revisions 5 and 6, /V 5) has its own values (48-byte /O and
    // /U, /OE and /UE, /Length 256): see OpenAES256.
    if (standard && ((haveR && (R == 5 || R == 6)) || cryptVersion >= 5)) {
        OpenAES256(d, R, cryptVersion);
        return;
    }

    // A /Length that is no key length (bytes where bits belong, a length
    // the revision cannot have) is only a first guess: see below.
    std::uint8_t bits = 0; // 0: no usable /Length
    if (const ConstObjectPtr length = d.Get("Length")) {
        std::int64_t value = 0;
        if (!ReadInteger(length, value))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        if (value >= 40 && value <= 128 && value % 8 == 0)
            bits = std::uint8_t(value);
        else if (value >= 5 && value <= 16)
            bits = std::uint8_t(value * 8);
    }

    if (!standard)
        throw Error(ERR_PDF_INCOMPATIBLE_SEC_HANDLER, CORVANTA_HERE);

    if (!haveR || R < 2 || R > 4)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, R);

    // /O and /U are required by this handler and are exactly 32 bytes.
    EncryptionData values[2];
    const char* const valueKeys[2] = {"O", "U"};
    for (int k = 0; k < 2; ++k) {
        const ConstObjectPtr value = d.Get(valueKeys[k]);
        if (!value || value->type != OBJ_STRING || value->value.size() != 32)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, value ? std::int64_t(value->value.size()) : -1);
        values[k] = Bytes(value->value);
    }

    if (const ConstObjectPtr p = d.Get("P")) {
        std::int64_t value = 0;
        if (!ReadInteger(p, value))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        permissions = std::uint32_t(std::uint64_t(value));
    }

    // /EncryptMetadata enters the key of revision 4. Files with an older
    // header version but revision 4 exist, so a boolean is honoured whatever
    // the version; only from PDF 1.5 on is another kind refused.
    bool metadata = true;
    if (const ConstObjectPtr m = d.Get("EncryptMetadata")) {
        if (m->type == OBJ_BOOLEAN)
            metadata = m->ToBoolean();
        else if (version >= PDF_VERSION_1_5)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }

    const unsigned V = cryptVersion;
    const bool paired = (R == 2 && V <= 1) || (R == 3 && V >= 1 && V <= 3) || (R == 4 && V == 4);
    if (!paired)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, R * 1000000 + V);

    // Key length: /V 0 and 1 are 40-bit RC4 whatever /Length says; /V 4 without
    // /Length takes its crypt filter's length; otherwise /Length, 40 by default.
    if (V <= 1)
        keyBits = 40;
    else if (bits)
        keyBits = bits;
    else
        keyBits = V == 4 ? DefaultFilterBits(d) : 40;
    keyLength = KeyLength(keyBits / 8 - 4);
    encryptMetadata = metadata;

    const EncryptionData fileId = Bytes(id0);
    const std::uint8_t revision = std::uint8_t(R);
    // Writers put /Length in bytes, leave it out where the revision needs
    // 128 bits, or state one the key does not have: before the password is
    // called wrong, the other key lengths are tried, the common ones first.
    // Revision 2 keys are always 40 bits.
    std::vector<std::uint8_t> lengths{keyBits};
    if (revision >= 3)
        for (unsigned other : {128u, 40u, 48u, 56u, 64u, 72u, 80u, 88u, 96u, 104u, 112u, 120u})
            if (other != keyBits)
                lengths.push_back(std::uint8_t(other));
    for (const std::uint8_t candidate : lengths) {
        const bool user = Encrypt_Algorithm_3_6(password, fileId, candidate, revision, values[0], values[1],
                                                permissions, metadata, encryptionKey);
        if (!user && !Encrypt_Algorithm_3_7(password, fileId, candidate, revision, values[0], values[1], permissions,
                                            metadata, encryptionKey))
            continue;
        if (!user)
            permissions = kAllPermissions;
        // Crypt filters that state the dictionary's wrong length use the
        // file key all the same.
        lengthCorrected = candidate != keyBits;
        keyBits = candidate;
        keyLength = KeyLength(keyBits / 8 - 4);
        return;
    }
    throw Error(ERR_PDF_WRONG_PASSWORD, CORVANTA_HERE);
}

void StandardSecurityHandler::OpenAES256(const Dictionary& d, std::int64_t R, std::uint8_t cryptVersion)
{
    // Revision 5 (an Adobe extension level of PDF 1.7) and revision 6
    // (PDF 2.0) differ only in the password hash; both go with /V 5.
    if ((R != 5 && R != 6) || cryptVersion != 5)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, R * 1000000 + cryptVersion);
    // /O and /U hold a 32-byte hash and two 8-byte salts (some writers pad
    // them with zeros to 127 bytes); /OE and /UE the wrapped 32-byte key.
    EncryptionData values[4];
    const char* const valueKeys[4] = {"O", "U", "OE", "UE"};
    const std::size_t sizes[4] = {48, 48, 32, 32};
    for (int k = 0; k < 4; ++k) {
        const ConstObjectPtr value = d.Get(valueKeys[k]);
        if (!value || value->type != OBJ_STRING || value->value.size() < sizes[k])
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, value ? std::int64_t(value->value.size()) : -1);
        values[k] = Bytes(value->value);
    }
    if (const ConstObjectPtr p = d.Get("P")) {
        std::int64_t value = 0;
        if (!ReadInteger(p, value))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        permissions = std::uint32_t(std::uint64_t(value));
    }
    bool metadata = true;
    if (const ConstObjectPtr m = d.Get("EncryptMetadata")) {
        if (m->type != OBJ_BOOLEAN)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        metadata = m->ToBoolean();
    }
    // Known before the password is: a handler left locked (IsLocked) still
    // names the filters it will serve once unlocked.
    aes256 = true;
    bool owner = false;
    if (!Encrypt_Algorithm_2_A(password, std::uint8_t(R), values[0], values[1], values[2], values[3], encryptionKey,
                               owner))
        throw Error(ERR_PDF_WRONG_PASSWORD, CORVANTA_HERE);
    if (owner)
        permissions = kAllPermissions;
    encryptMetadata = metadata;
    aes256 = true;
    keyBits = 128; // the nearest that the key length can say; the key is 32 bytes
    keyLength = KeyLength128;
    cipher = CipherAES128;
}

void StandardSecurityHandler::GetEncryptionKey(EncryptionData& key) const
{
    // Empty after an open that failed: only a file with crypt filters opens
    // locked, and those take their keys through the filters.
    key = encryptionKey;
}

void StandardSecurityHandler::GetEncryptionKey(const Object& cryptFilter, EncryptionData& key) const
{
    if (IsLocked())
        throw Error(ERR_PDF_WRONG_PASSWORD, CORVANTA_HERE);
    // AES-256 crypt filters (AESV3, /Length 32 or 256) use the file key.
    if (aes256) {
        if (cryptFilter.type != OBJ_DICTIONARY)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        key = encryptionKey;
        return;
    }
    unsigned bits = CryptFilterBits(cryptFilter);
    if (!bits)
        bits = keyBits;
    // Every crypt filter uses the file key.
    if (bits != keyBits && !lengthCorrected)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, bits);
    key = encryptionKey;
}

void StandardSecurityHandler::Decrypt(const Object& /*cryptFilter*/, Object& /*object*/, ObjectNumber /*objectNumber*/,
                                      GenerationNumber /*generation*/)
{
    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
