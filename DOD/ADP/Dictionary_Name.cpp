#include "DOD/ADP/Dictionary_Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

template class Dictionary_NameTreeNode2<DestinationPtr, Dictionary_DestinationPtr>;
template class Dictionary_NameTreeNode<Stream_XObject_FormPtr>;
template class Dictionary_NameTreeNode<Dictionary_ActionPtr>;
template class Dictionary_NameTreeNode<Dictionary_PagePtr>;
template class Dictionary_NameTreeNode<Dictionary_WebCapture_ContentSetPtr>;
template class Dictionary_NameTreeNode<Dictionary_FileSpecificationPtr>;
template class Dictionary_NameTreeNode<Dictionary_SlideshowPtr>;
template class Dictionary_NameTreeNode<Dictionary_RenditionPtr>;

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_Name, DictionaryBase)

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
