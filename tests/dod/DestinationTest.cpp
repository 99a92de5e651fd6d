// Explicit destinations: the array grammar of the eight fit types as one
// table of arrays and what is written back (or the syntax error), the
// members a few of them read, new destinations, fit types out of range and
// numbers that are no finite number; the factory's kinds; named
// destinations in dictionary form; and malformed direct destinations that
// their holders keep as read.

#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary_Destination.h"
#include "DOD/ADP/Dictionary_Page.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace TypedValuesTest {
namespace {

using namespace ADP;

class DestinationTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        Put(3, "<< /Type /Page /MediaBox [0 0 200 200] >>");
    }
};

struct Row {
    const char* array;
    const char* written; // nullptr: refused with ERR_PDF_SYNTAX
};

const Row kGrammar[] = {
    // XYZ: two to five elements; missing and null left and top are unset,
    // a zero or null zoom keeps the zoom and is written back as given.
    {"[3 0 R /XYZ]", "[3 0 R /XYZ null null null]"},
    {"[3 0 R /XYZ 10]", "[3 0 R /XYZ 10. null null]"},
    {"[3 0 R /XYZ 10 20 0]", "[3 0 R /XYZ 10. 20. 0.]"},
    {"[3 0 R /XYZ null null null]", "[3 0 R /XYZ null null null]"},
    {"[3 0 R /XYZ -1.5 792 1.25]", "[3 0 R /XYZ -1.5 792. 1.25]"},
    {"[3 0 R /XYZ 1 2 3 4]", nullptr},
    // Fit and FitB: exactly two.
    {"[3 0 R /Fit]", "[3 0 R /Fit]"},
    {"[3 0 R /FitB]", "[3 0 R /FitB]"},
    {"[3 0 R /Fit 0]", nullptr},
    {"[3 0 R /FitB 1]", nullptr},
    // The H and V types: two or three, always written with three.
    {"[3 0 R /FitH]", "[3 0 R /FitH null]"},
    {"[3 0 R /FitH 700]", "[3 0 R /FitH 700.]"},
    {"[3 0 R /FitV null]", "[3 0 R /FitV null]"},
    {"[3 0 R /FitBH 12.5]", "[3 0 R /FitBH 12.5]"},
    {"[3 0 R /FitBV]", "[3 0 R /FitBV null]"},
    {"[3 0 R /FitH 1 2]", nullptr},
    {"[3 0 R /FitBV 1 2 3]", nullptr},
    // FitR: exactly six; null is 0.
    {"[3 0 R /FitR 1 2 3 4]", "[3 0 R /FitR 1. 2. 3. 4.]"},
    {"[3 0 R /FitR null null null null]", "[3 0 R /FitR 0. 0. 0. 0.]"},
    {"[3 0 R /FitR 1 2 3]", nullptr},
    {"[3 0 R /FitR 1 2 3 4 5]", nullptr},
    // The page: a reference, a number, or null for the first page (0).
    {"[null /Fit]", "[0 /Fit]"},
    {"[5 /Fit]", "[5 /Fit]"},
    {"[7.0 /FitH 3]", "[7 /FitH 3.]"},
    {"[(p) /Fit]", nullptr},
    {"[-1 /Fit]", nullptr},
    {"[/P /Fit]", nullptr},
    {"[[3 0 R] /Fit]", nullptr},
    // The fit name: a direct name of the list, case and all.
    {"[3 0 R /fit]", nullptr},
    {"[3 0 R /FitX]", nullptr},
    {"[3 0 R (XYZ)]", nullptr},
    {"[3 0 R 9 0 R]", nullptr},
    {"[3 0 R]", nullptr},
    {"[]", nullptr},
    // Number elements: direct numbers or null only.
    {"[3 0 R /FitH 9 0 R]", nullptr},
    {"[3 0 R /XYZ (1) 2 3]", nullptr},
    {"[3 0 R /FitR 1 2 3 /x]", nullptr},
};

TEST_F(DestinationTest, GrammarOfTheEightFitTypes)
{
    for (const Row& row : kGrammar) {
        SCOPED_TRACE(row.array);
        const COS::ObjectPtr raw = Parse(row.array);
        if (!row.written) {
            EXPECT_EQ(CodeOf([&] { Destination(Doc(), raw); }), ERR_PDF_SYNTAX);
            EXPECT_EQ(CodeOf([&] { Destination::Create(Doc(), raw, true); }), ERR_PDF_SYNTAX);
            continue;
        }
        COS::ObjectPtr written;
        ASSERT_EQ(CodeOf([&] { written = Destination(Doc(), raw).SaveSerialize(); }), ERR_SUCCESS);
        EXPECT_EQ(Text(written), Text(Parse(row.written)));
        // The written form is a fixed point.
        EXPECT_EQ(Text(Destination(Doc(), written).SaveSerialize()), Text(written));
    }
}

