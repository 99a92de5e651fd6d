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

// The entry of `flag` in a field kind's table; ERR_WRONG_PARAM for a flag
// that kind of field does not have.
template <std::size_t N> const FieldFlagBit& FindFieldFlag(const FieldFlagBit (&table)[N], FormField::Flag flag)
{
    for (const FieldFlagBit& f : table)
        if (f.flag == flag)
            return f;
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(flag));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
