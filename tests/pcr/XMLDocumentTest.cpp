// The PDF-creation engine's XML wrapper: text forms of typed values, lookup
// by name, and the exact text of a document.

#include "pdfcreator/XML/XMLDocument.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/Util/Locale.h"
#include "pdfcreator/XML/XMLNode.h"

#include "support/ExpectEngineError.h"

#include <Poco/Exception.h>

#include <functional>
#include <gtest/gtest.h>

using namespace Corvanta;
using PCR::XMLDocument;
using PCR::XMLNode;

namespace {

const char* const kMinimal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R/>";

// The number readers need the engine's "C" locale.
class PCRXML : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PCR::InitializeLocale().IsEmpty()); }
    void TearDown() override { PCR::UnInitializeLocale(); }

    // The root of a fresh document.
    XMLNode::Ptr Root()
    {
        EXPECT_TRUE(doc.Load(kMinimal));
        XMLNode::Ptr root = doc.GetNode("R");
        EXPECT_TRUE(root && root->IsValid());
        return root;
    }

    // A root holding the element "V" with `text`.
    XMLNode::Ptr Holding(const std::string& text)
    {
        XMLNode::Ptr root = Root();
        root->AddVar("V", text);
        return root;
    }

    XMLDocument doc;
};

} // namespace

