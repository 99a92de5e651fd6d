#pragma once
// A page object, the leaf of the page tree. What makes a dictionary a page
// is its kind (GetDictionaryType, page-tree group): never a non-empty /Kids
// array; /Type /Page, /Type /Pages with /Contents or without /Kids, or no
// /Type with /Contents or /MediaBox or without /Kids (a stream without
// /Type: only with /Parent). /Page is always written, so what a page writes
// is a page again.
//
// Inheritance: the members hold only the page's own entries. /Resources,
// /MediaBox, /CropBox and /Rotate that the page lacks may come from its
// ancestors; the class never looks them up. Setting one of them on a page
// (after MarkModified on the page's reference) changes that page alone and
// leaves the parent, and every page that inherits from it, as it was.
//
// /Parent, the boxes, /Resources and the other references are bound
// unread, so reading a page never walks the tree or builds what it refers
// to. Only where a class must be told is a reference read, as a skeleton:
// the two forms of /Contents (a stream, or an array of streams), and each
// element of a direct /Annots array (a form field's widget, or another
// annotation). /UserUnit is written only when it is not 1.
//
// Every key the page does not model is kept as read and written back.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_BoxColorInformation.h"
#include "DOD/ADP/Dictionary_GroupAttributes.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_NavigationNode.h"
#include "DOD/ADP/Dictionary_PagePiece.h"
#include "DOD/ADP/Dictionary_Separation.h"
#include "DOD/ADP/Dictionary_Transition.h"
#include "DOD/ADP/Dictionary_Viewport.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_Metadata.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Bead;
class Dictionary_PageTreeNode;
class Dictionary_Resource;

// The boxes, the rotation and the annotation list are tested through a
// reference as well (Kit::Check): one that reaches an object of another kind
// counts as absent, as readers take it, so that the page keeps the box and
// rotation its node gives instead of failing when they are first read.
#define CORVANTA_FIELDS_Dictionary_Page(F)                                                                             \
    F(Memory::SwapablePtr<Dictionary_PageTreeNode>, m_Parent, "Parent", Kit::Ref())                                    \
    F(DatePtr, m_LastModified, "LastModified", Kit::Ref())                                                             \
    F(Memory::SwapablePtr<Dictionary_Resource>, m_Resources, "Resources", Kit::Ref())                                  \
    F(RectanglePtr, m_MediaBox, "MediaBox", Kit::Ref(Kit::Check))                                                      \
    F(RectanglePtr, m_CropBox, "CropBox", Kit::Ref(Kit::Check))                                                        \
    F(RectanglePtr, m_BleedBox, "BleedBox", Kit::Ref(Kit::Check))                                                      \
    F(RectanglePtr, m_TrimBox, "TrimBox", Kit::Ref(Kit::Check))                                                        \
    F(RectanglePtr, m_ArtBox, "ArtBox", Kit::Ref(Kit::Check))                                                          \
    F(Dictionary_BoxColorInformationPtr, m_BoxColorInfo, "BoxColorInfo", Kit::Ref())                                   \
    F(StreamPtr, m_ContentsStream, "Contents", Kit::Ref(Kit::Check))                                                   \
    F(Array<StreamPtr>::Ptr, m_ContentsArray, "Contents", Kit::Ref(Kit::Check))                                        \
    F(IntegerPtr, m_Rotate, "Rotate", Kit::Ref(Kit::Check))                                                            \
    F(Dictionary_GroupAttributesPtr, m_Group, "Group", Kit::Ref())                                                     \
    F(StreamPtr, m_Thumb, "Thumb", Kit::Ref())                                                                         \
    F(Array<Memory::SwapablePtr<Dictionary_Bead>>::Ptr, m_B, "B", Kit::Ref())                                          \
    F(NumberPtr, m_Dur, "Dur", Kit::Ref())                                                                             \
    F(Dictionary_TransitionPtr, m_Trans, "Trans", Kit::Ref())                                                          \
    F(Annotations::Ptr, m_Annots, "Annots", Kit::Ref(Kit::Check))                                                      \
    F(Dictionary_AdditionalActionsPtr, m_AA, "AA", Kit::Ref())                                                         \
    F(Stream_MetadataPtr, m_Metadata, "Metadata", Kit::Ref())                                                          \
    F(Dictionary_PagePiecePtr, m_PieceInfo, "PieceInfo", Kit::Ref())                                                   \
    F(IntegerPtr, m_StructParents, "StructParents", Kit::Ref())                                                        \
    F(ByteString::Ptr, m_ID, "ID", Kit::Ref())                                                                         \
    F(NumberPtr, m_PZ, "PZ", Kit::Ref())                                                                               \
    F(Dictionary_SeparationPtr, m_SeparationInfo, "SeparationInfo", Kit::Ref())                                        \
    F(NamePtr, m_Tabs, "Tabs", Kit::Ref())                                                                             \
    F(NamePtr, m_TemplateInstantiated, "TemplateInstantiated", Kit::Ref())                                             \
    F(Dictionary_NavigationNodePtr, m_PresSteps, "PresSteps", Kit::Ref())                                              \
    F(double, m_UserUnit, "UserUnit", Kit::Value(1.0))                                                                 \
    F(Array<Dictionary_ViewportPtr>::Ptr, m_VP, "VP", Kit::Ref())

class Dictionary_Page : public DictionaryBase {
public:
    // /Annots: each element a form field (a widget) or another annotation;
    // an element that is neither keeps its raw value in its place.
    using Annotations = Array2<Dictionary_InteractiveForm_FieldPtr, Dictionary_AnnotationPtr>;

    CORVANTA_TYPED_CLASS(Dictionary_Page, DictionaryBase, CORVANTA_FIELDS_Dictionary_Page,
                         Kit::KindCheck(DTG_PAGE_TREE, DT_PAGE, ERR_PDF_SYNTAX), Kit::FixedName("Type", "Page"))
};

using Dictionary_PagePtr = Dictionary_Page::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
