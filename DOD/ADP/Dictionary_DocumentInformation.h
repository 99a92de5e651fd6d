#pragma once
// The document information dictionary: five texts and the producer, the
// creation and modification dates and the trapping state. A thread's
// information dictionary is read with the same class.
//
// The texts are held by value, empty when absent. A text that cannot be
// decoded (an odd UTF-16 length, a cut-off language escape), an empty one,
// one of another kind and one behind a reference that cannot be read leave
// the member empty and are kept as read; so are a date that cannot be read,
// a "Trapped" other than /True or /False, and custom entries. Each comes
// back on saving while its member stays empty.

#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_DocumentInformation(F)                                                              \
    F(DatePtr, m_CreationDate, "CreationDate", Kit::Ref())                                                             \
    F(DatePtr, m_ModDate, "ModDate", Kit::Ref())                                                                       \
    F(Trapped, m_Trapped, "Trapped", Kit::Enum(TRAPPED_UNKNOWN, kTrappedNames))

class Dictionary_DocumentInformation : public DictionaryBase {
public:
    enum Trapped : int { TRAPPED_TRUE = 0, TRAPPED_FALSE = 1, TRAPPED_UNKNOWN = 2 };
    // /Unknown is the default and is not listed: a file's /Unknown is kept
    // as read, as any other name.
    static constexpr Kit::EnumName<Trapped> kTrappedNames[] = {{"True", TRAPPED_TRUE}, {"False", TRAPPED_FALSE}};

    TextString m_Title;
    TextString m_Author;
    TextString m_Subject;
    TextString m_Keywords;
    TextString m_Creator;
    TextString m_Producer;

    CORVANTA_TYPED_CLASS(Dictionary_DocumentInformation, DictionaryBase, CORVANTA_FIELDS_Dictionary_DocumentInformation)

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

    // The texts with their keys, in the order they are written.
    template <typename Visit> static void VisitTexts(Visit&& visit)
    {
        visit("Title", &Dictionary_DocumentInformation::m_Title);
        visit("Author", &Dictionary_DocumentInformation::m_Author);
        visit("Subject", &Dictionary_DocumentInformation::m_Subject);
        visit("Keywords", &Dictionary_DocumentInformation::m_Keywords);
        visit("Creator", &Dictionary_DocumentInformation::m_Creator);
        visit("Producer", &Dictionary_DocumentInformation::m_Producer);
    }
};

using Dictionary_DocumentInformationPtr = Dictionary_DocumentInformation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
