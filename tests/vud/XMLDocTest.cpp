/*
 * Checks the XML document and node wrappers by building small trees or parsing literal text, then
 * comparing the saved bytes, the values read back and the error codes. A Doc made from a wide
 * string starts a new tree whose root has that name, while one made from a narrow string parses it
 * as XML. Nodes are handles into a Doc's tree, and the tests write and read child elements and
 * attributes through them. Failures come in two kinds: a getter returns false for a missing or
 * unreadable value, while misuse, bad names and malformed text throw an error whose code is
 * compared. The last test applies the same wrappers to recognising template files by their root.
 */
#include "converter/Document.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvanta;
using VUD::XML::Doc;
using VUD::XML::Node;

using OptionsTest::CodeOf;

namespace {

// The comma expression runs the registration for its side effect during static initialisation, so
// the locale is in place before a test body runs.
const bool kRegistered = (OptionsTest::RegisterEngineLocale(), true);

std::string Serialise(const Doc& doc)
{
    std::string text;
    doc.Save(text);
    return text;
}

} // namespace

TEST(XMLDoc, NewDocumentHasRootWithLanguageAndCrLf)
{
    Doc doc(std::wstring(L"VUD"));
    EXPECT_EQ(Serialise(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VUD xml:lang=\"en-CA\"/>\r\n");
    Node root = doc.GetRootNode();
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(root.GetName(), L"VUD");
    std::wstring lang;
    EXPECT_TRUE(root.GetAttribute(L"xml:lang", lang));
    EXPECT_EQ(lang, L"en-CA");
}

TEST(XMLDoc, PrettyPrintsWithTabsAndKeepsTextOnItsLine)
{
    Doc doc(std::wstring(L"R"));
    Node root = doc.GetRootNode();
    Node a = root.AddNode(L"A");
    a.AddVar(L"X", 2.5);
    a.AddNode(L"Empty");
    // An element holding only elements puts each child on its own line, one tab deeper; X holds
    // text and stays on one line, since added whitespace would become part of its value.
    EXPECT_EQ(Serialise(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<R xml:lang=\"en-CA\">\r\n"
                              "\t<A>\r\n"
                              "\t\t<X>2.5</X>\r\n"
                              "\t\t<Empty/>\r\n"
                              "\t</A>\r\n"
                              "</R>\r\n");
}

TEST(XMLDoc, TypedVariablesAreWrittenInTheCLocale)
{
    for (const char* locale : OptionsTest::kLocales) {
        // Lives for one pass of the loop, so both the writing and the reading back happen under
        // this locale; a decimal comma or digit grouping would show in the texts below.
        OptionsTest::ScopedUserLocale scoped(locale);
        if (!scoped.Active())
            GTEST_SKIP() << locale << " cannot be had";
        Doc doc(std::wstring(L"R"));
        Node root = doc.GetRootNode();
        root.AddVar(L"D", 2.5);
        root.AddVar(L"Big", 1234567.0);
        root.AddVar(L"Tiny", 0.00001);
        root.AddVar(L"I", -1234567);
        root.AddVar(L"B", true);
        root.AddVar(L"S", "a<&>b");
        root.AddVar(L"W", std::wstring(L"\u00e9t\u00e9"));
        root.AddVar(L"C", VUD::ColorRef(0x0080FF)); // red FF, green 80, blue 00
        std::string text;
        EXPECT_TRUE(root.GetVar(L"D", text) && text == "2.5") << locale << ": " << text;
        EXPECT_TRUE(root.GetVar(L"Big", text) && text == "1.23457e+06") << locale << ": " << text;
        EXPECT_TRUE(root.GetVar(L"Tiny", text) && text == "1e-05") << locale << ": " << text;
        EXPECT_TRUE(root.GetVar(L"I", text) && text == "-1234567") << locale << ": " << text;
        EXPECT_TRUE(root.GetVar(L"B", text) && text == "true");
        // The value keeps red in its lowest byte but the text puts red first: 0x0080FF is written
        // as ff8000.
        EXPECT_TRUE(root.GetVar(L"C", text) && text == "ff8000") << text;

        // Read back through a file-like round trip of the text.
        Doc back(Serialise(doc));
        Node r = back.GetRootNode();
        // These start at values other than the expected ones, so a getter that returned true
        // without storing anything would be caught.
        double d = 0;
        int i = 0;
        bool b = false;
        std::string s;
        std::wstring w;
        VUD::ColorRef c = 0;
        EXPECT_TRUE(r.GetVar(L"D", d));
        EXPECT_EQ(d, 2.5);
        EXPECT_TRUE(r.GetVar(L"I", i));
        EXPECT_EQ(i, -1234567);
        EXPECT_TRUE(r.GetVar(L"B", b));
        EXPECT_TRUE(b);
        EXPECT_TRUE(r.GetVar(L"S", s));
        EXPECT_EQ(s, "a<&>b");
        EXPECT_TRUE(r.GetVar(L"W", w));
        EXPECT_EQ(w, L"\u00e9t\u00e9");
        EXPECT_TRUE(r.GetVar(L"C", c));
        EXPECT_EQ(c, 0x0080FFul);
    }
}

TEST(XMLDoc, ReadingVariables)
{
    Doc doc(std::string("<R><T1>TRUE</T1><T2>1</T2><F1>False</F1><F2>0</F2><Y>yes</Y>"
                        "<N1>12abc</N1><N2></N2><N3> 42</N3><N4>42 </N4>"
                        "<C1>FF8000</C1><C2>FF80</C2><C3>GG0000</C3><X>first</X><X>second</X></R>"));
    Node r = doc.GetRootNode();
    struct BoolCase {
        const wchar_t* name;
        bool found;
        bool value;
    };
    for (const BoolCase& c : {BoolCase{L"T1", true, true}, BoolCase{L"T2", true, true}, BoolCase{L"F1", true, false},
                              BoolCase{L"F2", true, false}}) {
        // Starts as the opposite of the expected value, so the second check proves that GetVar
        // stored it.
        bool v = !c.value;
        EXPECT_EQ(r.GetVar(c.name, v), c.found);
        EXPECT_EQ(v, c.value);
    }
    bool untouched = true;
    EXPECT_FALSE(r.GetVar(L"Y", untouched));
    EXPECT_TRUE(untouched);

    int n = 99;
    // False does not mean the variable is untouched: 12abc fails yet leaves 12 behind, whereas a
    // missing element leaves 99. Callers with a default must test the result.
    EXPECT_FALSE(r.GetVar(L"N1", n));
    EXPECT_EQ(n, 12); // what the parser read
    n = 99;
    EXPECT_FALSE(r.GetVar(L"Missing", n));
    EXPECT_EQ(n, 99);
    // Leading blanks are skipped, but the number must reach the end of the text, so "42 " fails.
    EXPECT_TRUE(r.GetVar(L"N3", n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(r.GetVar(L"N4", n));
    EXPECT_FALSE(r.GetVar(L"N2", n)) << "an empty text is not a number";

    VUD::ColorRef c = 7;
    EXPECT_TRUE(r.GetVar(L"C1", c));
    EXPECT_EQ(c, 0x0080FFul);
    c = 7;
    // Unlike an integer, a colour with too few digits or a digit that is not hexadecimal leaves
    // the variable as it was.
    EXPECT_FALSE(r.GetVar(L"C2", c));
    EXPECT_FALSE(r.GetVar(L"C3", c));
    EXPECT_EQ(c, 7ul);

    std::string s;
    // Among children of the same name the first one is read.
    EXPECT_TRUE(r.GetVar(L"X", s));
    EXPECT_EQ(s, "first");
}

TEST(XMLDoc, NodesAndEnumeration)
{
    Doc doc(std::string("<R>\n  <Section a=\"1\" b=\"2\">x<b>y</b></Section>\n  <Other/>\n  <Section/>\n</R>"));
    Node r = doc.GetRootNode();
    std::vector<Node> list;
    r.EnumerateNodes(list, L"Section");
    ASSERT_EQ(list.size(), 2u);
    // The data joins the text of nested elements too: x, then y from inside b.
    EXPECT_EQ(list[0].GetData(), L"xy");
    r.EnumerateNodes(list, L"");
    // The call replaces the two entries found before instead of appending, and counts direct
    // children only, not the x and b inside Section.
    EXPECT_EQ(list.size(), 7u); // four whitespace texts between three elements

    Node section = r.GetNode(L"Section");
    std::wstring v;
    EXPECT_TRUE(section.GetAttribute(L"b", v));
    EXPECT_EQ(v, L"2");
    // Adding an attribute that exists overwrites its value.
    section.AddAttribute(L"b", L"3");
    EXPECT_TRUE(section.GetAttribute(L"b", v));
    EXPECT_EQ(v, L"3");
    section.ClearAttributes();
    EXPECT_FALSE(section.GetAttribute(L"a", v));
    EXPECT_FALSE(section.GetAttribute(L"b", v));

    // Names compare exactly.
    EXPECT_FALSE(r.GetNode(L"section").IsValid());
    Node missing = r.GetNode(L"Nope");
    EXPECT_FALSE(missing.IsValid());
    // Looking up an absent child does not throw; using the invalid node it returns does. Test
    // IsValid first.
    EXPECT_EQ(CodeOf([&] { missing.GetName(); }), VUD::ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { missing.AddVar(L"x", 1); }), VUD::ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { Node().GetNode(L"x"); }), VUD::ERR_OBJECT_NOT_FOUND);

    // Adding never reuses an existing child.
    r.AddNode(L"Other");
    r.EnumerateNodes(list, L"Other");
    EXPECT_EQ(list.size(), 2u);

    // A node keeps its document alive.
    Node kept;
    {
        // This Doc is destroyed at the end of the block, and kept must still reach the tree.
        Doc temp(std::wstring(L"T"));
        kept = temp.GetRootNode().AddNode(L"Child");
    }
    kept.AddVar(L"V", 1);
    EXPECT_EQ(kept.GetDoc().GetRootNode().GetName(), L"T");
}

TEST(XMLDoc, MisuseAndDamage)
{
    EXPECT_EQ(CodeOf([] { Doc().GetRootNode(); }), VUD::ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([] {
                  std::string s;
                  Doc().Save(s);
              }),
              VUD::ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([] { Doc(std::string("<R><unclosed></R>")); }), VUD::ERR_WRONG_FORMAT);
    EXPECT_EQ(CodeOf([] { Doc(std::string("")); }), VUD::ERR_WRONG_FORMAT);
    // Names that would make the file unreadable are refused.
    Doc doc(std::wstring(L"R"));
    Node r = doc.GetRootNode();
    EXPECT_EQ(CodeOf([&] { r.AddNode(L"a b"); }), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { r.AddVar(L"<x>", 1); }), VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { r.AddVar(L"", 1); }), VUD::ERR_WRONG_PARAM);
    // The constructor checks the root's name as well; an XML name cannot begin with a digit.
    EXPECT_EQ(CodeOf([] { Doc(std::wstring(L"1R")); }), VUD::ERR_WRONG_PARAM);

    // A failed parse keeps the document held before.
    Doc held(std::wstring(L"Kept"));
    EXPECT_THROW(held.Load(std::string("<broken")), VUD::Error);
    EXPECT_EQ(held.GetRootNode().GetName(), L"Kept");
}

