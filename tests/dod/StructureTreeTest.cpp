// The structure tree: the root's required /Type, its kids in both forms, an
// element's kid and parent bound by the one class their object's /Type
// names, what no member holds kept as read, user properties, and the
// guarded walk over a tree whose elements loop.

#include "DOD/ADP/ChainWalk.h"
#include "DOD/ADP/Dictionary_StructureElement.h"
#include "DOD/ADP/Dictionary_StructureTreeRoot.h"
#include "DOD/ADP/Dictionary_UserProperty.h"
#include "DOD/ADP/NestingWalk.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class StructureTreeTest : public DocumentTest {
protected:
    // The structure types of the tree under the root object `root`, read
    // raw, indented by depth.
    std::vector<std::string> Types(const std::string& root)
    {
        // Filled by the visitor at the end of the walk call, one text for each node visited: "..P"
        // is a /P element two levels below the root.
        std::vector<std::string> types;
        // Hands the kids on unresolved. The walk takes a node's identity from its reference, which
        // the resolved object no longer shows.
        const auto kids = [&](const COS::ConstObjectPtr& node, std::vector<COS::ConstObjectPtr>& out) {
            const COS::ConstObjectPtr object = NestingWalk::Resolve(Doc(), node);
            if (!object || object->type != COS::OBJ_DICTIONARY)
                return;
            const COS::ConstObjectPtr k = NestingWalk::Resolve(Doc(), object->dictionary.Get("K"));
            if (!k)
                return;
            // Takes a kid as an element if it is a dictionary with neither /MCID nor /Obj. Marked
            // content and object references are thus left out, as are plain integer identifiers.
            const auto element = [&](const COS::ConstObjectPtr& kid) {
                const COS::ConstObjectPtr target = NestingWalk::Resolve(Doc(), kid);
                if (target && target->type == COS::OBJ_DICTIONARY && !target->dictionary.Get("MCID") &&
                    !target->dictionary.Get("Obj"))
                    out.push_back(kid);
            };
            if (k->type == COS::OBJ_ARRAY) {
                for (std::size_t i = 0; i < k->array.Size(); ++i)
                    element(k->array[i]);
            } else {
                // Passes the raw entry rather than k, which is already resolved and would lose the
                // object number.
                element(object->dictionary.Get("K"));
            }
        };
        ChainWalk<COS::ConstObjectPtr>::Walk(
            {Parse(root)},
            [](const COS::ConstObjectPtr& node) {
                // A loop can close only through a reference, so references are told apart by
                // object and generation number. Direct nodes share the key 0 0, which no object in
                // use has in a PDF.
                return node->type == COS::OBJ_REFERENCE ? ChainKey(node->objNum, node->genNum) : ChainKey(0, 0);
            },
            kids, [](const COS::ConstObjectPtr&, COS::ConstObjectPtr&) { return false; },
            [&](const COS::ConstObjectPtr& node, std::size_t depth) {
                const COS::ConstObjectPtr object = NestingWalk::Resolve(Doc(), node);
                const COS::ConstObjectPtr s = object ? object->dictionary.Get("S") : COS::ConstObjectPtr();
                // The root has no /S and is listed as "root"; so would be an element that lacks
                // one.
                types.push_back(std::string(depth, '.') + (s ? s->value : "root"));
                return true;
            });
        return types;
    }
};

