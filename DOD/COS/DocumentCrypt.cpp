// Per-object encryption and decryption: every string and every stream's data
// of an encrypted file is enciphered on its own, with a key derived from the
// file key and the object's number and generation. /V 1 and 2 use RC4 with
// the file key everywhere; /V 4 chooses a crypt filter per string and stream
// (the document's defaults, or a stream's own leading Crypt filter), whose
// method is RC4 (V2) or AES-128 (AESV2); /V 5 the same with AES-256
// (AESV3), which takes the file key itself for every object.

#include "DOD/COS/Document.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

const char* const kIdentity = "Identity";
const char* const kCrypt = "Crypt";

bool IsName(const ConstObjectPtr& o, const char* name)
{
    return o && o->type == OBJ_NAME && o->value == name;
}

bool IsNullOrAbsent(const ConstObjectPtr& o)
{
    return !o || o->type == OBJ_NULL;
}

// A signature or document time-stamp dictionary, as its type says (an
// untyped one is encrypted like any other dictionary, as qpdf does).
bool IsSignature(const Dictionary& d)
{
    const ConstObjectPtr type = d.Get("Type");
    return IsName(type, "Sig") || IsName(type, "DocTimeStamp");
}

// The encryption state of one document, gathered for one walk over an object.
struct CryptState {
    const Document& document;
    std::uint8_t cryptVersion;
    const EncryptionData& fileKey;
    const Object* cryptFilters; // the /CF dictionary, or null
    const Std::String& stmF;
    const Std::String& strF;
    const Std::String& eff;
    SecurityHandler* handler;
    bool strict;
    bool encryptMetadata;
};

// Walks one object, encrypting or decrypting each string and stream's data
// in place. The crypt filters met are resolved once per walk.
class ObjectCipher {
public:
    ObjectCipher(const CryptState& state, ObjectNumber objNum, GenerationNumber genNum, bool decrypt)
        : s(state), n(objNum), g(genNum), decrypt(decrypt)
    {
    }

    void Walk(Object& object)
    {
        switch (object.type) {
        case OBJ_STRING:
            if (!object.value.empty())
                Apply(object, StringFilter());
            return;
        case OBJ_ARRAY:
            for (const ObjectPtr& item : object.array.items)
                if (item)
                    Walk(*item);
            return;
        case OBJ_DICTIONARY:
        case OBJ_STREAM: {
            // A signature's /Contents is never encrypted: the signed bytes
            // are those of the file as written.
            const bool signature = object.type == OBJ_DICTIONARY && IsSignature(object.dictionary);
            for (std::size_t i = 0; i < object.dictionary.Size(); ++i) {
                const ObjectPtr& value = object.dictionary[i].object;
                if (!value || (signature && object.dictionary[i].key == "Contents" && value->type == OBJ_STRING))
                    continue;
                Walk(*value);
            }
            if (object.type == OBJ_STREAM && !object.value.empty())
                Apply(object, StreamFilter(object));
            return;
        }
        default:
            return;
        }
    }

private:
    enum class Method { Identity, RC4, AES, AES256, Handler };
    struct Resolved {
        Std::String name;
        Method method = Method::Identity;
        EncryptionData key;
        ConstObjectPtr filter; // for Method::Handler
    };

    const CryptState& s;
    const ObjectNumber n;
    const GenerationNumber g;
    const bool decrypt;
    std::vector<Resolved> resolved;