TEST(XMLDoc, ExternalEntitiesAreNotRead)
{
    const std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE R [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
                             "<R><V>&e;</V></R>";
    // Stays empty if parsing throws, so both refusing the document and leaving the entity
    // unexpanded pass.
    std::string v;
    try {
        Doc doc(text);
        doc.GetRootNode().GetVar(L"V", v);
    } catch (const VUD::Error&) {
        // refusing the document is as good as not reading the file
    }
    EXPECT_EQ(v.find("root:"), std::string::npos);
}

TEST(XMLDoc, FriendlyString)
{
    EXPECT_EQ(VUD::ToXMLFriendlyString("a&b"), "a&amp;b");
    EXPECT_EQ(VUD::ToXMLFriendlyString("<a>"), "&lt;a&gt;");
    // Text that is already escaped is escaped again, &amp; becoming &amp;amp;, so apply this once,
    // to raw text.
    EXPECT_EQ(VUD::ToXMLFriendlyString("'\"&amp;"), "&apos;&quot;&amp;amp;");
}

TEST(XMLDoc, TemplateFormatOfRoots)
{
    struct Case {
        const char* xml;
        int format; // 0: ERR_WRONG_FORMAT
    };
    // A Quorlan root is recognised by its Parameters child, a VUD root by exactly Version 8.0, and
    // names are case-sensitive.
    const Case cases[] = {
        {"<Template/>", 1},
        {"<Quorlan><Parameters/></Quorlan>", 2},
        {"<Quorlan><Other/></Quorlan>", 0},
        {"<VUD Version=\"8.0\"/>", 3},
        {"<VUD Version=\"8.1\"/>", 0},
        {"<VUD/>", 0},
        {"<vud Version=\"8.0\"/>", 0},
        {"<Other/>", 0},
    };
    for (const Case& c : cases) {
        Doc doc{std::string(c.xml)};
        int got = 0;
        const VUD::ErrorCode code = CodeOf([&] { got = VUD::Document::GetTemplateFormat(doc.GetRootNode()); });
        if (c.format == 0) {
            EXPECT_EQ(code, VUD::ERR_WRONG_FORMAT) << c.xml;
            EXPECT_EQ(CodeOf([&] { VUD::Document::ReadVUDNode(doc); }), VUD::ERR_WRONG_FORMAT) << c.xml;
        } else {
            // Had the call thrown, got would still be 0, which no accepted case expects.
            EXPECT_EQ(got, c.format) << c.xml;
            EXPECT_TRUE(VUD::Document::ReadVUDNode(doc).IsValid());
        }
    }

    Node root;
    // Fills root as well as returning the document. The bare VUD root above is refused, so the new
    // one must carry its version to be recognised.
    Doc doc = VUD::Document::CreateVUDDocAndNode(root);
    EXPECT_EQ(root.GetName(), L"VUD");
    EXPECT_EQ(VUD::Document::GetTemplateFormat(root), VUD::Document::TF_8_0);
    std::wstring lang;
    EXPECT_TRUE(root.GetAttribute(L"xml:lang", lang));
    EXPECT_EQ(lang, L"en-CA");
}
