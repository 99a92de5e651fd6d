#pragma once
// The usage dictionary of an optional-content group: what the group is for
// when creating, exporting, zooming, printing, viewing, for which users and
// as which page element. The creator information is held untyped; the other
// entries are dictionaries of names, numbers or text. "Language" takes each
// entry as a text string, else as a name; "User" as a name, else as a text
// string. Entries of another kind (an array of user names) are kept as read.

#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/Stub.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// "Language" entries: a text string, else a name.
using OC_UsageLanguage = Dictionary2<TextStringPtr, NamePtr>;
// "User" entries: a name, else a text string.
using OC_UsageUser = Dictionary2<NamePtr, TextStringPtr>;

#define CORVANTA_FIELDS_Dictionary_OC_Usage(F)                                                                         \
    F(StubPtr, m_CreatorInfo, "CreatorInfo", Kit::Ref())                                                               \
    F(OC_UsageLanguage::Ptr, m_Language, "Language", Kit::Ref())                                                       \
    F(Dictionary<NamePtr>::Ptr, m_Export, "Export", Kit::Ref())                                                        \
    F(Dictionary<NumberPtr>::Ptr, m_Zoom, "Zoom", Kit::Ref())                                                          \
    F(Dictionary<NamePtr>::Ptr, m_Print, "Print", Kit::Ref())                                                          \
    F(Dictionary<NamePtr>::Ptr, m_View, "View", Kit::Ref())                                                            \
    F(OC_UsageUser::Ptr, m_User, "User", Kit::Ref())                                                                   \
    F(Dictionary<NamePtr>::Ptr, m_PageElement, "PageElement", Kit::Ref())

class Dictionary_OC_Usage : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Usage, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Usage)
};

using Dictionary_OC_UsagePtr = Dictionary_OC_Usage::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