    void CheckVersion() const
    {
        if (s.cryptVersion > 5)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, std::int64_t(s.cryptVersion));
        if (s.cryptVersion == 0 || s.cryptVersion == 3)
            throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, std::int64_t(s.cryptVersion));
    }

    // The crypt filter of a string: before /V 4 the name is not used.
    const Std::String& StringFilter() const
    {
        CheckVersion();
        return s.strF;
    }

    // The crypt filter of a stream with data. Decryption takes a leading
    // Crypt filter out of the stream's dictionary.
    Std::String StreamFilter(Object& stream) const
    {
        CheckVersion();
        if (s.cryptVersion < 4)
            return s.stmF;
        Std::String name;
        const bool own = decrypt ? TakeOwnFilter(stream.dictionary, name) : FindOwnFilter(stream.dictionary, name);
        if (own)
            return name;
        const ConstObjectPtr type = stream.dictionary.Get("Type");
        // A file that keeps its metadata in clear says so in /EncryptMetadata;
        // its metadata streams are neither decrypted nor encrypted.
        if (!s.encryptMetadata && IsName(type, "Metadata"))
            return kIdentity;
        // An attachment's data takes the embedded-file filter, also where
        // its stream lacks its /Type (only the way to it tells it then).
        if (s.eff != s.stmF &&
            (IsName(type, "EmbeddedFile") || (IsNullOrAbsent(type) && s.document.IsAttachmentStream(n))))
            return s.eff;
        return s.stmF;
    }

    // A value of the stream's dictionary, with one reference followed (read
    // without decryption: only names and their containers matter here).
    ConstObjectPtr Resolve(const ConstObjectPtr& value) const
    {
        if (!value || value->type != OBJ_REFERENCE)
            return value;
        return s.document.ReadIndirectObjectInternal(value->objNum, value->genNum, false, true, false);
    }

    // The first of /DecodeParms and /DecodeParams in dictionary order; its
    // key in `key`.
    static ObjectPtr Parameters(const Dictionary& d, Std::String& key)
    {
        for (std::size_t i = 0; i < d.Size(); ++i)
            if (d[i].key == "DecodeParms" || d[i].key == "DecodeParams") {
                key = d[i].key;
                return d[i].object;
            }
        return nullptr;
    }

    // The crypt filter named by a Crypt filter's parameters: /Name, or
    // Identity without one. On decryption /Name must be a name; on
    // encryption a null /Name means none as well.
    Std::String NameIn(const ConstObjectPtr& parameters) const
    {
        if (IsNullOrAbsent(parameters))
            return kIdentity;
        if (parameters->type != OBJ_DICTIONARY)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        const ConstObjectPtr name = Resolve(parameters->dictionary.Get("Name"));
        if (!name || (!decrypt && name->type == OBJ_NULL))
            return kIdentity;
        if (name->type != OBJ_NAME)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return name->value;
    }

    // Decryption: a Crypt filter at the head of the stream's chain names its
    // crypt filter and leaves the chain, with its parameters, so that the
    // rest decodes as usual. Only the head may be a Crypt filter.
    bool TakeOwnFilter(Dictionary& d, Std::String& name) const
    {
        const ConstObjectPtr filter = Resolve(d.Get("Filter"));
        if (IsNullOrAbsent(filter))
            return false;
        Std::String parametersKey;
        const ConstObjectPtr parameters = Resolve(Parameters(d, parametersKey));
        const auto dropChain = [&d] {
            d.Erase("Filter");
            d.Erase("DecodeParms");
            d.Erase("DecodeParams");
        };

        if (filter->type == OBJ_NAME) {
            if (filter->value != kCrypt)
                return false;
            if (parameters && parameters->type != OBJ_DICTIONARY)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            name = NameIn(parameters);
            dropChain();
            return true;
        }
        if (filter->type != OBJ_ARRAY)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, std::int64_t(filter->type));
        const Array& chain = filter->array;
        if (chain.Empty())
            return false;
        if (parameters && (parameters->type != OBJ_ARRAY || parameters->array.Size() != chain.Size()))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        for (std::size_t i = 1; i < chain.Size(); ++i)
            if (IsName(chain[i], kCrypt))
                throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, std::int64_t(i));
        const ConstObjectPtr first = Resolve(chain[0]);
        if (!first || first->type != OBJ_NAME)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        ConstObjectPtr firstParameters;
        if (parameters) {
            firstParameters = Resolve(parameters->array[0]);
            if (firstParameters && firstParameters->type != OBJ_DICTIONARY && firstParameters->type != OBJ_NULL)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        }
        if (first->value != kCrypt)
            return false;
        name = NameIn(firstParameters);

        if (chain.Size() == 1) {
            dropChain();
            return true;
        }
        // The rest of the chain as direct values; an indirect array the
        // stream refers to is left as it is in the file.
        auto rest = std::make_shared<Object>(*filter);
        rest->array.Erase(0);
        d.Set("Filter", rest);
        if (parameters) {
            auto restParameters = std::make_shared<Object>(*parameters);
            restParameters->array.Erase(0);
            d.Set(parametersKey, restParameters);
        }
        return true;
    }

    // Encryption: the stream's own crypt filter, when its chain begins with a
    // Crypt filter. The dictionary is not changed: a reader decrypts with
    // the filter the stream names, so the data is encrypted with the same one.
    bool FindOwnFilter(const Dictionary& d, Std::String& name) const
    {
        const ConstObjectPtr filter = Resolve(d.Get("Filter"));
        if (IsNullOrAbsent(filter))
            return false;
        Std::String parametersKey;
        const ConstObjectPtr parameters = Resolve(Parameters(d, parametersKey));
        ConstObjectPtr first, firstParameters;
        if (filter->type == OBJ_NAME) {
            first = filter;
            if (!IsNullOrAbsent(parameters) && parameters->type != OBJ_DICTIONARY)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            firstParameters = parameters;
        } else if (filter->type == OBJ_ARRAY) {
            if (filter->array.Empty())
                return false;
            first = Resolve(filter->array[0]);
            if (IsNullOrAbsent(first))
                return false;
            if (first->type != OBJ_NAME)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            if (!IsNullOrAbsent(parameters)) {
                if (parameters->type != OBJ_ARRAY)
                    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                if (!parameters->array.Empty()) {
                    firstParameters = Resolve(parameters->array[0]);
                    if (!IsNullOrAbsent(firstParameters) && firstParameters->type != OBJ_DICTIONARY)
                        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                }
            }
        } else {
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, std::int64_t(filter->type));
        }
        if (first->value != kCrypt)
            return false;
        name = NameIn(firstParameters);
        return true;
    }

    // How a crypt filter name is applied; looked up once per walk.
    const Resolved& Lookup(const Std::String& name)
    {
        for (const Resolved& r : resolved)
            if (r.name == name)
                return r;
        Resolved r;
        r.name = name;
        if (s.cryptVersion < 4) {
            r.method = Method::RC4;
            r.key = s.fileKey;
        } else if (name != kIdentity) {
            ConstObjectPtr filter = s.cryptFilters ? s.cryptFilters->dictionary.Get(name) : nullptr;
            if (!filter)
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, name);
            filter = Resolve(filter);
            if (filter->type != OBJ_DICTIONARY)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, name);
            const ConstObjectPtr type = filter->dictionary.Get("Type");
            if (s.strict && type && !IsName(type, "CryptFilter"))
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, name);
            const ConstObjectPtr cfm = filter->dictionary.Get("CFM");
            if (cfm && cfm->type != OBJ_NAME)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, name);
            if (!cfm || cfm->value == "None") {
                r.method = Method::Handler;
                r.filter = filter;
            } else if (cfm->value == "V2" || cfm->value == "AESV2") {
                r.method = cfm->value == "V2" ? Method::RC4 : Method::AES;
                s.handler->GetEncryptionKey(*filter, r.key);
            } else if (cfm->value == "AESV3" && s.handler->IsAES256()) {
                r.method = Method::AES256;
                s.handler->GetEncryptionKey(*filter, r.key);
            } else {
                throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, cfm->value);
            }
        }
        resolved.push_back(std::move(r));
        return resolved.back();
    }

    // Applies the crypt filter `name` to a string or to a stream's data.
    void Apply(Object& object, const Std::String& name)
    {
        const Resolved& r = Lookup(name);
        switch (r.method) {
        case Method::Identity:
            return;
        case Method::Handler:
            s.handler->Decrypt(*r.filter, object, n, g);
            return;
        case Method::RC4:
        case Method::AES:
            Encrypt_Algorithm_3_1(object.value, n, g, r.key, r.method == Method::AES ? CipherAES : CipherRC4, decrypt);
            return;
        case Method::AES256:
            Encrypt_AESV3(object.value, r.key, decrypt);
            return;
        }
    }
};

