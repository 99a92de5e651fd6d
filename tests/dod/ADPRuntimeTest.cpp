// The typed layer's start-up counts, document registration, reference
// resolution, name checks, dictionary classification, and the two scalar
// classes' factories.

#include "DOD/ADP/ArrayBase.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/COS/ObjectLayer.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

using namespace TypedTest;

namespace {

// Reads one object from an in-memory buffer. The string, buffer and reader are locals, so callers
// use the result after all three are gone.
COS::ObjectPtr Parse(const std::string& text)
{
    std::string bytes = text;
    auto buffer = std::make_shared<IO::StringBuffer>(bytes);
    COS::ReaderWriter reader(buffer, nullptr, PDF_VERSION_1_7, false);
    return reader.ReadObject(false, false);
}

// Makes a reference to object n with generation 0. Nothing checks here that the object exists, so
// a number like 99, which no test puts in the file, gives a dangling reference.
COS::ObjectPtr Ref(ObjectNumber n)
{
    return std::make_shared<COS::Object>(n, 0);
}

// The steps depend on their order, because start-ups are counted: two Initialize calls raise the
// count to 2, the first UnInitialize leaves 1 and the layer stays up, and the one after the
// document has gone takes it down.
TEST(ADPRuntimeTest, StartCountsPairAndDocumentsKeepTheLayerUp)
{
    TestSupport::ScratchDir dir;
    ASSERT_FALSE(ADP::IsInitialized());
    // Other code in the process may already hold the raw layer up, so the end state is compared
    // with this value, not with plain false.
    const bool rawLayerWasUp = COS::IsInitialized();
    EXPECT_EQ(ADP::UnInitialize().Code(), ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { ADP::RegisterDocument(nullptr); }), ERR_NOT_INITIALIZED);
    // A document cannot be made before start-up.
    std::string bytes;
    EXPECT_EQ(CodeOf([&] {
                  Document doc(std::make_shared<ModelEngine>(std::make_shared<IO::StringBuffer>(bytes), 0), nullptr,
                               nullptr, nullptr, 0);
              }),
              ERR_NOT_INITIALIZED);

    ASSERT_FALSE(ADP::Initialize(dir.Path()).Failed());
    ASSERT_FALSE(ADP::Initialize(dir.Path()).Failed());
    EXPECT_FALSE(ADP::UnInitialize().Failed());
    EXPECT_TRUE(ADP::IsInitialized());
    EXPECT_TRUE(COS::IsInitialized());
    {
        auto engine = MakeModelFile(std::make_shared<IO::StringBuffer>(bytes), 0);
        Document doc(engine, engine->stream, nullptr, nullptr, 0);
        // The count is 1 here, so only the living document stands in the way. The refused call
        // must not use up that last count, or the UnInitialize after this block would fail.
        EXPECT_EQ(ADP::UnInitialize().Code(), ERR_OBJECT_BUSY);
        EXPECT_TRUE(ADP::IsInitialized());
    }
    EXPECT_FALSE(ADP::UnInitialize().Failed());
    EXPECT_FALSE(ADP::IsInitialized());
    EXPECT_EQ(COS::IsInitialized(), rawLayerWasUp);
    EXPECT_EQ(ADP::UnInitialize().Code(), ERR_NOT_INITIALIZED);

    // A layer that went down fully can be started again. It has to be up here so that the error is
    // about the unknown document and not about the missing start-up.
    ASSERT_FALSE(ADP::Initialize(dir.Path()).Failed());
    EXPECT_EQ(CodeOf([] { ADP::UnregisterDocument(nullptr); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_FALSE(ADP::UnInitialize().Failed());
}

// Objects 5 to 8 follow the model file's own four: an integer, a name, a boolean and a string, one
// target for each kind of reference the tests resolve. They go in before the document is opened on
// the engine.
class ADPObjectTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        engine = MakeModelFile(std::make_shared<IO::StringBuffer>(m_file), 0);
        engine->Put(5, *Parse("42"));
        engine->Put(6, *Parse("/Link"));
        engine->Put(7, *Parse("true"));
        engine->Put(8, *Parse("(bytes)"));
        doc.reset(new Document(engine, engine->stream, nullptr, nullptr, 0));
    }
    void TearDown() override
    {
        // A living document makes UnInitialize answer ERR_OBJECT_BUSY, so it has to go before the
        // base fixture's teardown.
        doc.reset();
        LayerTest::TearDown();
    }
    // Declared before the engine and the document, so it is destroyed after them; the engine's
    // buffer is built on this string.
    std::string m_file;
    std::shared_ptr<ModelEngine> engine;
    std::unique_ptr<Document> doc;
};

TEST_F(ADPObjectTest, ReadObjectResolvesOneLevel)
{
    COS::ConstObjectPtr direct = Parse("17");
    // Compares pointers: a direct object comes back as the same object, not as an equal copy.
    EXPECT_EQ(ADP::ReadObject(*doc, direct, true), direct);
    EXPECT_EQ(ADP::ReadObject(*doc, COS::ConstObjectPtr(), true), nullptr);
    COS::ConstObjectPtr resolved = ADP::ReadObject(*doc, COS::ConstObjectPtr(Ref(5)), true);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->ToInt(), 42);
    // The last argument decides what a dangling reference does: false gives null, true throws. A
    // null input, as above, gives null even with true.
    EXPECT_EQ(ADP::ReadObject(*doc, COS::ConstObjectPtr(Ref(99)), false), nullptr);
    EXPECT_EQ(CodeOf([&] { ADP::ReadObject(*doc, COS::ConstObjectPtr(Ref(99)), true); }), ERR_OBJECT_NOT_FOUND);
}

