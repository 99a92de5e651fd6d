#pragma once
// The icon fit of a push button's appearance characteristics ("IF"): when
// and how the icon is scaled into the widget, where the leftover space
// goes, and whether the border width is ignored. Each key is written only
// when its member differs from the PDF default (/SW /A, /S /P, /A [0.5 0.5],
// /FB false), so a default icon fit is written as an empty dictionary.
// A scaling name outside the enumeration on saving is refused with
// ERR_INCONSISTENCY (the value as the error's extra value).
//
// Values no member takes are kept as read and written back: a name not in
// a list, an "A" that is not two numbers or has a number outside [0, 1]
// (its member keeps 0.5 0.5), an "FB" of another kind.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_IconFit(F)                                                                          \
    F(SW, m_SW, "SW", Kit::Enum(SW_ALWAYS, kSWNames))                                                                  \
    F(S, m_S, "S", Kit::Enum(S_PROPORTIONAL, kSNames))

class Dictionary_IconFit : public DictionaryBase {
public:
    enum SW : std::int32_t { SW_ALWAYS = 0, SW_BIGGER = 1, SW_SMALLER = 2, SW_NEVER = 3 };
    enum S : std::int32_t { S_ANAMORPHIC = 0, S_PROPORTIONAL = 1 };
    static constexpr Kit::EnumName<SW> kSWNames[] = {
        {"A", SW_ALWAYS}, {"B", SW_BIGGER}, {"S", SW_SMALLER}, {"N", SW_NEVER}};
    static constexpr Kit::EnumName<S> kSNames[] = {{"A", S_ANAMORPHIC}, {"P", S_PROPORTIONAL}};

    CORVANTA_TYPED_CLASS(Dictionary_IconFit, DictionaryBase, CORVANTA_FIELDS_Dictionary_IconFit)

    // Fractions of the leftover space left of and below the icon.
    double m_A[2] = {0.5, 0.5};
    bool m_FB = false;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_IconFitPtr = Dictionary_IconFit::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
