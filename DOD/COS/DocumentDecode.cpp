// Decoding a stream: its /Filter chain applied in order, each filter with
// its own decode parameters, after which the stream no longer names them.

#include "DOD/COS/Document.h"

#include "DOD/COS/DocumentFilters.h"

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// Decoding can read and decode further streams (a JBIG2 stream its globals
// stream); a chain of them deeper than this leads back into itself.
constexpr int kMaxDecodeNesting = 8;

class DecodeNesting {
public:
    DecodeNesting()
    {
        if (depth >= kMaxDecodeNesting)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        ++depth;
    }
    ~DecodeNesting() { --depth; }
    DecodeNesting(const DecodeNesting&) = delete;
    DecodeNesting& operator=(const DecodeNesting&) = delete;

private:
    static thread_local int depth;
};

thread_local int DecodeNesting::depth = 0;

// `value` as an array: a single value of `single` kind becomes a
// one-element array; anything else that is not an array counts as empty.
Array AsArray(const ConstObjectPtr& value, ObjectType single)
{
    Array result;
    if (!value)
        return result;
    if (value->type == single)
        result.items.push_back(std::make_shared<Object>(*value));
    else if (value->type == OBJ_ARRAY)
        result = value->array;
    return result;
}

} // namespace

bool Document::DecodeIndirectObject(Object& object) const
{
    if (object.type != OBJ_STREAM)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE, static_cast<std::int64_t>(object.type));
    if (object.value.empty())
        return false;
    ConstObjectPtr filter = object.dictionary.Get("Filter");
    if (!filter)
        return false;
    DecodeNesting nesting;

    if (filter->type == OBJ_REFERENCE)
        filter = ReadIndirectObject(filter->objNum, filter->genNum);
    const Array filters = AsArray(filter, OBJ_NAME);
    const DocumentFilters::StreamDecoder decoder = [this](Object& stream) { return DecodeIndirectObject(stream); };
    const std::size_t n = filters.Size();

    ConstObjectPtr parms = object.dictionary.Get("DecodeParms");
    if (!parms)
        parms = object.dictionary.Get("DecodeParams");
    // A null value is no value: no parameters for any filter.
    if (parms && parms->type == OBJ_NULL)
        parms.reset();
    Array parameters;
    if (!parms) {
        for (std::size_t i = 0; i < n; ++i) {
            auto none = std::make_shared<Object>();
            none->MakeNullObject();
            parameters.items.push_back(none);
        }
    } else {
        if (parms->type == OBJ_REFERENCE)
            parms = ReadIndirectObjectInternal(parms->objNum, parms->genNum, false, false, true);
        parameters = AsArray(parms, OBJ_DICTIONARY);
    }
    // An empty array says no filter has parameters, as no entry would.
    if (parameters.Size() != n && !parameters.Empty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);

    for (std::size_t i = 0; i < n; ++i) {
        ConstObjectPtr name = filters[i];
        // Names in the array may be indirect, as any array element.
        if (name && name->type == OBJ_REFERENCE)
            name = ReadIndirectObject(name->objNum, name->genNum);
        if (!name || name->type != OBJ_NAME)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        ConstObjectPtr parameter = i < parameters.Size() ? parameters[i] : ConstObjectPtr();
        if (parameter && parameter->type == OBJ_REFERENCE)
            parameter = ReadIndirectObjectInternal(parameter->objNum, parameter->genNum, false, false, true);
        if (parameter && parameter->type == OBJ_NULL)
            parameter.reset();

        const DocumentFilters::Kind kind = DocumentFilters::FromName(name->value, !strict);
        if (strict) {
            // Filters the document's version does not have yet.
            const PDFVersion v = format.version;
            if ((kind == DocumentFilters::Kind::Flate && v <= PDF_VERSION_1_1) ||
                (kind == DocumentFilters::Kind::JBIG2 && v <= PDF_VERSION_1_3) ||
                (kind == DocumentFilters::Kind::JPX && v <= PDF_VERSION_1_4))
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, name->value);
        }
        DocumentFilters::Decode(kind, object, parameter, this, decoder, strict);
    }

    object.dictionary.Erase("Filter");
    object.dictionary.Erase("DecodeParms");
    object.dictionary.Erase("DecodeParams");
    return true;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