TEST_F(DestinationTest, MembersRead)
{
    Destination xyz(Doc(), Parse("[3 0 R /XYZ null 20]"));
    EXPECT_TRUE(xyz.m_Page.IsIndirect());
    EXPECT_EQ(xyz.m_Page.GetObjNum(), 3u);
    EXPECT_EQ(xyz.m_Type, Destination::TYPE_XYZ);
    EXPECT_TRUE(std::isnan(xyz.m_Left));
    EXPECT_EQ(xyz.m_Top, 20);
    EXPECT_EQ(xyz.m_Zoom, 0);

    Destination r(Doc(), Parse("[9 /FitR 1 2 3 4]"));
    EXPECT_TRUE(r.m_Page.IsEmpty());
    EXPECT_EQ(r.m_PageNumber, 9u);
    EXPECT_EQ(r.m_Type, Destination::TYPE_FIT_R);
    EXPECT_EQ(r.m_Left, 1);
    EXPECT_EQ(r.m_Bottom, 2);
    EXPECT_EQ(r.m_Right, 3);
    EXPECT_EQ(r.m_Top, 4);

    // A page given directly is the page object, written nested.
    Destination direct(Doc(), Parse("[<< /Type /Page /MediaBox [0 0 10 10] >> /Fit]"));
    ASSERT_FALSE(direct.m_Page.IsEmpty());
    EXPECT_TRUE(direct.m_Page.IsDirect());
    const COS::ObjectPtr written = direct.SaveSerialize();
    ASSERT_EQ(written->array[0]->type, COS::OBJ_DICTIONARY);
    EXPECT_TRUE(TypedRoundTrip::NothingLost(*Parse("[<< /Type /Page /MediaBox [0 0 10 10] >> /Fit]"), *written));
}

TEST_F(DestinationTest, NewDestinationsAndValuesCallersStore)
{
    Destination fresh;
    EXPECT_EQ(Text(fresh.SaveSerialize()), Text(Parse("[0 /XYZ null null null]")));
    EXPECT_EQ(fresh.GetSwappingPriority(), Memory::Swapable::PRIORITY_SCALAR);

    fresh.m_Page = Dictionary_Page::Create(Doc(), Parse("3 0 R"), true);
    ASSERT_FALSE(fresh.m_Page.IsEmpty());
    fresh.m_PageNumber = 12; // not written while there is a page
    fresh.m_Type = Destination::TYPE_FIT;
    EXPECT_EQ(Text(fresh.SaveSerialize()), Text(Parse("[3 0 R /Fit]")));

    // Numbers that are no finite number never reach the file as such.
    const double inf = std::numeric_limits<double>::infinity();
    Destination numbers;
    numbers.m_Type = Destination::TYPE_FIT_R;
    numbers.m_Left = Destination::NOT_SET;
    numbers.m_Bottom = inf;
    numbers.m_Right = -inf;
    numbers.m_Top = 5;
    EXPECT_EQ(Text(numbers.SaveSerialize()), Text(Parse("[0 /FitR 0 0 0 5.]")));
    numbers.m_Type = Destination::TYPE_XYZ;
    numbers.m_Left = inf;
    numbers.m_Top = Destination::NOT_SET;
    for (double zoom : {Destination::NOT_SET, inf, 0.0}) {
        numbers.m_Zoom = zoom;
        EXPECT_EQ(Text(numbers.SaveSerialize()), Text(Parse("[0 /XYZ 0 null null]"))) << zoom;
    }

    // A fit type outside the enumeration is refused, never written short.
    for (int type : {8, -1, 1000}) {
        Destination bad;
        bad.m_Type = static_cast<Destination::Type>(type);
        try {
            bad.SaveSerialize();
            ADD_FAILURE() << "type " << type << " written";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_INCONSISTENCY);
            EXPECT_EQ(e.entries[0].sec, type);
        }
    }
}

