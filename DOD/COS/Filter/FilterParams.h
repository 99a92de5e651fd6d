#pragma once
// What every stream filter shares: the optional document through which
// indirect parameter values are read, and the look-up of decode parameters
// and image-dictionary keys.
//
// Filters take the document (the file engine's COS::Document, seen through
// the IndirectObjectSource it implements) as a plain pointer that may be
// null (inline images have none). A parameter that is an indirect reference is replaced by
// the object the document holds under its numbers; without a document such a
// value is a syntax error, since only a document can give it a meaning.

#include "DOD/COS/IndirectObjectSource.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace Filter {

// The document as the filters see it: COS::Document converts to it.
using Document = IndirectObjectSource;

// A document pointer that may be null; dereferencing a null one raises
// ERR_PDF_SYNTAX.
class DocPtr {
public:
    DocPtr(const IndirectObjectSource* document) : m_document(document) {}

    const IndirectObjectSource* operator->() const;
    const IndirectObjectSource& operator*() const { return *operator->(); }
    explicit operator bool() const { return m_document != nullptr; }

private:
    const IndirectObjectSource* m_document;
};

// `value` itself, or for a reference the object the document holds under it
// (resolved once: what the document returns is used as it is). An empty
// pointer stays empty.
ConstObjectPtr Resolve(const ConstObjectPtr& value, const DocPtr& document);

// The resolved value of the first entry of `dictionary` named `key` or `key2`
// (full and abbreviated names), or an empty pointer when `dictionary` is not
// a dictionary or stream, or has neither key.
ConstObjectPtr GetParam(const Object* dictionary, const Std::String& key, const DocPtr& document,
                        const Std::String& key2 = Std::String());

// The same, the value read with Object::ToInt / ToBoolean (whose failures
// pass through); `fallback` when the key is absent.
std::int64_t GetIntParam(const Object* dictionary, const Std::String& key, std::int64_t fallback,
                         const DocPtr& document);
bool GetBoolParam(const Object* dictionary, const Std::String& key, bool fallback, const DocPtr& document);

// The image keys that the image filters check, read from an image's
// dictionary (a stream, or an inline image's dictionary) under the full or
// the abbreviated name.
struct ImageKeys {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool hasBitsPerComponent = false;
    std::int64_t bitsPerComponent = 0;
    bool imageMask = false;
};

// Width and height are required: absent or not above 0 is
// ERR_PDF_OBJECT_DAMAGED; a value that is not a number (or, for ImageMask,
// not a boolean) is ERR_PDF_SYNTAX. An integral real counts as its integer;
// other reals are cut toward zero.
ImageKeys GetImageKeys(const Object& image, const DocPtr& document);

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
