#pragma once
// An image XObject (/Subtype /Image, required): the image's samples as the
// stream's data (decoded) and the dictionary that describes them.
//
// "Width" and "Height" are required and read in full: a value that does not
// fit 32 bits unsigned (-1, 2^32 + 10) or is not a number is ERR_PDF_SYNTAX;
// an absent one, or 0, is ERR_PDF_RESOURCE_DAMAGED, so that an image that
// loads can always be written again. A real is truncated toward zero (10.7
// is 10). "BitsPerComponent" that does not fit eight bits leaves the member
// at its default and is written back as read. Nothing relates the keys to
// each other or checks them against their PDF ranges: whoever draws the
// image does.
//
// "Mask" takes one of two forms: a stencil-mask image (`mask`) or an array of
// colour ranges (`colorKeyMask`). "OC" fills the member of the
// optional-content class that takes it. Nothing here follows "Mask" or
// "SMask": an image that is its own mask loads and saves.
//
// An image whose data were not changed since they were read is written
// back with the data as stored, under their own filters (see StreamBase).

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_AlternateImage.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Dictionary_OPI_Version.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/ADP/Stream_Metadata.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_XObject_Image(F)                                                                        \
    F(std::uint32_t, width, "Width",                                                                                   \
      Kit::Value(std::uint32_t(0), Kit::Strict | Kit::Required | Kit::Always, ERR_PDF_RESOURCE_DAMAGED))               \
    F(std::uint32_t, height, "Height",                                                                                 \
      Kit::Value(std::uint32_t(0), Kit::Strict | Kit::Required | Kit::Always, ERR_PDF_RESOURCE_DAMAGED))               \
    F(ColorSpacePtr, colorSpace, "ColorSpace", Kit::Ref(Kit::Check))                                                   \
    F(std::uint8_t, bitsPerComponent, "BitsPerComponent", Kit::Value(std::uint8_t(1), Kit::Always))                    \
    F(NamePtr, intent, "Intent", Kit::Ref())                                                                           \
    F(bool, imageMask, "ImageMask", Kit::Value(false, Kit::Strict))                                                    \
    F(Ptr, mask, "Mask", Kit::Ref(Kit::Check))                                                                         \
    F(Array<IntegerPtr>::Ptr, colorKeyMask, "Mask", Kit::Ref(Kit::Check | Kit::IfUntaken))                             \
    F(std::vector<double>, decode, "Decode", Kit::Values<double>())                                                    \
    F(bool, interpolate, "Interpolate", Kit::Value(false, Kit::Strict))                                                \
    F(Array<Dictionary_AlternateImagePtr>::Ptr, alternates, "Alternates", Kit::Ref())                                  \
    F(Ptr, sMask, "SMask", Kit::Ref())                                                                                 \
    F(IntegerPtr, sMaskInData, "SMaskInData", Kit::Ref())                                                              \
    F(NamePtr, name, "Name", Kit::Ref())                                                                               \
    F(IntegerPtr, structParent, "StructParent", Kit::Ref())                                                            \
    F(ByteString::Ptr, id, "ID", Kit::Ref())                                                                           \
    F(Dictionary_OPI_VersionPtr, opi, "OPI", Kit::Ref())                                                               \
    F(Stream_MetadataPtr, metadata, "Metadata", Kit::Ref())                                                            \
    F(Dictionary_OC_GroupPtr, ocGroup, "OC", Kit::Ref(Kit::Check))                                                     \
    F(Dictionary_OC_MembershipPtr, ocMembership, "OC", Kit::Ref(Kit::Check))                                           \
    F(Array<NumberPtr>::Ptr, matte, "Matte", Kit::Ref())

class Stream_XObject_Image : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_XObject_Image, StreamBase, CORVANTA_FIELDS_Stream_XObject_Image, Kit::XObjectType(),
                         Kit::NameCheck("Subtype", "Image", true))
    // Refuses a zero width or height.
    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Stream_XObject_ImagePtr = Stream_XObject_Image::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