TEST_F(ADPObjectTest, NameChecks)
{
    // The optional flag speaks only for an entry that is absent or dangling: /catalog differs in
    // case from Catalog and answers false although optional is set. Strict turns an absent entry,
    // a value that is no name and a dangling reference into three different errors.
    struct Case {
        const char* dict;
        bool strict;
        bool optional;
        ErrorCode code; // ERR_SUCCESS: answers `answer`
        bool answer;
    } cases[] = {
        {"<< >>", false, true, ERR_SUCCESS, true},
        {"<< >>", false, false, ERR_SUCCESS, false},
        {"<< >>", true, false, ERR_PDF_OBJECT_DAMAGED, false},
        {"<< /Type /Catalog >>", true, false, ERR_SUCCESS, true},
        {"<< /Type (Catalog) >>", false, false, ERR_SUCCESS, false},
        {"<< /Type (Catalog) >>", true, false, ERR_PDF_SYNTAX, false},
        {"<< /Type /catalog >>", false, true, ERR_SUCCESS, false},
        {"<< /Type 99 0 R >>", false, true, ERR_SUCCESS, true}, // dangling: the optional flag
        {"<< /Type 99 0 R >>", false, false, ERR_SUCCESS, false},
        {"<< /Type 99 0 R >>", true, false, ERR_OBJECT_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that succeeds without
        // delivering the right one is noticed.
        bool answer = !c.answer;
        ErrorCode code =
            CodeOf([&] { answer = ADP::CheckDictionaryType(*doc, Parse(c.dict), "Catalog", c.strict, c.optional); });
        EXPECT_EQ(code, c.code) << c.dict << " strict " << c.strict << " optional " << c.optional;
        if (code == ERR_SUCCESS) {
            EXPECT_EQ(answer, c.answer) << c.dict << " strict " << c.strict << " optional " << c.optional;
        }
    }
    // A reference to a name is followed.
    engine->Put(9, *Parse("/Catalog"));
    // Opened after object 9 was put in, so the result does not hang on whether a document already
    // open sees later additions.
    Document again(engine, engine->stream, nullptr, nullptr, 0);
    EXPECT_TRUE(ADP::CheckDictionaryNameValue(again, Parse("<< /Type 9 0 R >>"), "Type", "Catalog", true, false));
    // A null dictionary is a caller's error, so even the most lenient flags do not turn it into an
    // answer.
    EXPECT_EQ(CodeOf([&] { ADP::CheckDictionaryType(*doc, COS::ConstObjectPtr(), "Catalog", false, true); }),
              ERR_WRONG_PARAM);
}

TEST_F(ADPObjectTest, DictionaryClassification)
{
    // Kids with entries outweighs /Type: /Page with [3 0 R] is a node, while /Page with an empty
    // array stays a page. The rows with /Types have no /Type at all, since the key must match
    // exactly.
    struct Case {
        const char* dict;
        ADP::DictionaryTypeGroup group;
        ADP::DictionaryType type;
    } cases[] = {
        {"<< /Type /Page /Kids [] >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE},
        {"<< /Type /Page /Kids [3 0 R] >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE_TREE_NODE},
        {"<< /Type /Pages /Contents 3 0 R >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE},
        {"<< /Type /Pages /Kids [] >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE_TREE_NODE},
        {"<< /Types /Pages /Kids [] >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE_TREE_NODE},
        // Without /Type: a node only with "Kids" and nothing of a page,
        // else a page, as other readers take a page-tree kid.
        {"<< /Types /Pages >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE},
        {"<< /Parent 3 0 R >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE},
        {"<< /Contents 3 0 R /Kids [] >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE},
        {"<< /Types /Pages /Kids [3 0 R] /MediaBox [0 0 1 1] >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE_TREE_NODE},
        {"<< /Type /Catalog >>", ADP::DTG_PAGE_TREE, ADP::DT_NONE},
        {"<< /Type /P#80ges /Kids [3 0 R] >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE_TREE_NODE},
        {"<< /Type /Catalog /Kids [] >>", ADP::DTG_PAGE_TREE, ADP::DT_NONE},
        {"<< /Type (Page) >>", ADP::DTG_PAGE_TREE, ADP::DT_PAGE},
        {"<< /Subtype /Link >>", ADP::DTG_ANNOTATION_OR_FIELD, ADP::DT_ANNOTATION},
        {"<< /Subtype 6 0 R >>", ADP::DTG_ANNOTATION_OR_FIELD, ADP::DT_ANNOTATION},
        {"<< /Subtype /Widget >>", ADP::DTG_ANNOTATION_OR_FIELD, ADP::DT_FORM_FIELD},
        {"<< /FT /Tx >>", ADP::DTG_ANNOTATION_OR_FIELD, ADP::DT_FORM_FIELD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ADP::GetDictionaryType(*doc, Parse(c.dict), c.group), c.type) << c.dict;
    // Unlike a missing entry, a dangling /Subtype is not passed over: the error reaches the
    // caller.
    EXPECT_EQ(
        CodeOf([&] { ADP::GetDictionaryType(*doc, Parse("<< /Subtype 99 0 R >>"), ADP::DTG_ANNOTATION_OR_FIELD); }),
        ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { ADP::GetDictionaryType(*doc, Parse("<< >>"), ADP::DictionaryTypeGroup(2)); }),
              ERR_WRONG_PARAM);
}

TEST_F(ADPObjectTest, ScalarFactoriesAndReadingConstructors)
{
    ADP::Boolean::Ptr yes = ADP::Boolean::Create(*doc, Parse("true"), false);
    ASSERT_FALSE(yes.IsEmpty());
    EXPECT_TRUE(yes->Get());
    EXPECT_TRUE(yes.IsDirect());
    EXPECT_EQ(yes->SaveSerialize()->type, COS::OBJ_BOOLEAN);
    EXPECT_TRUE(yes->SaveSerialize()->ToBoolean());

    // A factory answers a wrong type or a null with an empty reference, while the constructor
    // throws for the same input, with a different code for each.
    EXPECT_TRUE(ADP::Boolean::Create(*doc, Parse("1"), false).IsEmpty());
    EXPECT_TRUE(ADP::Boolean::Create(*doc, COS::ConstObjectPtr(), true).IsEmpty());
    EXPECT_EQ(CodeOf([&] { ADP::Boolean(*doc, Parse("1")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { ADP::Boolean(*doc, COS::ConstObjectPtr()); }), ERR_WRONG_PARAM);
    // Supplies the one override needed to create an ArrayBase. The test uses only the inherited
    // constructor and the priority, so the null result is never looked at.
    struct AnyArray : ADP::ArrayBase {
        using ArrayBase::ArrayBase;
        COS::ObjectPtr SaveSerialize() const override { return nullptr; }
    };
    EXPECT_EQ(CodeOf([&] { AnyArray array(*doc, Parse("<< >>")); }), ERR_WRONG_PARAM);
    EXPECT_EQ(AnyArray(*doc, Parse("[1]")).GetSwappingPriority(), ADP::Memory::Swapable::PRIORITY_STRUCTURE);

    // Unchecked, a reference to an integer binds and fails at first access;
    // checked, it gives nothing.
    ADP::Boolean::Ptr unchecked = ADP::Boolean::Create(*doc, Ref(5), false);
    ASSERT_FALSE(unchecked.IsEmpty());
    EXPECT_EQ(unchecked.GetObjNum(), 5u);
    EXPECT_EQ(CodeOf([&] { unchecked->Get(); }), ERR_PDF_SYNTAX);
    // The failed access leaves the reference bound to object 5; it does not become empty.
    EXPECT_FALSE(unchecked.IsEmpty());
    EXPECT_TRUE(ADP::Boolean::Create(*doc, Ref(5), true).IsEmpty());
    ADP::Boolean::Ptr checked = ADP::Boolean::Create(*doc, Ref(7), true);
    ASSERT_FALSE(checked.IsEmpty());
    EXPECT_TRUE(checked->Get());
    EXPECT_TRUE(ADP::Boolean::Create(*doc, Ref(99), true).IsEmpty());

    // Takes in the zero byte, both parentheses, the backslash and the carriage return, which a
    // written PDF string must escape or encode to be read back unchanged.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    ADP::ByteString::Ptr bytes = ADP::ByteString::Create(*doc, std::make_shared<COS::Object>(all, false), false);
    ASSERT_FALSE(bytes.IsEmpty());
    EXPECT_EQ(bytes->Get(), all);
    COS::ObjectPtr written = bytes->SaveSerialize();
    EXPECT_EQ(written->type, COS::OBJ_STRING);
    EXPECT_EQ(written->value, all);
    // Through the writer and back.
    EXPECT_EQ(Parse(Serialize(*written))->value, all);
    EXPECT_TRUE(ADP::ByteString::Create(*doc, Parse("/Name"), false).IsEmpty());
    EXPECT_EQ(ADP::ByteString::Create(*doc, Ref(8), true)->Get(), "bytes");
}

} // namespace
