#pragma once

#include "DOD/DAL/FormField.h"

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace DAL {

// Where a field kind keeps one of the flags it answers: a bit of the
// widget's /F (`widget`) or of the field's /Ff.
struct FieldFlagBit {
    FormField::Flag flag;
    bool widget;
    std::uint32_t bit;
};

// The flags every kind answers: ReadOnly and Required, bits of /Ff, and
// Invisible and Locked, bits of the widget's /F.
inline constexpr FieldFlagBit kCommonFieldFlags[] = {
    {FormField::ReadOnly, false, ADP::Dictionary_InteractiveForm_Field::FF_READ_ONLY},
    {FormField::Required, false, ADP::Dictionary_InteractiveForm_Field::FF_REQUIRED},
    {FormField::Invisible, true, ADP::Dictionary_InteractiveForm_Field::F_INVISIBLE},
    {FormField::Locked, true, ADP::Dictionary_InteractiveForm_Field::F_LOCKED},
};

// The entry of `flag` among the common flags, then in a field kind's table
// of its own; ERR_WRONG_PARAM (extra: the flag) for a flag that kind of
// field does not have.
template <std::size_t N> const FieldFlagBit* FindFlagIn(const FieldFlagBit (&table)[N], FormField::Flag flag)
{
    for (const FieldFlagBit& f : table)
        if (f.flag == flag)
            return &f;
    return nullptr;
}
inline const FieldFlagBit& FindFieldFlag(FormField::Flag flag)
{
    if (const FieldFlagBit* f = FindFlagIn(kCommonFieldFlags, flag))
        return *f;
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(flag));
}
template <std::size_t N> const FieldFlagBit& FindFieldFlag(const FieldFlagBit (&table)[N], FormField::Flag flag)
{
    if (const FieldFlagBit* f = FindFlagIn(table, flag))
        return *f;
    return FindFieldFlag(flag);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
