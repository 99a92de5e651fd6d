#pragma once
// The document catalog: every document-level entry as one typed member, and
// the two private font entries in which the access layer keeps the fonts it
// added ("CorvStdFonts", "CorvSysFonts").
//
// Reading binds every member unread (a direct value is read at once) except
// "OpenAction", whose value is read as a skeleton to tell an explicit
// destination from an action. /Type, when present, must be /Catalog
// (ERR_PDF_SYNTAX); a catalog without it is still the one the trailer names,
// and is written with /Type /Catalog. "Pages" must be present
// (ERR_PDF_STRUCTURE); a value of it that is no page-tree node is kept as
// read. A direct member that fails its own reading leaves its member empty
// and is kept as read. Keys outside the table ("Extensions", "AF", "DSS",
// private keys), a "Version" given as a string, a page layout or mode name
// outside the tables (/SinglePage and /UseNone included: they are the values
// of an absent key) and an "OpenAction" of neither form are kept as read and
// written back.
//
// A catalog that stands in for one the file has but could not read (the file
// engine's default, with a null "Pages") is never written back as if read:
// SaveSerialize refuses it with ERR_PDF_OBJECT_DAMAGED.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Array_CorvSysFonts.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_Collection.h"
#include "DOD/ADP/Dictionary_CorvStdFonts.h"
#include "DOD/ADP/Dictionary_Destination.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Dictionary_LegalAttestation.h"
#include "DOD/ADP/Dictionary_MarkInformation.h"
#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Dictionary_NumberTreeNode.h"
#include "DOD/ADP/Dictionary_OC_Property.h"
#include "DOD/ADP/Dictionary_Outline.h"
#include "DOD/ADP/Dictionary_PDF_X_OutputIntent.h"
#include "DOD/ADP/Dictionary_PageLabel.h"
#include "DOD/ADP/Dictionary_PagePiece.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Permissions.h"
#include "DOD/ADP/Dictionary_Requirement.h"
#include "DOD/ADP/Dictionary_StructureTreeRoot.h"
#include "DOD/ADP/Dictionary_Thread.h"
#include "DOD/ADP/Dictionary_URI.h"
#include "DOD/ADP/Dictionary_ViewerPreferences.h"
#include "DOD/ADP/Dictionary_WebCapture_Information.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stream_Metadata.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// The page labels, by the index of the first page of each range.
using PageLabelNumberTree = Dictionary_NumberTreeNode<Dictionary_PageLabelPtr>;
// The catalog's "Dests" of PDF 1.1: names to explicit destinations or
// destination dictionaries.
using CatalogDestinations = Dictionary2<DestinationPtr, Dictionary_DestinationPtr>;