// Bounds of the walk that finds attachment streams: nesting of name-tree
// and page-tree nodes, and objects read in all (far above any real file).
constexpr std::size_t kMaxAttachmentWalkDepth = 256;
constexpr std::size_t kMaxAttachmentWalkReads = std::size_t(1) << 20;

} // namespace

bool Document::IsAttachmentStream(ObjectNumber objNum) const
{
    if (!attachmentStreamsFound) {
        // Set first: a read on the way that asks again finds what is known.
        attachmentStreamsFound = true;
        FindAttachmentStreams();
    }
    return attachmentStreams.count(objNum) != 0;
}

void Document::FindAttachmentStreams() const
{
    std::unordered_set<ObjectNumber> visited;
    std::size_t reads = 0;
    // A value with one reference followed, as a skeleton without decryption
    // (names, references and containers are all the walk looks at); null
    // for what cannot be read, for an object met before and past the bound.
    const auto follow = [&](const ConstObjectPtr& value) -> ConstObjectPtr {
        if (!value || value->type != OBJ_REFERENCE)
            return value;
        if (reads >= kMaxAttachmentWalkReads || !visited.insert(value->objNum).second)
            return nullptr;
        ++reads;
        try {
            return ReadIndirectObjectInternal(value->objNum, value->genNum, false, true, false);
        } catch (const Error& e) {
            if (!IsDamage(e.Code()) && e.Code() != ERR_OBJECT_NOT_FOUND && e.Code() != ERR_WRONG_PARAM)
                throw;
            return nullptr;
        }
    };
    const auto dictionaryOf = [&](const ConstObjectPtr& value) -> ConstObjectPtr {
        const ConstObjectPtr object = follow(value);
        return object && (object->type == OBJ_DICTIONARY || object->type == OBJ_STREAM) ? object : nullptr;
    };
    const auto arrayOf = [&](const ConstObjectPtr& value) -> ConstObjectPtr {
        const ConstObjectPtr object = follow(value);
        return object && object->type == OBJ_ARRAY ? object : nullptr;
    };
    // The streams the /EF entry of an attached file (its /Filespec dictionary) refers to.
    const auto takeFileSpec = [&](const ConstObjectPtr& spec) {
        const ConstObjectPtr fileSpec = dictionaryOf(spec);
        if (!fileSpec)
            return;
        const ConstObjectPtr files = dictionaryOf(fileSpec->dictionary.Get("EF"));
        if (!files)
            return;
        for (std::size_t i = 0; i < files->dictionary.Size(); ++i) {
            const ConstObjectPtr& file = files->dictionary[i].object;
            if (file && file->type == OBJ_REFERENCE)
                attachmentStreams.insert(file->objNum);
        }
    };
    // Walks a tree of nodes from `root`, handing each node to `visit`;
    // `kids` names the key of the nodes below.
    const auto walk = [&](const ConstObjectPtr& root, const char* kids,
                          const std::function<void(const Object&)>& visit) {
        std::vector<std::pair<ConstObjectPtr, std::size_t>> stack;
        if (const ConstObjectPtr node = dictionaryOf(root))
            stack.emplace_back(node, 0);
        while (!stack.empty()) {
            const ConstObjectPtr node = stack.back().first;
            const std::size_t depth = stack.back().second;
            stack.pop_back();
            visit(*node);
            if (depth + 1 >= kMaxAttachmentWalkDepth)
                continue;
            const ConstObjectPtr below = arrayOf(node->dictionary.Get(kids));
            if (!below)
                continue;
            // Pushed last first, so that nodes are visited in order.
            for (std::size_t i = below->array.Size(); i-- > 0;)
                if (const ConstObjectPtr kid = dictionaryOf(below->array[i]))
                    stack.emplace_back(kid, depth + 1);
        }
    };

    ConstObjectPtr catalog;
    if (catalogObjNum != 0) {
        auto reference = std::make_shared<Object>();
        reference->MakeReference(catalogObjNum, catalogGenNum);
        catalog = dictionaryOf(reference);
    }
    if (!catalog)
        return;
    // The document's attachments: the values of the /EmbeddedFiles name tree.
    if (const ConstObjectPtr names = dictionaryOf(catalog->dictionary.Get("Names")))
        walk(names->dictionary.Get("EmbeddedFiles"), "Kids", [&](const Object& node) {
            const ConstObjectPtr pairs = arrayOf(node.dictionary.Get("Names"));
            if (!pairs)
                return;
            for (std::size_t i = 1; i < pairs->array.Size(); i += 2)
                takeFileSpec(pairs->array[i]);
        });
    // The pages' file attachment annotations.
    walk(catalog->dictionary.Get("Pages"), "Kids", [&](const Object& node) {
        const ConstObjectPtr annotations = arrayOf(node.dictionary.Get("Annots"));
        if (!annotations)
            return;
        for (std::size_t i = 0; i < annotations->array.Size(); ++i) {
            const ConstObjectPtr annotation = dictionaryOf(annotations->array[i]);
            if (annotation && IsName(annotation->dictionary.Get("Subtype"), "FileAttachment"))
                takeFileSpec(annotation->dictionary.Get("FS"));
        }
    });
}

void Document::DecryptObjectData(Object& object, ObjectNumber objNum, GenerationNumber genNum) const
{
    CryptObjectData(object, objNum, genNum, true);
}

void Document::EncryptObjectData(Object& object, ObjectNumber objNum, GenerationNumber genNum) const
{
    CryptObjectData(object, objNum, genNum, false);
}

void Document::CryptObjectData(Object& object, ObjectNumber objNum, GenerationNumber genNum, bool decrypt) const
{
    if (objNum == 0 || genNum == kNoGeneration)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!encrypt)
        return;
    if (!securityHandler)
        throw Error(ERR_PDF_NO_SEC_HANDLER, CORVANTA_HERE);
    // /EncryptMetadata only has a meaning with crypt filters (/V 4), where it
    // also enters the file key.
    const bool encryptMetadata = !UsesCryptFilters() || securityHandler->GetEncryptMetadata();
    const CryptState state{*this, cryptVersion,          encryptionKey, cryptFilters.get(), stmF, strF,
                           eff,   securityHandler.get(), strict,        encryptMetadata};
    ObjectCipher(state, objNum, genNum, decrypt).Walk(object);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
