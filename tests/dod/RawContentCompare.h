/*
 * Compares two parsed content streams for tests and reports the first difference as a gtest
 * assertion result. SameContent walks both operator lists in step and hands each operand pair to
 * SameOperand, which recurses through arrays and dictionaries down to single values. Failures
 * travel back up unchanged until SameContent adds the operand and operator index. Nothing is
 * modified or kept between calls.
 */
#pragma once
// Two raw operator lists hold the same operators: names (F read as f),
// operands of the same kind, numbers within 1e-10, everything else byte for
// byte, and inline-image dictionaries in the order they were written.

#include "TypedOperatorTestSupport.h"

#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace CorvantaTest {

inline std::string Canonical(const std::string& name)
{
    return name == "F" ? "f" : name;
}

// The tolerance is absolute up to magnitude 1 and relative to x above it: 0.5 allows a difference
// of 1e-10, 2000 allows 2e-7. A NaN on either side compares as different.
inline bool SameNumber(double x, double y)
{
    return std::fabs(x - y) <= 1e-10 * std::max(1.0, std::fabs(x));
}

inline ::testing::AssertionResult SameOperand(const Corvanta::DOD::COS::Object& a, const Corvanta::DOD::COS::Object& b)
{
    // Once the kinds match, switching on a.type alone settles how b is read too.
    if (a.type != b.type)
        return ::testing::AssertionFailure() << "kinds " << a.type << " and " << b.type;
    switch (a.type) {
    case Corvanta::DOD::COS::OBJ_NUMERIC:
        // Numbers are compared by value and not by text, so 0.50 matches .5.
        if (!SameNumber(a.ToDouble(), b.ToDouble()))
            return ::testing::AssertionFailure() << "numbers " << a.value << " and " << b.value;
        break;
    case Corvanta::DOD::COS::OBJ_ARRAY:
        // Equal sizes make the shared index below valid for both arrays.
        if (a.array.Size() != b.array.Size())
            return ::testing::AssertionFailure() << "array sizes differ";
        for (std::size_t i = 0; i < a.array.Size(); ++i) {
            auto r = SameOperand(*a.array[i], *b.array[i]);
            if (!r)
                return r;
        }
        break;
    case Corvanta::DOD::COS::OBJ_DICTIONARY:
        if (a.dictionary.Size() != b.dictionary.Size())
            return ::testing::AssertionFailure() << "dictionary sizes differ";
        for (std::size_t i = 0; i < a.dictionary.Size(); ++i) {
            // Lookup by key ignores entry order at this level; with the sizes already equal, a key
            // found only in b means one of a's is missing there, so one direction is enough.
            Corvanta::DOD::COS::ConstObjectPtr other = b.dictionary.Get(a.dictionary[i].key);
            if (!other)
                return ::testing::AssertionFailure() << "key " << a.dictionary[i].key << " lost";
            auto r = SameOperand(*a.dictionary[i].object, *other);
            if (!r)
                return r;
        }
        break;
    default:
        if (a.value != b.value)
            return ::testing::AssertionFailure() << "values '" << a.value << "' and '" << b.value << "'";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameContent(const RawContent::Operators& a, const RawContent::Operators& b)
{
    if (a.operators.size() != b.operators.size())
        return ::testing::AssertionFailure() << a.operators.size() << " and " << b.operators.size() << " operators";
    for (std::size_t i = 0; i < a.operators.size(); ++i) {
        const RawContent::Operator& x = a.operators[i];
        const RawContent::Operator& y = b.operators[i];
        // The operand counts must agree here, because the loop below indexes y with x's count.
        if (Canonical(x.name) != Canonical(y.name) || x.operands.size() != y.operands.size())
            return ::testing::AssertionFailure() << "operator " << i << ": " << x.name << " and " << y.name;
        for (std::size_t k = 0; k < x.operands.size(); ++k) {
            auto r = SameOperand(*x.operands[k], *y.operands[k]);
            if (!r)
                return r << " in operand " << k << " of operator " << i << " (" << x.name << ")";
        }
        // An inline image comes back with its dictionary as it was written.
        if (x.IsInlineImage() && x.operands[0]->dictionary.Size() == y.operands[0]->dictionary.Size())
            for (std::size_t k = 0; k < x.operands[0]->dictionary.Size(); ++k)
                if (x.operands[0]->dictionary[k].key != y.operands[0]->dictionary[k].key)
                    return ::testing::AssertionFailure() << "inline image " << i << " keys reordered";
    }
    return ::testing::AssertionSuccess();
}

} // namespace CorvantaTest