TEST_F(DestinationTest, CreateTakesArraysOnly)
{
    Put(10, "[3 0 R /Fit]");
    Put(11, "<< /D [3 0 R /Fit] >>");
    Put(12, "42");
    EXPECT_FALSE(Destination::Create(Doc(), Parse("[3 0 R /Fit]"), false).IsEmpty());
    EXPECT_FALSE(Destination::Create(Doc(), Parse("10 0 R"), true).IsEmpty());
    for (const char* other : {"11 0 R", "12 0 R", "99 0 R"})
        EXPECT_TRUE(Destination::Create(Doc(), Parse(other), true).IsEmpty()) << other;
    for (const char* other : {"<< /D [3 0 R /Fit] >>", "/Name", "(name)", "5", "null"})
        EXPECT_TRUE(Destination::Create(Doc(), Parse(other), false).IsEmpty()) << other;
    EXPECT_TRUE(Destination::Create(Doc(), COS::ConstObjectPtr(), false).IsEmpty());

    // Unchecked, a reference is bound; what it leads to is found out on use.
    DestinationPtr bound = Destination::Create(Doc(), Parse("12 0 R"), false);
    ASSERT_FALSE(bound.IsEmpty());
    EXPECT_EQ(CodeOf([&] { (void)bound->m_Type; }), ERR_PDF_SYNTAX);
    DestinationPtr array = Destination::Create(Doc(), Parse("10 0 R"), false);
    EXPECT_EQ(array->m_Type, Destination::TYPE_FIT);
}

TEST_F(DestinationTest, NamedDestinationDictionary)
{
    struct Case {
        const char* dictionary;
        bool held; // m_D set
    } const cases[] = {
        {"<< >>", false},
        {"<< /D [3 0 R /Fit] >>", true},
        {"<< /D 12 0 R >>", true},
        // Other keys and values of another kind are kept as read.
        {"<< /D [3 0 R /XYZ 0 100 2] /SD [/Struct] /Private (p) >>", true},
        {"<< /D /Chapter >>", false},
        // A malformed destination leaves the member empty and is kept.
        {"<< /D [3 0 R /Fit 1] /Keep 1 >>", false},
        {"<< /D [3 0 R /FitH 9 0 R] >>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        const COS::ObjectPtr raw = Parse(c.dictionary);
        Dictionary_DestinationPtr named = Dictionary_Destination::Create(Doc(), raw, false);
        ASSERT_FALSE(named.IsEmpty());
        EXPECT_EQ(!named->m_D.IsEmpty(), c.held);
        EXPECT_TRUE(TypedRoundTrip::RoundTrips<Dictionary_Destination>(Doc(), raw));
    }
    Dictionary_Destination named(Doc(), Parse("<< /D [3 0 R /XYZ 0 100] >>"));
    EXPECT_EQ(Text(named.SaveSerialize()), Text(Parse("<< /D [3 0 R /XYZ 0. 100. null] >>")));
    EXPECT_EQ(Text(Dictionary_Destination().SaveSerialize()), "<<>>");

    // A malformed destination the holder kept comes back unless the member
    // is set since.
    Dictionary_Destination kept(Doc(), Parse("<< /D [3 0 R /Fit 1] >>"));
    EXPECT_EQ(Text(kept.SaveSerialize()), Text(Parse("<< /D [3 0 R /Fit 1] >>")));
    kept.m_D.Reset(new Destination());
    EXPECT_EQ(Text(kept.SaveSerialize()), Text(Parse("<< /D [0 /XYZ null null null] >>")));
}

TEST_F(DestinationTest, MalformedDirectDestinationOfALinkKeepsThePage)
{
    // A page whose direct link annotation holds a destination of five
    // elements for /FitH: the page, its annotation and the destination load
    // and are written back as they were.
    const char* page = "<< /Type /Page /MediaBox [0 0 200 200] /Annots [<< /Type /Annot /Subtype /Link "
                       "/Rect [0 0 10 10] /Dest [3 0 R /FitH 1 2 3] /A << /S /GoTo /D [3 0 R /fit] >> >>] >>";
    const COS::ObjectPtr raw = Parse(page);
    Dictionary_PagePtr typed;
    ASSERT_EQ(CodeOf([&] { typed = Dictionary_Page::Create(Doc(), raw, false); }), ERR_SUCCESS);
    ASSERT_FALSE(typed.IsEmpty());
    EXPECT_TRUE(TypedRoundTrip::RoundTrips<Dictionary_Page>(Doc(), raw));
    const COS::ObjectPtr written = typed->SaveSerialize();
    const COS::ConstObjectPtr annots = written->dictionary.Get("Annots");
    ASSERT_TRUE(annots && annots->type == COS::OBJ_ARRAY && annots->array.Size() == 1);
    EXPECT_EQ(Text(annots->array[0]->dictionary.Get("Dest")), Text(Parse("[3 0 R /FitH 1 2 3]")));
}

} // namespace
} // namespace TypedValuesTest
