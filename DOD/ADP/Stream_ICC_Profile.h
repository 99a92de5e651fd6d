#pragma once
// The ICC profile stream of an ICCBased colour space: the profile bytes as
// the stream's data, the number of components, the alternate space, the
// component ranges and the metadata. No /Type is tested or written.
//
// "N" is required (ERR_PDF_STRUCTURE when missing, ERR_PDF_SYNTAX when it is
// not an integer from 0 to 255). After a load `range` holds exactly 2 * n
// values (n pairs 0 1 when the key is absent) or none; a "Range" of another
// length is kept as it was read and written back unchanged.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/ADP/Stream_Metadata.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_ICC_Profile(F)                                                                          \
    F(std::uint8_t, n, "N", Kit::Value(std::uint8_t(0), Kit::Strict | Kit::Required | Kit::Always, ERR_PDF_STRUCTURE)) \
    F(ColorSpacePtr, alternate, "Alternate", Kit::Ref())                                                               \
    F(std::vector<double>, range, "Range", Kit::Values<double>())                                                      \
    F(Stream_MetadataPtr, metadata, "Metadata", Kit::Ref())

class Stream_ICC_Profile : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_ICC_Profile, StreamBase, CORVANTA_FIELDS_Stream_ICC_Profile)

    void OnLoad(Document&, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Stream_ICC_ProfilePtr = Stream_ICC_Profile::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