TEST_F(StructureTreeTest, TheRootNeedsItsType)
{
    // Both faults are tried in two ways: Create answers with an empty pointer, while the
    // constructor throws. A missing /Type gives ERR_PDF_OBJECT_DAMAGED, a wrong one
    // ERR_PDF_SYNTAX.
    EXPECT_TRUE(Dictionary_StructureTreeRoot::Create(Doc(), Parse("<< /K [] >>"), false).IsEmpty());
    EXPECT_EQ(CodeOf([&] { Dictionary_StructureTreeRoot(Doc(), Parse("<< /K [] >>")); }), ERR_PDF_OBJECT_DAMAGED);
    EXPECT_TRUE(Dictionary_StructureTreeRoot::Create(Doc(), Parse("<< /Type /StructElem >>"), false).IsEmpty());
    EXPECT_EQ(CodeOf([&] { Dictionary_StructureTreeRoot(Doc(), Parse("<< /Type /StructElem >>")); }), ERR_PDF_SYNTAX);
    // A default-made object already writes its /Type. A user property has none, so it saves as an
    // empty dictionary.
    EXPECT_EQ(Text(Dictionary_StructureTreeRoot().SaveSerialize()), "<</Type/StructTreeRoot>>");
    EXPECT_EQ(Text(Dictionary_StructureElement().SaveSerialize()), "<</Type/StructElem>>");
    EXPECT_EQ(Text(Dictionary_UserProperty().SaveSerialize()), "<<>>");

    // A direct element of another /Type is refused by Create, and fails
    // reading; one without /Type gains it.
    EXPECT_TRUE(Dictionary_StructureElement::Create(Doc(), Parse("<< /Type /Page >>"), false).IsEmpty());
    EXPECT_EQ(CodeOf([&] { Dictionary_StructureElement(Doc(), Parse("<< /Type /Page >>")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(Text(Dictionary_StructureElement(Doc(), Parse("<< /S /P >>")).SaveSerialize()),
              "<</Type/StructElem/S/P>>");
}

TEST_F(StructureTreeTest, TheRootKeepsItsKidsAndWhatItDoesNotModel)
{
    Put(4, "<< /Type /StructElem /S /Document /P 3 0 R >>");
    const COS::ObjectPtr one =
        Parse("<< /Type /StructTreeRoot /K 4 0 R /ParentTree 9 0 R /ParentTreeNextKey 2 /IDTree 8 0 R "
              "/RoleMap << /Para /P >> /ClassMap << /Bold << /O /Layout /FontWeight 700 >> >> >>");
    Dictionary_StructureTreeRoot root(Doc(), one);
    // A single kid goes to m_K and an array to m_Kids, and the other member stays empty. Code that
    // reads the kids has to look at both.
    EXPECT_FALSE(root.m_K.IsEmpty());
    EXPECT_TRUE(root.m_Kids.IsEmpty());
    EXPECT_EQ(root.m_K.GetRef()->object, nullptr) << "checked, not loaded";
    EXPECT_TRUE(RoundTrips<Dictionary_StructureTreeRoot>(Doc(), one));

    const COS::ObjectPtr many = Parse("<< /Type /StructTreeRoot /K [4 0 R 4 0 R] >>");
    Dictionary_StructureTreeRoot both(Doc(), many);
    EXPECT_TRUE(both.m_K.IsEmpty());
    ASSERT_FALSE(both.m_Kids.IsEmpty());
    // The same reference twice counts as two kids; duplicates are not merged.
    EXPECT_EQ(both.m_Kids->size(), 2u);
    EXPECT_EQ(Text(both.SaveSerialize()), Text(many));
}

TEST_F(StructureTreeTest, AKidOrParentByReferenceIsBoundByTheClassItsTypeNames)
{
    // The objects cover each way of naming a class: 4 and 8 have no /Type and still count as
    // elements, 5, 6 and 7 name theirs, and 9 is a bare integer. The number 99 is not put here and
    // must bind to nothing.
    Put(3, "<< /Type /StructTreeRoot /K 5 0 R >>");
    Put(4, "<< /S /Sect /K 5 0 R >>");
    Put(5, "<< /Type /StructElem /S /P /P 4 0 R >>");
    Put(6, "<< /Type /MCR /Pg 10 0 R /MCID 2 >>");
    Put(7, "<< /Type /OBJR /Pg 10 0 R /Obj 11 0 R >>");
    Put(8, "<< /S /Span >>");
    Put(9, "3");
    struct Case {
        const char* k;
        // The flags say which of m_K, m_KMCID, m_KMCR and m_KOBJR must be filled. A reference
        // fills at most one, but a direct dictionary can fill several: << /S /Span >> fills three,
        // whereas /Type /MCR keeps m_K empty.
        bool element, mcid, mcr, objr;
    } kids[] = {
        {"5 0 R", true, false, false, false},
        {"8 0 R", true, false, false, false},
        {"6 0 R", false, false, true, false},
        {"7 0 R", false, false, false, true},
        {"9 0 R", false, true, false, false},
        {"7", false, true, false, false},
        {"99 0 R", false, false, false, false},
        // A direct dictionary is read by every class that takes it.
        {"<< /Type /MCR /MCID 1 >>", false, false, true, true},
        {"<< /S /Span >>", true, false, true, true},
    };
    for (const Case& c : kids) {
        SCOPED_TRACE(c.k);
        // Drops the document, so that no object loaded for an earlier case takes part in this one.
        m_document.reset();
        // /Extra belongs to no member, so the round trip below also shows that an unknown key
        // survives next to each form of /K.
        const COS::ObjectPtr raw = Parse(std::string("<< /S /Div /P 4 0 R /K ") + c.k + " /Extra 1 >>");
        Dictionary_StructureElement element(Doc(), raw);
        EXPECT_EQ(!element.m_K.IsEmpty(), c.element);
        EXPECT_EQ(!element.m_KMCID.IsEmpty(), c.mcid);
        EXPECT_EQ(!element.m_KMCR.IsEmpty(), c.mcr);
        EXPECT_EQ(!element.m_KOBJR.IsEmpty(), c.objr);
        EXPECT_TRUE(RoundTrips<Dictionary_StructureElement>(Doc(), raw));
        // Whatever was bound loads as its class.
        if (c.element && !element.m_K.IsDirect()) {
            // Binding only checks the target; the arrow operator loads it, and CodeOf turns a
            // throw into its code. Direct kids are skipped because there is no reference to
            // follow.
            EXPECT_EQ(CodeOf([&] { (void)element.m_K.operator->(); }), ERR_SUCCESS);
        }
        if (c.mcr && !element.m_KMCR.IsDirect()) {
            EXPECT_EQ(CodeOf([&] { (void)element.m_KMCR.operator->(); }), ERR_SUCCESS);
        }
        if (c.objr && !element.m_KOBJR.IsDirect()) {
            EXPECT_EQ(CodeOf([&] { (void)element.m_KOBJR.operator->(); }), ERR_SUCCESS);
        }
    }

    // The parent is bound like a kid: object 3 names the root's class and fills m_PRoot, while 4,
    // without /Type, and 5 fill m_P.
    struct Parent {
        const char* p;
        bool root, element;
    } parents[] = {{"3 0 R", true, false}, {"4 0 R", false, true}, {"5 0 R", false, true}};
    for (const Parent& c : parents) {
        SCOPED_TRACE(c.p);
        Dictionary_StructureElement element(Doc(), Parse(std::string("<< /S /P /P ") + c.p + " >>"));
        EXPECT_EQ(!element.m_PRoot.IsEmpty(), c.root);
        EXPECT_EQ(!element.m_P.IsEmpty(), c.element);
        // Whichever member holds the parent, it is written back under the one key /P as the same
        // reference.
        EXPECT_EQ(Text(element.SaveSerialize()), std::string("<</Type/StructElem/S/P/P ") + c.p + ">>");
    }
}

TEST_F(StructureTreeTest, WhatNoMemberHoldsIsKept)
{
    Put(12, "<< /Length 0 >>");
    const char* elements[] = {
        // An array of kids mixing elements, identifiers and references.
        "<< /S /P /K [4 0 R 3 << /Type /MCR /MCID 4 >> << /Type /OBJR /Obj 9 0 R >>] >>",
        // Attribute dictionaries and arrays, an array of classes.
        "<< /S /Figure /A << /O /Layout /BBox [0 0 1 1] >> /C [/a /b] /R 1 >>",
        "<< /S /Figure /A [<< /O /List >> 0] /C /a >>",
        "<< /S /Figure /A 12 0 R >>",
        // Texts given as names are no strings.
        "<< /S /Span /T (t) /Lang (en) /Alt (a) /E (e) /ActualText (x) /ID (id) >>",
        "<< /S /Span /T /t /Lang /en >>",
    };
    for (const char* text : elements) {
        SCOPED_TRACE(text);
        // Which member takes an entry is not asked here, only that nothing is lost or altered
        // between reading and saving.
        EXPECT_TRUE(RoundTrips<Dictionary_StructureElement>(Doc(), Parse(text)));
    }

    Dictionary_UserProperty property(Doc(), Parse("<< /N /Color /V (red) /H true >>"));
    EXPECT_FALSE(property.m_N.IsEmpty());
    EXPECT_FALSE(property.m_H.IsEmpty());
    EXPECT_TRUE(property.m_F.IsEmpty());
    // The writer puts /H before /V although the source has them the other way round, so the
    // expected text follows the order of writing.
    EXPECT_EQ(Text(property.SaveSerialize()), "<</N/Color/H true/V(red)>>");
}

TEST_F(StructureTreeTest, ElementsThatLoopLoadAndSaveButStopTheWalk)
{
    // An element that is its own kid; an element whose kid names its
    // parent.
    Put(3, "<< /Type /StructTreeRoot /K [4 0 R 5 0 R] >>");
    // Two loops: 4 leads straight back to itself, and 5 leads to 6 and back to 5, once through an
    // array and once through a single kid.
    Put(4, "<< /S /Sect /P 3 0 R /K 4 0 R >>");
    Put(5, "<< /S /Div /P 3 0 R /K [6 0 R] >>");
    Put(6, "<< /S /P /P 5 0 R /K 5 0 R >>");
    for (COS::ObjectNumber n : {4, 5, 6}) {
        Dictionary_StructureElementPtr element =
            Dictionary_StructureElement::Create(Doc(), Parse(std::to_string(n) + " 0 R"), true);
        ASSERT_FALSE(element.IsEmpty());
        // Marks each looping element as changed, so that the save below has to deal with all
        // three.
        element.MarkModified();
    }
    EXPECT_EQ(CodeOf([&] { Doc().SaveObjects(false); }), ERR_SUCCESS);
    // Loading and saving succeed on the same tree; only following the kids down meets the loop and
    // ends in ERR_PDF_STRUCTURE.
    EXPECT_EQ(CodeOf([&] { Types("3 0 R"); }), ERR_PDF_STRUCTURE);

    // The document is dropped before the objects are replaced, so the next walk reads the new
    // versions.
    m_document.reset();
    Put(4, "<< /S /Sect /P 3 0 R >>");
    // The kid is now the integer 0, a content identifier and not an element, so the walk ends at
    // object 6.
    Put(6, "<< /S /P /P 5 0 R /K 0 >>");
    // Each element comes before its kids, and siblings keep the order of /K: 4, then 5 with 6
    // beneath it.
    EXPECT_EQ(Types("3 0 R"), (std::vector<std::string>{"root", ".Sect", ".Div", "..P"}));
}

} // namespace
} // namespace TypedValuesTest
