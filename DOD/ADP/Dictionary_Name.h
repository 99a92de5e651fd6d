#pragma once
// The document's name dictionary (the catalog's "Names"): one name-tree root
// per kind of named object. Each root is read unchecked: a reference is bound
// unread, a direct node is read at once; a value of another kind (a "Dests"
// array, say) and any other key are kept as read and written back after the
// trees.

#include "DOD/ADP/Destination.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_Destination.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_NameTreeNode.h"
#include "DOD/ADP/Dictionary_NameTreeNode2.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Rendition.h"
#include "DOD/ADP/Dictionary_Slideshow.h"
#include "DOD/ADP/Dictionary_WebCapture_ContentSet.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stream_XObject_Form.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// The trees of the name dictionary, by the class of their values.
using DestinationNameTree = Dictionary_NameTreeNode2<DestinationPtr, Dictionary_DestinationPtr>;
using FormNameTree = Dictionary_NameTreeNode<Stream_XObject_FormPtr>;
using ActionNameTree = Dictionary_NameTreeNode<Dictionary_ActionPtr>;
using PageNameTree = Dictionary_NameTreeNode<Dictionary_PagePtr>;
using ContentSetNameTree = Dictionary_NameTreeNode<Dictionary_WebCapture_ContentSetPtr>;
using FileSpecificationNameTree = Dictionary_NameTreeNode<Dictionary_FileSpecificationPtr>;
using SlideshowNameTree = Dictionary_NameTreeNode<Dictionary_SlideshowPtr>;
using RenditionNameTree = Dictionary_NameTreeNode<Dictionary_RenditionPtr>;

#define CORVANTA_FIELDS_Dictionary_Name(F)                                                                             \
    F(DestinationNameTree::Ptr, m_Dests, "Dests", Kit::Ref())                                                          \
    F(FormNameTree::Ptr, m_AP, "AP", Kit::Ref())                                                                       \
    F(ActionNameTree::Ptr, m_JavaScript, "JavaScript", Kit::Ref())                                                     \
    F(PageNameTree::Ptr, m_Pages, "Pages", Kit::Ref())                                                                 \
    F(PageNameTree::Ptr, m_Templates, "Templates", Kit::Ref())                                                         \
    F(ContentSetNameTree::Ptr, m_IDS, "IDS", Kit::Ref())                                                               \
    F(ContentSetNameTree::Ptr, m_URLS, "URLS", Kit::Ref())                                                             \
    F(FileSpecificationNameTree::Ptr, m_EmbeddedFiles, "EmbeddedFiles", Kit::Ref())                                    \
    F(SlideshowNameTree::Ptr, m_AlternatePresentations, "AlternatePresentations", Kit::Ref())                          \
    F(RenditionNameTree::Ptr, m_Renditions, "Renditions", Kit::Ref())

class Dictionary_Name : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Name, DictionaryBase, CORVANTA_FIELDS_Dictionary_Name)
};

using Dictionary_NamePtr = Dictionary_Name::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
