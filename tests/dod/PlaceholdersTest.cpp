// Classes whose keys are not modelled yet: each reads its dictionary and
// writes it back unchanged, and its Create takes what its kind, /Type or
// shape says, directly and through a checked reference.

#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_AlternateImage.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Dictionary_OC_Property.h"
#include "DOD/ADP/Dictionary_Outline.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Dictionary_SoftMask.h"
#include "DOD/ADP/Dictionary_StructureTreeRoot.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;

struct Class {
    const char* name;
    std::function<bool(Document&, const COS::ConstObjectPtr&, bool)> create;   // non-empty result
    std::function<COS::ObjectPtr(Document&, const COS::ConstObjectPtr&)> load; // reading constructor, saved
};

template <typename C> Class Of(const char* name)
{
    return Class{
        name, [](Document& d, const COS::ConstObjectPtr& o, bool check) { return !C::Create(d, o, check).IsEmpty(); },
        [](Document& d, const COS::ConstObjectPtr& o) { return C(d, o).SaveSerialize(); }};
}

// What each class is given: texts it takes, texts it refuses.
struct Rule {
    Class of;
    std::vector<const char*> taken;
    std::vector<const char*> refused;
    // Refused by Create for their shape, though the reading constructor
    // takes them (a reference bound unchecked still loads).
    std::vector<const char*> notTaken = {};
};

const char* const kPlain = "<< /Type /Anything /A 1 /B [1 (s) /n null] /C << /D 2.5 /E 7 0 R >> /F (str) >>";

std::vector<Rule> Rules()
{
    const auto plain = [](Class c) { return Rule{c, {kPlain, "<< >>"}, {}}; };
    const auto typed = [](Class c, const char* type) {
        static std::vector<std::string> texts; // kept alive for the table
        texts.push_back(std::string("<< /Type /") + type + " /A 1 /B [1 2] >>");
        return Rule{c, {texts.back().c_str(), "<< /A 1 >>"}, {"<< /Type /Other /A 1 >>", "<< /Type (x) >>"}};
    };
    return {
        plain(Of<Dictionary_Outline>("Outline")),
        plain(Of<Dictionary_OC_Property>("OC_Property")),
        plain(Of<Dictionary_AdditionalActions>("AdditionalActions")),
        plain(Of<Dictionary_AlternateImage>("AlternateImage")),
        typed(Of<Dictionary_SoftMask>("SoftMask"), "Mask"),
        typed(Of<Dictionary_Action>("Action"), "Action"),
        Rule{Of<Dictionary_StructureTreeRoot>("StructureTreeRoot"),
             {"<< /Type /StructTreeRoot /K 4 0 R /RoleMap << /P /P >> >>"},
             {"<< /K 4 0 R >>", "<< /Type /StructElem >>"}},
        // Optional content: a dictionary without /Type goes to the
        // membership class when it has a membership key, else to the group.
        Rule{Of<Dictionary_OC_Group>("OC_Group"),
             {"<< /Type /OCG /Name (Layer) /P /AnyOn >>", "<< /Name (Layer) /Intent /View >>"},
             {"<< /Type /OCMD >>"},
             {"<< /OCGs [4 0 R] >>", "<< /P /AllOn >>", "<< /VE [/Not 4 0 R] >>"}},
        Rule{Of<Dictionary_OC_Membership>("OC_Membership"),
             {"<< /Type /OCMD /OCGs 4 0 R >>", "<< /OCGs [4 0 R] /P /AnyOff >>", "<< /VE [/Not 4 0 R] >>"},
             {"<< /Type /OCG /OCGs [] >>"},
             {"<< /Name (Layer) >>", "<< >>"}},
    };
}

class PlaceholdersTest : public DocumentTest {};

TEST_F(PlaceholdersTest, EachKeepsItsObjectAndFollowsItsAcceptanceRule)
{
    COS::ObjectNumber next = 100;
    for (const Rule& rule : Rules()) {
        SCOPED_TRACE(rule.of.name);
        for (const char* text : rule.taken) {
            SCOPED_TRACE(text);
            const COS::ObjectPtr raw = Parse(text);
            EXPECT_TRUE(rule.of.create(Doc(), raw, false));
            COS::ObjectPtr written;
            EXPECT_EQ(CodeOf([&] { written = rule.of.load(Doc(), raw); }), ERR_SUCCESS);
            // Everything, in its order: the output is the input.
            EXPECT_EQ(Text(written), Text(raw));
            Put(next, raw);
            m_document.reset();
            EXPECT_TRUE(rule.of.create(Doc(), Parse(std::to_string(next++) + " 0 R"), true));
        }
        for (const char* text : rule.refused) {
            SCOPED_TRACE(text);
            const COS::ObjectPtr raw = Parse(text);
            EXPECT_FALSE(rule.of.create(Doc(), raw, false));
            Put(next, raw);
            m_document.reset();
            EXPECT_FALSE(rule.of.create(Doc(), Parse(std::to_string(next) + " 0 R"), true));
            // Unchecked, a reference is bound untested.
            EXPECT_TRUE(rule.of.create(Doc(), Parse(std::to_string(next++) + " 0 R"), false));
            if (raw->type == COS::OBJ_DICTIONARY || raw->type == COS::OBJ_ARRAY) {
                EXPECT_NE(CodeOf([&] { rule.of.load(Doc(), raw); }), ERR_SUCCESS);
            }
        }
        for (const char* text : rule.notTaken) {
            SCOPED_TRACE(text);
            const COS::ObjectPtr raw = Parse(text);
            EXPECT_FALSE(rule.of.create(Doc(), raw, false));
            Put(next, raw);
            m_document.reset();
            EXPECT_FALSE(rule.of.create(Doc(), Parse(std::to_string(next++) + " 0 R"), true));
            COS::ObjectPtr written;
            EXPECT_EQ(CodeOf([&] { written = rule.of.load(Doc(), raw); }), ERR_SUCCESS);
            EXPECT_EQ(Text(written), Text(raw));
        }
        // Values of another kind are never taken.
        for (const char* other : {"5", "true", "null", "(s)"})
            EXPECT_FALSE(rule.of.create(Doc(), Parse(other), true)) << other;
        EXPECT_FALSE(rule.of.create(Doc(), COS::ConstObjectPtr(), false));
        EXPECT_FALSE(rule.of.create(Doc(), Stream("<< >>", "data"), false));
        EXPECT_FALSE(rule.of.create(Doc(), Parse("999 0 R"), true)) << "an object that is not there";
    }
}

TEST_F(PlaceholdersTest, NewObjectsAndChangedObjectsSave)
{
    EXPECT_EQ(Text(Dictionary_Resource().SaveSerialize()), "<<>>");

    // A changed indirect object keeps its entries through a save.
    Put(50, "<< /Type /Outline /First 51 0 R /Count 3 /Private (x) >>");
    {
        Dictionary_Outline::Ptr outline = Dictionary_Outline::Create(Doc(), Parse("50 0 R"), true);
        ASSERT_FALSE(outline.IsEmpty());
        outline.MarkModified();
        outline->Unmodelled.entries.Set("Count", MakeInteger(4));
        Doc().SaveObjects(false);
    }
    m_document.reset();
    Dictionary_Outline::Ptr again = Dictionary_Outline::Create(Doc(), Parse("50 0 R"), false);
    EXPECT_EQ(Text(again->SaveSerialize()), "<</Type/Outline/First 51 0 R/Count 4/Private(x)>>");
}

} // namespace
} // namespace TypedValuesTest