TEST_F(PCRXML, ValuesAreWrittenInTheirTextForms)
{
    const struct {
        std::function<void(XMLNode&)> add;
        const char* text;
    } cases[] = {
        {[](XMLNode& n) { n.AddVar("V", 42); }, "42"},
        {[](XMLNode& n) { n.AddVar("V", -2147483647 - 1); }, "-2147483648"},
        {[](XMLNode& n) { n.AddVar("V", true); }, "true"},
        {[](XMLNode& n) { n.AddVar("V", false); }, "false"},
        {[](XMLNode& n) { n.AddVar("V", 0.5); }, "0.5"},
        {[](XMLNode& n) { n.AddVar("V", 612.0); }, "612"},
        {[](XMLNode& n) { n.AddVar("V", 1234567.0); }, "1.23457e+06"},
        {[](XMLNode& n) { n.AddVar("V", 0.0000001); }, "1e-07"},
        {[](XMLNode& n) { n.AddVar("V", 0.1); }, "0.1"},
        {[](XMLNode& n) { n.AddVar("V", 3.14159265); }, "3.14159"},
        {[](XMLNode& n) { n.AddVar("V", 255ul); }, "ff0000"},
        {[](XMLNode& n) { n.AddVar("V", 0x123456ul); }, "563412"},
        // Bits above the colour's 24 are no part of it.
        {[](XMLNode& n) { n.AddVar("V", 0x1000000ul); }, "000000"},
        {[](XMLNode& n) { n.AddVar("V", "a<&>b"); }, "a<&>b"},
        {[](XMLNode& n) { n.AddVar("V", L"\u00e9t\u00e9"); }, "\xc3\xa9t\xc3\xa9"},
        // A wide value passes as a C string: it ends at its first NUL.
        {[](XMLNode& n) { n.AddVar("V", std::wstring(L"ab\0cd", 5)); }, "ab"},
    };
    for (const auto& c : cases) {
        XMLNode::Ptr root = Root();
        c.add(*root);
        std::string text;
        EXPECT_TRUE(root->GetVar("V", text));
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(PCRXML, ValuesAreReadFromTheirTextForms)
{
    const int kUnset = 7;
    const struct {
        const char* text;
        bool ok;
        int value;
    } ints[] = {
        {"42", true, 42},
        {" 42", true, 42},
        {"+42", true, 42},
        {"-17", true, -17},
        {"", true, 0},
        {"42 ", false, kUnset},
        {"4x", false, kUnset},
        {"2147483648", true, 2147483647},
        {"-9999999999", true, -2147483647 - 1},
        {"0x10", false, kUnset},
    };
    for (const auto& c : ints) {
        int value = kUnset;
        EXPECT_EQ(Holding(c.text)->GetVar("V", value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    const struct {
        const char* text;
        bool ok;
        bool value;
    } bools[] = {
        {"true", true, true}, {"TRUE", true, true}, {"True", true, true},   {"1", true, true},  {"False", true, false},
        {"0", true, false},   {"yes", false, true}, {" true", false, true}, {"2", false, true}, {"", false, true},
    };
    for (const auto& c : bools) {
        bool value = true;
        EXPECT_EQ(Holding(c.text)->GetVar("V", value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    const struct {
        const char* text;
        bool ok;
        double value;
    } doubles[] = {
        {"0.5", true, 0.5}, {"3.14159", true, 3.14159}, {"1e-07", true, 1e-07},
        {"", true, 0},      {"1,5", false, -1},         {"1.5 ", false, -1},
    };
    for (const auto& c : doubles) {
        double value = -1;
        EXPECT_EQ(Holding(c.text)->GetVar("V", value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    const struct {
        const char* text;
        bool ok;
        unsigned long value;
    } colours[] = {
        {"ff0000", true, 255}, {"563412", true, 0x123456}, {"AbCdEf", true, 0xEFCDAB},
        {"ff000", false, 99},  {"ff00000", false, 99},     {"", false, 99},
        {"-f0000", false, 99}, {"gg0000", false, 99},
    };
    for (const auto& c : colours) {
        unsigned long value = 99;
        EXPECT_EQ(Holding(c.text)->GetVar("V", value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    // Strings: an empty element reads as empty; text below nested elements is
    // concatenated; a missing element leaves the target alone.
    ASSERT_TRUE(doc.Load("<R><E/><N>a<x>b</x>c</N></R>"));
    XMLNode::Ptr root = doc.GetNode("R");
    std::string bytes = "unset";
    std::wstring wide = L"unset";
    EXPECT_TRUE(root->GetVar("E", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(root->GetVar("N", wide));
    EXPECT_EQ(wide, L"abc");
    EXPECT_FALSE(root->GetVar("Missing", wide));
    EXPECT_EQ(wide, L"abc");
}

TEST_F(PCRXML, NumbersNeedTheEngineLocale)
{
    XMLNode::Ptr root = Holding("1");
    PCR::UnInitializeLocale();
    int number = 0;
    double real = 0;
    EXPECT_ENGINE_ERROR(PCR::Error, root->GetVar("V", number), PCR::ERR_NOT_INITIALIZED);
    EXPECT_ENGINE_ERROR(PCR::Error, root->GetVar("V", real), PCR::ERR_NOT_INITIALIZED);
    ASSERT_TRUE(PCR::InitializeLocale().IsEmpty());
}

TEST_F(PCRXML, LookupFindsTheFirstElementChildByExactName)
{
    XMLNode::Ptr root = Root();
    root->AddVar("Title", std::wstring(L"first"));
    root->AddVar("Title", std::wstring(L"second"));
    root->AddVar("title", std::wstring(L"lower"));
    std::wstring title;
    EXPECT_TRUE(root->GetVar("Title", title));
    EXPECT_EQ(title, L"first");

    // Comments and text are skipped, only direct children count.
    ASSERT_TRUE(doc.Load("<R><!--x--> text <A><B/></A><B>1</B></R>"));
    root = doc.GetNode("R");
    XMLNode::Ptr b = root->GetNode("B");
    ASSERT_TRUE(b);
    std::string text;
    EXPECT_TRUE(root->GetVar("B", text));
    EXPECT_EQ(text, "1");
    EXPECT_FALSE(root->GetNode("b"));
    EXPECT_FALSE(doc.GetNode("A"));
    EXPECT_FALSE(doc.GetNode("r"));
}

TEST_F(PCRXML, DocumentTextHasTheFixedForm)
{
    XMLNode::Ptr root = Root();
    root->AddVar("V", "a");
    std::string text = "old";
    ASSERT_TRUE(doc.Save(text));
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<R>\r\n"
                    "\t<V>a</V>\r\n"
                    "</R>\r\n");

    // Attributes sorted by name on the start tag; empty values and empty
    // elements as empty-element tags; nesting by tabs.
    root = Root();
    root->AddAttribute("zeta", L"1");
    root->AddAttribute("Alpha", L"\u00e9");
    root->AddAttribute("zeta", L"2");
    XMLNode::Ptr group = root->AddNode("G");
    group->AddVar("Empty", std::wstring());
    group->AddNode("None");
    ASSERT_TRUE(doc.Save(text));
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<R Alpha=\"\xc3\xa9\" zeta=\"2\">\r\n"
                    "\t<G>\r\n"
                    "\t\t<Empty/>\r\n"
                    "\t\t<None/>\r\n"
                    "\t</G>\r\n"
                    "</R>\r\n");
    EXPECT_EQ(root->GetAttributeValue("Alpha"), L"\u00e9");
    EXPECT_EQ(root->GetAttributeValue("missing"), L"");
    EXPECT_TRUE(root->ClearAttributes());
    EXPECT_EQ(root->GetAttributeValue("zeta"), L"");

    // A control character other than tab, line feed and carriage return
    // cannot be written; the text is left empty.
    root->AddVar("Bad", std::string("a\x01"));
    EXPECT_FALSE(doc.Save(text));
    EXPECT_EQ(text, "");
}

TEST_F(PCRXML, FailedLoadKeepsTheDocumentAndNodesOutliveIt)
{
    XMLNode::Ptr root = Holding("kept");
    EXPECT_FALSE(doc.Load("<R><unclosed></R>"));
    EXPECT_FALSE(doc.Load(""));
    ASSERT_TRUE(doc.IsValid());
    std::string text;
    EXPECT_TRUE(doc.GetNode("R")->GetVar("V", text));
    EXPECT_EQ(text, "kept");

    // A node keeps its document alive after the document object is gone.
    XMLNode::Ptr survivor;
    {
        XMLDocument local;
        ASSERT_TRUE(local.Load("<S><V>still</V></S>"));
        survivor = local.GetNode("S");
    }
    EXPECT_TRUE(survivor->GetVar("V", text));
    EXPECT_EQ(text, "still");
    XMLNode copy;
    copy = *survivor;
    copy = copy;
    EXPECT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.AddNode("More"));

    // Files in another encoding arrive as UTF-8; bytes stored that are not
    // UTF-8 cannot be read as a wide string.
    ASSERT_TRUE(doc.Load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><V>\xe9</V></R>"));
    std::wstring wide;
    EXPECT_TRUE(doc.GetNode("R")->GetVar("V", wide));
    EXPECT_EQ(wide, L"\u00e9");
    XMLNode::Ptr bad = Holding("\xff");
    EXPECT_ENGINE_ERROR(PCR::Error, bad->GetVar("V", wide), PCR::ERR_WRONG_PARAM);
}

TEST_F(PCRXML, EmptyDocumentsAndNodes)
{
    XMLDocument empty;
    std::string text = "old";
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.Save(text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(empty.GetNode("R"));
    EXPECT_FALSE(empty.AddNode("R"));

    XMLNode node;
    EXPECT_FALSE(node.IsValid());
    EXPECT_FALSE(node.ClearAttributes());
    EXPECT_THROW(node.AddNode("A"), Poco::NullPointerException);
    EXPECT_THROW(node.GetNode("A"), Poco::NullPointerException);
    EXPECT_THROW(node.AddVar("A", 1), Poco::NullPointerException);
    EXPECT_THROW(node.AddAttribute("A", L"1"), Poco::NullPointerException);
    int value = 0;
    EXPECT_THROW(node.GetVar("A", value), Poco::NullPointerException);

    // Top-level elements are added after the loaded ones.
    ASSERT_TRUE(doc.Load(kMinimal));
    XMLNode::Ptr added = doc.AddNode("Second");
    ASSERT_TRUE(added);
    EXPECT_TRUE(doc.GetNode("Second"));
}
