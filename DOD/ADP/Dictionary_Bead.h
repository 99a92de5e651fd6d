#pragma once
// A bead of an article thread: its thread, the next and previous beads, its
// page and its rectangle on the page. /Type, when present, must be /Bead; it
// is always written. The neighbouring beads given by reference are bound
// unread, so the circular chain of a thread costs nothing to read. The
// rectangle is held as four numbers in the order the file gives them, (0, 0,
// 0, 0) for a new bead; an "R" that is not four numbers leaves it at zero and
// is written back as read while the rectangle stays so.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Thread.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <array>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Bead(F)                                                                             \
    F(Dictionary_ThreadPtr, m_T, "T", Kit::Ref())                                                                      \
    F(Ptr, m_N, "N", Kit::Ref())                                                                                       \
    F(Ptr, m_V, "V", Kit::Ref())                                                                                       \
    F(Dictionary_PagePtr, m_P, "P", Kit::Ref())

class Dictionary_Bead : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Bead, DictionaryBase, CORVANTA_FIELDS_Dictionary_Bead, Kit::TypeName("Bead"))

    std::array<double, 4> m_R{};

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    // The "R" that was not four numbers.
    COS::ObjectPtr m_keptR;
};

using Dictionary_BeadPtr = Dictionary_Bead::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
