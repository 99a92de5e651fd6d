#pragma once
// A metadata stream: an XML packet whose dictionary says so with /Type
// /Metadata and /Subtype /XML (both required). The data is not parsed here.

#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/StreamBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_Metadata(F)

class Stream_Metadata : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_Metadata, StreamBase, CORVANTA_FIELDS_Stream_Metadata,
                         Kit::RequiredTypeName("Metadata"), Kit::NameCheck("Subtype", "XML", true))
};

using Stream_MetadataPtr = Stream_Metadata::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
