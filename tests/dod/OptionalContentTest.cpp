// Optional content: groups, membership dictionaries, the catalog's
// properties and usage dictionaries read their keys in every form a file
// gives them and write them back; a value offered to both a group and a
// membership holder is bound to the one class its /Type (or its keys) names.

#include "DOD/ADP/Dictionary_AlternateImage.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Dictionary_OC_Property.h"
#include "DOD/ADP/Dictionary_OC_Usage.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

// Reads small dictionaries written as PDF text into the optional content classes, checks which
// typed members were filled, and compares the text they write back. Where a key allows several
// kinds of value, the class has one member for each kind, and a value that fits none leaves them
// empty yet still has to be written. Objects reached by reference must be stored with Put before
// the dictionary naming them is built, since the kind of the target decides the member.
class OptionalContentTest : public DocumentTest {};

TEST_F(OptionalContentTest, GroupIntentIsANameOrAnArrayOfNames)
{
    // Each row gives the input, which of m_Intent and m_Intents should be filled, and the exact
    // output. The last three rows fill neither: the key is missing, or, for the number 5, has the
    // wrong kind.
    struct Case {
        const char* group;
        bool name, array;
        const char* written;
    } cases[] = {
        {"<< /Type /OCG /Name (Layer) /Intent /View >>", true, false, "<</Type/OCG/Name(Layer)/Intent/View>>"},
        {"<< /Name (L) /Intent [/View /Design] >>", false, true, "<</Name(L)/Intent[/View/Design]>>"},
        // Another /Type is read and kept as it was.
        {"<< /Type /Other /Name (L) >>", false, false, "<</Type/Other/Name(L)>>"},
        // An intent of neither form is kept as read.
        {"<< /Name (L) /Intent 5 >>", false, false, "<</Name(L)/Intent 5>>"},
        {"<< >>", false, false, "<<>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const COS::ObjectPtr raw = Parse(c.group);
        Dictionary_OC_Group group(Doc(), raw);
        EXPECT_EQ(!group.m_Intent.IsEmpty(), c.name);
        EXPECT_EQ(!group.m_Intents.IsEmpty(), c.array);
        EXPECT_EQ(Text(group.SaveSerialize()), c.written);
        EXPECT_TRUE(RoundTrips<Dictionary_OC_Group>(Doc(), raw));
    }
    // A default-built group has no keys of its own to write, not even /Type.
    EXPECT_EQ(Text(Dictionary_OC_Group().SaveSerialize()), "<<>>");

    // A usage dictionary by reference stays unread.
    Put(8, "<< /Print << /PrintState /ON >> >>");
    Dictionary_OC_Group group(Doc(), Parse("<< /Name (L) /Usage 8 0 R >>"));
    // Object 8 does exist, so the null pointer shows that the load was put off, not that the
    // target was missing. Saving then writes the reference, not the dictionary behind it.
    EXPECT_EQ(group.m_Usage.GetRef()->object, nullptr);
    EXPECT_EQ(Text(group.SaveSerialize()), "<</Name(L)/Usage 8 0 R>>");
}

TEST_F(OptionalContentTest, MembershipGroupsAreOneGroupOrAnArray)
{
    Put(4, "<< /Type /OCG /Name (A) >>");
    // A reference that resolves to a number, so it must fill neither member even though a
    // reference as such is allowed.
    Put(5, "7");
    Put(6, "<< /Type /OCMD /OCGs 4 0 R >>");
    struct Case {
        const char* membership;
        bool one, array;
    } cases[] = {
        {"<< /Type /OCMD /OCGs 4 0 R /P /AllOn >>", true, false},
        {"<< /OCGs [4 0 R 4 0 R] /P /AnyOff >>", false, true},
        {"<< /OCGs /Name >>", false, false},
        {"<< /OCGs 5 0 R >>", false, false},
        // A reference to a membership dictionary is no group.
        {"<< /OCGs 6 0 R >>", false, false},
        {"<< /VE [/And 4 0 R [/Not 4 0 R]] >>", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.membership);
        const COS::ObjectPtr raw = Parse(c.membership);
        Dictionary_OC_Membership membership(Doc(), raw);
        EXPECT_EQ(!membership.m_OCG.IsEmpty(), c.one);
        EXPECT_EQ(!membership.m_OCGs.IsEmpty(), c.array);
        // Everything comes back, in its place.
        EXPECT_EQ(Text(membership.SaveSerialize()), Text(raw));
    }
}

TEST_F(OptionalContentTest, AnOCValueIsBoundToTheOneClassItsKindNames)
{
    // An explicit /Type decides first: object 8 has the /OCGs of a membership dictionary but is
    // bound to neither class because it says /Other. Without a /Type the keys decide, so 6 with
    // only a /Name is a group and 7 with /OCGs is a membership.
    Put(4, "<< /Type /OCG /Name (A) >>");
    Put(5, "<< /Type /OCMD /OCGs 4 0 R >>");
    Put(6, "<< /Name (no type) >>");
    Put(7, "<< /OCGs [4 0 R] >>");
    Put(8, "<< /Type /Other /OCGs [4 0 R] >>");
    struct Case {
        const char* oc;
        bool group, membership;
    } cases[] = {
        {"4 0 R", true, false},
        {"5 0 R", false, true},
        {"6 0 R", true, false},
        {"7 0 R", false, true},
        {"8 0 R", false, false},
        {"<< /Type /OCG /Name (d) >>", true, false},
        {"<< /Type /OCMD /P /AllOn >>", false, true},
        {"<< /P /AllOn >>", false, true},
        {"<< /Name (d) >>", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oc);
        // Dropping the document makes Doc() supply a new one, so nothing loaded for an earlier row
        // influences this one.
        m_document.reset();
        const COS::ObjectPtr raw = Parse(std::string("<< /Image 9 0 R /OC ") + c.oc + " >>");
        Dictionary_AlternateImage holder(Doc(), raw);
        EXPECT_EQ(!holder.m_OC_Group.IsEmpty(), c.group);
        EXPECT_EQ(!holder.m_OC_Membership.IsEmpty(), c.membership);
        // Two members stand for the single key /OC, so this would catch the value being lost or
        // written twice.
        EXPECT_EQ(Text(holder.SaveSerialize()), Text(raw));
        // The bound one loads.
        if (c.group) {
            // Binding alone does not prove the object readable; the arrow operator loads it, and
            // any error shows up as a code other than ERR_SUCCESS.
            EXPECT_EQ(CodeOf([&] { (void)holder.m_OC_Group.operator->(); }), ERR_SUCCESS);
        }
        if (c.membership) {
            EXPECT_EQ(CodeOf([&] { (void)holder.m_OC_Membership.operator->(); }), ERR_SUCCESS);
        }
    }
}

TEST_F(OptionalContentTest, PropertiesAndUsage)
{
    Put(4, "<< /Type /OCG /Name (A) >>");
    const COS::ObjectPtr properties =
        Parse("<< /OCGs [4 0 R] /D << /Order [4 0 R] /ON [4 0 R] >> /Configs [<< /Name (c) >>] /X 1 >>");
    // /X is a key the class has no member for; the round trip below needs it to come back.
    Dictionary_OC_Property read(Doc(), properties);
    ASSERT_FALSE(read.m_OCGs.IsEmpty());
    EXPECT_EQ(read.m_OCGs->size(), 1u);
    EXPECT_FALSE(read.m_D.IsEmpty());
    EXPECT_FALSE(read.m_Configs.IsEmpty());
    EXPECT_TRUE(RoundTrips<Dictionary_OC_Property>(Doc(), properties));
    EXPECT_TRUE(Dictionary_OC_Property(Doc(), Parse("<< /OCGs [] >>")).m_D.IsEmpty());

    const COS::ObjectPtr usage = Parse("<< /CreatorInfo << /Creator (app) /Subtype /Artwork >> "
                                       "/Language << /Lang (en-US) /Preferred /ON >> /Zoom << /min 0.5 >> "
                                       "/User << /Type /Ind /Name [(a) (b)] >> /Print << /PrintState /OFF >> >>");
    Dictionary_OC_Usage u(Doc(), usage);
    ASSERT_FALSE(u.m_Language.IsEmpty());
    // Which map takes a value depends on the dictionary: in /Language the string /Lang is in
    // Entries1 and the name /Preferred in Entries2, while in /User the name /Type is in Entries1.
    EXPECT_EQ(u.m_Language->Entries1.count("Lang"), 1u);
    EXPECT_EQ(u.m_Language->Entries2.count("Preferred"), 1u);
    ASSERT_FALSE(u.m_User.IsEmpty());
    EXPECT_EQ(u.m_User->Entries1.count("Type"), 1u);
    // The sum is 0 only if neither map took the array, so its survival below rests on the untyped
    // remainder being kept.
    EXPECT_EQ(u.m_User->Entries1.count("Name") + u.m_User->Entries2.count("Name"), 0u);
    EXPECT_FALSE(u.m_CreatorInfo.IsEmpty());
    // The array of user names no member takes is kept.
    EXPECT_TRUE(RoundTrips<Dictionary_OC_Usage>(Doc(), usage));
    EXPECT_EQ(Text(Dictionary_OC_Usage().SaveSerialize()), "<<>>");
}

} // namespace
} // namespace TypedValuesTest
