#pragma once
// The round-trip check of the typed dictionary and stream classes: a typed
// object built from a raw one is written; the written form, built again,
// writes the same; and nothing of the raw object is lost. For classes whose
// objects swap (streams, shadings, halftones) a changed object swapped out
// and loaded again writes the same too.
//
// "Nothing lost": every entry of the raw object is in the written one with
// an equal value, apart from the keys of a stream's stored form ("Length",
// "Filter", "DecodeParms", "DL"). Dictionaries and arrays are compared entry
// by entry, so a direct child may gain keys its class writes (a fixed /Type,
// a flag written always); numbers compare by value (integral reals and
// integers alike); strings compare by bytes or, failing that, as the same
// text string (PDFDocEncoding against UTF-16) or the same date; key order
// is free.

#include "DOD/ADP/Date.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/String.h"
#include "DOD/COS/Object.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace TypedRoundTrip {

using namespace Corvanta;
using namespace Corvanta::DOD;

inline bool IsStorageKey(const std::string& key)
{
    return key == "Length" || key == "Filter" || key == "DecodeParms" || key == "DL";
}

// Two strings that mean the same: equal bytes, the same text, or the same
// date.
inline bool SameString(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    DOD::Util::U16String ta;
    DOD::Util::U16String tb;
    if (ADP::TextString::Decode(a, ta) && ADP::TextString::Decode(b, tb) && ta == tb)
        return true;
    ADP::Date da;
    ADP::Date db;
    const auto read = [](ADP::Date& d, const std::string& text) { return d.FillStandard(text) || d.FillDamaged(text); };
    return read(da, a) && read(db, b) && da.ToPDFString() == db.ToPDFString();
}

// Empty when everything of `file` is in `written` (see above), else the
// path of the first difference.
inline std::string FirstLoss(const COS::Object& file, const COS::Object& written, const std::string& path = "")
{
    using TypedValuesTest::Text;
    const auto differ = [&] { return path + ": " + Text(file) + " written as " + Text(written); };
    const bool fileDict = file.type == COS::OBJ_DICTIONARY || file.type == COS::OBJ_STREAM;
    if (file.type != written.type)
        return differ();
    switch (file.type) {
    case COS::OBJ_ARRAY:
        if (file.array.Size() != written.array.Size())
            return differ();
        for (std::size_t i = 0; i < file.array.Size(); ++i) {
            if (!file.array[i] || !written.array[i]) {
                if (file.array[i] != written.array[i])
                    return differ();
                continue;
            }
            const std::string loss = FirstLoss(*file.array[i], *written.array[i], path + "[" + std::to_string(i) + "]");
            if (!loss.empty())
                return loss;
        }
        return std::string();
    case COS::OBJ_STRING:
        return SameString(file.value, written.value) ? std::string() : differ();
    default:
        break;
    }
    if (!fileDict)
        return file.IsEqual(written) ? std::string() : differ();
    if (file.type == COS::OBJ_STREAM && file.value != written.value)
        return path + ": stream data differ";
    for (std::size_t i = 0; i < file.dictionary.Size(); ++i) {
        const std::string& key = file.dictionary[i].key;
        if (file.type == COS::OBJ_STREAM && IsStorageKey(key))
            continue;
        const COS::ConstObjectPtr value = written.dictionary.Get(key);
        if (!value)
            return path + "/" + key + " " + Text(file.dictionary[i].object) + " is lost";
        const std::string loss = FirstLoss(*file.dictionary[i].object, *value, path + "/" + key);
        if (!loss.empty())
            return loss;
    }
    return std::string();
}

inline ::testing::AssertionResult NothingLost(const COS::Object& file, const COS::Object& written)
{
    const std::string loss = FirstLoss(file, written);
    if (loss.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << loss;
}

// `first`, what a C built from `raw` wrote, built again writes the same, and
// nothing of `raw` is lost.
template <typename C>
::testing::AssertionResult WrittenAgainTheSame(ADP::Document& document, const COS::Object& raw,
                                               const COS::ObjectPtr& first)
{
    using TypedValuesTest::Text;
    COS::ObjectPtr second;
    try {
        second = C(document, first).SaveSerialize();
    } catch (const Error& e) {
        return ::testing::AssertionFailure() << "error " << e.Code() << " reading again " << Text(first);
    }
    if (!first->IsEqual(*second) || first->value != second->value)
        return ::testing::AssertionFailure() << Text(first) << " written again as " << Text(second);
    return NothingLost(raw, *first);
}

// Builds a C from `raw` (the object itself, a reference resolved), writes
// it, and checks the written form as above.
template <typename C>::testing::AssertionResult RoundTrips(ADP::Document& document, const COS::ConstObjectPtr& raw)
{
    using TypedValuesTest::Text;
    COS::ObjectPtr first;
    try {
        first = C(document, raw).SaveSerialize();
    } catch (const Error& e) {
        return ::testing::AssertionFailure() << "error " << e.Code() << " on " << Text(raw);
    }
    return WrittenAgainTheSame<C>(document, *raw, first);
}

// A typed object reached through `reference` is marked changed in a
// document that keeps one large object loaded, swapped out by using `other`
// (another swapping object of the document) after it, and loaded again: it
// writes what it wrote before.
template <typename Ptr, typename OtherPtr>
::testing::AssertionResult SwapsBackTheSame(ADP::Document& document, Ptr reference, OtherPtr other)
{
    using TypedValuesTest::Text;
    document.SetMaxLoadedLarge(1);
    reference.MarkModified();
    const COS::ObjectPtr before = reference->SaveSerialize();
    (void)other.operator->();
    document.SwapOne();
    if (reference.GetRef()->object)
        return ::testing::AssertionFailure() << "the object was not swapped out";
    const COS::ObjectPtr after = reference->SaveSerialize();
    if (!before->IsEqual(*after) || before->value != after->value)
        return ::testing::AssertionFailure() << Text(before) << " came back as " << Text(after);
    return ::testing::AssertionSuccess();
}

// A typed document for tables of cases: each text read by a class, what it
// writes, and the round-trip check.
class CaseTest : public TypedValuesTest::DocumentTest {
protected:
    // What a C read from `text` writes.
    template <typename C> std::string Written(const std::string& text)
    {
        return TypedValuesTest::Text(C(Doc(), TypedValuesTest::Parse(text)).SaveSerialize());
    }

    struct Case {
        const char* in;
        const char* out;
    };
    // Each case read, written as `out` (keys in that order) and passing the
    // round-trip check.
    template <typename C> void Check(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.in);
            EXPECT_EQ(Written<C>(c.in), TypedValuesTest::Text(TypedValuesTest::Parse(c.out)));
            EXPECT_TRUE(RoundTrips<C>(Doc(), TypedValuesTest::Parse(c.in)));
        }
    }
};

} // namespace TypedRoundTrip
