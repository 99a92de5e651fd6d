// Classes whose keys are not modelled yet: each reads its dictionary and
// writes it back unchanged, and its Create takes what its kind, /Type or
// shape says, directly and through a checked reference.

#include "DOD/ADP/Dictionary_AlternateImage.h"
#include "DOD/ADP/Dictionary_Resource.h"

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
    return {
        plain(Of<Dictionary_AlternateImage>("AlternateImage")),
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
}

} // namespace
} // namespace TypedValuesTest
