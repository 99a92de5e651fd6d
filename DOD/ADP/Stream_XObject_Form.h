#pragma once
// A form XObject: a content stream (the stream's data, decoded) with its
// bounding box, matrix and resources. No key is required; /Type may be
// absent, /XObject or the misspelling /Xobject, and /Subtype absent or
// /Form. Both are written on every save.
//
// "OC" fills the member of the optional-content class that takes it: a
// group (/Type /OCG) or a membership dictionary (/Type /OCMD); a dictionary
// without /Type goes by its keys (see those classes). A "Group" that is no
// transparency group, and any value its member's class refuses, is kept as
// read and written back in its place.
//
// Nothing here follows "Resources": a form that names itself through its
// resources loads and saves; the walks over content guard such cycles.

#include "DOD/ADP/Date.h"
#include "DOD/ADP/Dictionary_GroupAttributes.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Dictionary_OPI_Version.h"
#include "DOD/ADP/Dictionary_PagePiece.h"
#include "DOD/ADP/Dictionary_Reference.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/ADP/Stream_Metadata.h"
#include "DOD/Util/Matrix.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_XObject_Form(F)                                                                         \
    F(IntegerPtr, formType, "FormType", Kit::Ref())                                                                    \
    F(RectanglePtr, bBox, "BBox", Kit::Ref())                                                                          \
    F(Matrix, matrix, "Matrix", Kit::Value(Matrix()))                                                                  \
    F(Dictionary_ResourcePtr, resources, "Resources", Kit::Ref())                                                      \
    F(Dictionary_GroupAttributesPtr, group, "Group", Kit::Ref())                                                       \
    F(Dictionary_ReferencePtr, ref, "Ref", Kit::Ref())                                                                 \
    F(Stream_MetadataPtr, metadata, "Metadata", Kit::Ref())                                                            \
    F(Dictionary_PagePiecePtr, pieceInfo, "PieceInfo", Kit::Ref())                                                     \
    F(DatePtr, lastModified, "LastModified", Kit::Ref())                                                               \
    F(IntegerPtr, structParent, "StructParent", Kit::Ref())                                                            \
    F(IntegerPtr, structParents, "StructParents", Kit::Ref())                                                          \
    F(Dictionary_OPI_VersionPtr, opi, "OPI", Kit::Ref())                                                               \
    F(Dictionary_OC_GroupPtr, ocGroup, "OC", Kit::Ref(Kit::Check))                                                     \
    F(Dictionary_OC_MembershipPtr, ocMembership, "OC", Kit::Ref(Kit::Check))                                           \
    F(NamePtr, name, "Name", Kit::Ref())

class Stream_XObject_Form : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_XObject_Form, StreamBase, CORVANTA_FIELDS_Stream_XObject_Form, Kit::XObjectType(),
                         Kit::NameCheck("Subtype", "Form", false))
};

using Stream_XObject_FormPtr = Stream_XObject_Form::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
