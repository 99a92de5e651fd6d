/*
 * Reads filter parameters and image keys out of PDF dictionaries, following an indirect reference
 * through an optional document. Every look-up runs through GetParam, which finds the entry and
 * passes it to Resolve; the typed readers then convert the result or use their fallback.
 * GetImageKeys takes the same path, but checks types and sizes and raises an error instead of
 * falling back. Nothing is kept between calls.
 */
#include "DOD/COS/Filter/FilterParams.h"

#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

const IndirectObjectSource* DocPtr::operator->() const
{
    if (!m_document)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return m_document;
}

ConstObjectPtr Resolve(const ConstObjectPtr& value, const DocPtr& document)
{
    // The document is touched only past this test, so a null one matters only when the value is a
    // reference.
    if (!value || value->type != OBJ_REFERENCE)
        return value;
    return document->ReadIndirectObject(value->objNum, value->genNum);
}

ConstObjectPtr GetParam(const Object* dictionary, const Std::String& key, const DocPtr& document,
                        const Std::String& key2)
{
    if (!dictionary || (dictionary->type != OBJ_DICTIONARY && dictionary->type != OBJ_STREAM))
        return ConstObjectPtr();
    return Resolve(dictionary->dictionary.GetAny(key, key2), document);
}

std::int64_t GetIntParam(const Object* dictionary, const Std::String& key, std::int64_t fallback,
                         const DocPtr& document)
{
    const ConstObjectPtr value = GetParam(dictionary, key, document);
    return value ? value->ToInt() : fallback;
}

bool GetBoolParam(const Object* dictionary, const Std::String& key, bool fallback, const DocPtr& document)
{
    const ConstObjectPtr value = GetParam(dictionary, key, document);
    return value ? value->ToBoolean() : fallback;
}

namespace {

std::int64_t NumberValue(const Object& value)
{
    if (value.type != OBJ_NUMERIC)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(value.type));
    try {
        return value.ToInt();
    } catch (const Error&) {
        // ToInt raised, so the value is taken as a double. The bounds lie inside the 64-bit range
        // (about 9.22e18), which keeps the cast defined, and the negated test also turns away NaN.
        // From here 2.7 gives 2 and -2.7 gives -2.
        const double d = value.ToDouble();
        if (!(d > -9.0e18 && d < 9.0e18))
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        return static_cast<std::int64_t>(d);
    }
}

std::int64_t Dimension(const Object& image, const char* key, const char* abbreviation, const DocPtr& document)
{
    const ConstObjectPtr value = GetParam(&image, key, document, abbreviation);
    if (!value)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    const std::int64_t v = NumberValue(*value);
    // Tested after the cut toward zero, so a width of 0.5 has become 0 and is refused.
    if (v <= 0)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, v);
    return v;
}

} // namespace

ImageKeys GetImageKeys(const Object& image, const DocPtr& document)
{
    ImageKeys keys;
    keys.width = Dimension(image, "Width", "W", document);
    keys.height = Dimension(image, "Height", "H", document);
    if (const ConstObjectPtr bpc = GetParam(&image, "BitsPerComponent", document, "BPC")) {
        // The flag tells an absent entry from one that holds 0.
        keys.hasBitsPerComponent = true;
        keys.bitsPerComponent = NumberValue(*bpc);
    }
    if (const ConstObjectPtr mask = GetParam(&image, "ImageMask", document, "IM")) {
        if (mask->type != OBJ_BOOLEAN)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(mask->type));
        keys.imageMask = mask->ToBoolean();
    }
    return keys;
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
