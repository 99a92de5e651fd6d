// Decryption of the objects read from an encrypted file. Files of /V 1 and 2
// use RC4 with the file key for every string and stream; crypt filters
// (/V 4) are not handled yet and are refused.

#include "DOD/COS/Document.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

bool IsMetadataStream(const Object& object)
{
    const ConstObjectPtr type = object.dictionary.Get("Type");
    return type && type->type == OBJ_NAME && type->value == "Metadata";
}

} // namespace

void Document::DecryptObjectData(Object& object, ObjectNumber objNum, GenerationNumber genNum) const
{
    if (objNum == 0 || genNum == kNoGeneration)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!encrypt)
        return;

    const auto decryptBytes = [&](Std::String& bytes) {
        if (bytes.empty())
            return;
        if (cryptVersion > 4)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, std::int64_t(cryptVersion));
        if (cryptVersion == 0 || cryptVersion == 3)
            throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, std::int64_t(cryptVersion));
        if (cryptVersion == 4)
            throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, std::int64_t(cryptVersion));
        Encrypt_Algorithm_3_1(bytes, objNum, genNum, encryptionKey, CipherRC4, true);
    };

    switch (object.type) {
    case OBJ_STRING:
        decryptBytes(object.value);
        return;
    case OBJ_ARRAY:
        for (const ObjectPtr& item : object.array.items)
            if (item)
                DecryptObjectData(*item, objNum, genNum);
        return;
    case OBJ_DICTIONARY:
    case OBJ_STREAM:
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
            if (const ObjectPtr& value = object.dictionary[i].object)
                DecryptObjectData(*value, objNum, genNum);
        // A file that leaves its metadata unencrypted says so, and its
        // metadata streams are then read as they stand.
        if (object.type == OBJ_STREAM &&
            !(securityHandler && !securityHandler->GetEncryptMetadata() && IsMetadataStream(object)))
            decryptBytes(object.value);
        return;
    default:
        return;
    }
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
