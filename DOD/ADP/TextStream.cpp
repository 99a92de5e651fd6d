/*
 * Holds a stream whose data is a text string, decoded on load and encoded afresh on save.
 */
#include "DOD/ADP/TextStream.h"

#include "DOD/ADP/String.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

TextStream::TextStream(Document& document, const COS::ConstObjectPtr& object) : StreamBase(document, object)
{
    // The base constructor has already run, so Data can be decoded here.
    if (!TextString::Decode(Data, Text))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    Unmodelled.Keep(object->dictionary, &StreamBase::IsStorageKey);
}

TextStream::Ptr TextStream::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<TextStream>(document, object, check, COS::OBJ_STREAM);
}

COS::ObjectPtr TextStream::SaveSerialize() const
{
    COS::ObjectPtr stream = StreamBase::SaveSerialize();
    // Replaces the value from the base class, so edits must go into Text; a change to Data alone
    // is not written.
    stream->value = TextString::Encode(Text);
    Unmodelled.WriteTo(stream->dictionary);
    return stream;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
