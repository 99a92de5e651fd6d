#pragma once
// A text held in a stream (rich text of annotations and fields, scripts of
// actions): decoded as a text string is, and written the same way.

#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class TextStream : public StreamBase {
public:
    using Ptr = Memory::SwapablePtr<TextStream>;

    // The decoded text; this, not Data, is what is written back.
    Util::U16String Text;

    TextStream() = default;
    // ERR_PDF_SYNTAX for an object that is not a stream, or whose data after
    // the UTF-16 mark has an odd length or a malformed language escape.
    TextStream(Document& document, const COS::ConstObjectPtr& object);
    ~TextStream() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    // The stream's other dictionary entries are written back as they were.
    COS::ObjectPtr SaveSerialize() const override;
};

using TextStreamPtr = TextStream::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