#define CORVANTA_FIELDS_Dictionary_Catalog(F)                                                                          \
    F(NamePtr, m_Version, "Version", Kit::Ref())                                                                       \
    F(Dictionary_PageTreeNodePtr, m_Pages, "Pages", Kit::Ref())                                                        \
    F(PageLabelNumberTree::Ptr, m_PageLabels, "PageLabels", Kit::Ref())                                                \
    F(Dictionary_NamePtr, m_Names, "Names", Kit::Ref())                                                                \
    F(CatalogDestinations::Ptr, m_Dests, "Dests", Kit::Ref())                                                          \
    F(Dictionary_ViewerPreferencesPtr, m_ViewerPreferences, "ViewerPreferences", Kit::Ref())                           \
    F(PageLayout, m_PageLayout, "PageLayout", Kit::Enum(LAYOUT_SINGLE_PAGE, kPageLayoutNames))                         \
    F(PageMode, m_PageMode, "PageMode", Kit::Enum(MODE_USE_NONE, kPageModeNames))                                      \
    F(Dictionary_OutlinePtr, m_Outlines, "Outlines", Kit::Ref())                                                       \
    F(Array<Dictionary_ThreadPtr>::Ptr, m_Threads, "Threads", Kit::Ref())                                              \
    F(DestinationPtr, m_OpenActionDestination, "OpenAction", Kit::Ref(Kit::Check))                                     \
    F(Dictionary_ActionPtr, m_OpenActionAction, "OpenAction", Kit::Ref(Kit::Check | Kit::IfUntaken))                   \
    F(Dictionary_AdditionalActionsPtr, m_AA, "AA", Kit::Ref())                                                         \
    F(Dictionary_URIPtr, m_URI, "URI", Kit::Ref())                                                                     \
    F(Dictionary_InteractiveFormPtr, m_AcroForm, "AcroForm", Kit::Ref())                                               \
    F(Stream_MetadataPtr, m_Metadata, "Metadata", Kit::Ref())                                                          \
    F(Dictionary_StructureTreeRootPtr, m_StructTreeRoot, "StructTreeRoot", Kit::Ref())                                 \
    F(Dictionary_MarkInformationPtr, m_MarkInfo, "MarkInfo", Kit::Ref())                                               \
    F(TextStringPtr, m_Lang, "Lang", Kit::Ref())                                                                       \
    F(Dictionary_WebCapture_InformationPtr, m_SpiderInfo, "SpiderInfo", Kit::Ref())                                    \
    F(Array<Dictionary_PDF_X_OutputIntentPtr>::Ptr, m_OutputIntents, "OutputIntents", Kit::Ref())                      \
    F(Dictionary_PagePiecePtr, m_PieceInfo, "PieceInfo", Kit::Ref())                                                   \
    F(Dictionary_OC_PropertyPtr, m_OCProperties, "OCProperties", Kit::Ref())                                           \
    F(Dictionary_PermissionsPtr, m_Perms, "Perms", Kit::Ref())                                                         \
    F(Dictionary_LegalAttestationPtr, m_Legal, "Legal", Kit::Ref())                                                    \
    F(Array<Dictionary_RequirementPtr>::Ptr, m_Requirements, "Requirements", Kit::Ref())                               \
    F(Dictionary_CollectionPtr, m_Collection, "Collection", Kit::Ref())                                                \
    F(Boolean::Ptr, m_NeedsRendering, "NeedsRendering", Kit::Ref())                                                    \
    F(Dictionary_CorvStdFontsPtr, m_CorvStdFonts, "CorvStdFonts", Kit::Ref())                                          \
    F(Array_CorvSysFontsPtr, m_CorvSysFonts, "CorvSysFonts", Kit::Ref())

class Dictionary_Catalog : public DictionaryBase {
public:
    enum PageLayout : int {
        LAYOUT_SINGLE_PAGE = 0,
        LAYOUT_ONE_COLUMN = 1,
        LAYOUT_TWO_COLUMN_LEFT = 2,
        LAYOUT_TWO_COLUMN_RIGHT = 3,
        LAYOUT_TWO_PAGE_LEFT = 4,
        LAYOUT_TWO_PAGE_RIGHT = 5,
    };
    enum PageMode : int {
        MODE_USE_NONE = 0,
        MODE_USE_OUTLINES = 1,
        MODE_USE_THUMBS = 2,
        MODE_FULL_SCREEN = 3,
        MODE_USE_OC = 4,
        MODE_USE_ATTACHMENTS = 5,
    };
    // The names of the values other than the default: the default's own name
    // in a file is kept as read, so a catalog written back says what it said.
    static constexpr Kit::EnumName<PageLayout> kPageLayoutNames[] = {
        {"OneColumn", LAYOUT_ONE_COLUMN},
        {"TwoColumnLeft", LAYOUT_TWO_COLUMN_LEFT},
        {"TwoColumnRight", LAYOUT_TWO_COLUMN_RIGHT},
        {"TwoPageLeft", LAYOUT_TWO_PAGE_LEFT},
        {"TwoPageRight", LAYOUT_TWO_PAGE_RIGHT},
    };
    static constexpr Kit::EnumName<PageMode> kPageModeNames[] = {
        {"UseOutlines", MODE_USE_OUTLINES},       {"UseThumbs", MODE_USE_THUMBS},
        {"FullScreen", MODE_FULL_SCREEN},         {"UseOC", MODE_USE_OC},
        {"UseAttachments", MODE_USE_ATTACHMENTS},
    };

    CORVANTA_TYPED_CLASS(Dictionary_Catalog, DictionaryBase, CORVANTA_FIELDS_Dictionary_Catalog,
                         Kit::TypeName("Catalog"))

    // Whether this catalog stands in for one the file could not read.
    bool IsStandIn() const { return m_standIn; }

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    bool m_standIn = false;
};

using Dictionary_CatalogPtr = Dictionary_Catalog::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
