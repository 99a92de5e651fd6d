// The content editor: numbering the three kinds of tokens, handing them
// out, finding them at a point and inside a rectangle, adding and deleting
// them with undo, the page's editor, and rendering through it.

#include "TokenTestSupport.h"

#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Page.h"

#include <functional>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::ADP::Content;
using namespace CorvantaTest;
using DAL::ContentEditor;

namespace {

class ContentEditorTest : public TokenTest {
protected:
    std::shared_ptr<ContentEditor> Editor() { return std::make_shared<ContentEditor>(m_core, m_content); }
};

} // namespace

TEST_F(ContentEditorTest, TokensAreNumberedByKind)
{
    Open("BT /F3 10 Tf (A) Tj ET 0 0 m 5 5 l S /Im Do /Fm Do /Nope Do BI /W 1 /H 1 /CS /G /BPC 8 ID \x7f EI");
    auto editor = Editor();
    EXPECT_EQ(editor->GetNumberOfTextTokens(), 1u);
    EXPECT_EQ(editor->GetNumberOfVectorTokens(), 1u);
    // The form and the unknown name are no image tokens.
    EXPECT_EQ(editor->GetNumberOfImageTokens(), 2u);
    EXPECT_EQ(editor->GetImageToken(1)->GetKeyOperator(), NthOfType(OP_BI_ID_EI));
    EXPECT_EQ(editor->GetVectorToken(0)->GetNumLines(0), 1u);
    EXPECT_EQ(CodeOf([&] { editor->GetImageToken(2); }), ERR_OUT_OF_RANGE);
    m_content->EraseOperator(NthOfType(OP_Tj));
    EXPECT_EQ(editor->GetNumberOfTextTokens(), 0u);
    EXPECT_EQ(CodeOf([&] { editor->GetTextToken(0); }), ERR_OUT_OF_RANGE);

    // The page's editor works on the core's content of the page.
    auto page = std::make_shared<DAL::Page>(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, 4));
    auto pageEditor = page->GetContentEditor();
    EXPECT_EQ(pageEditor->GetContent(), m_content);
}

TEST_F(ContentEditorTest, TokensAtAPointAndInsideARectangle)
{
    Open("BT /F3 10 Tf 1 0 0 1 20 30 Tm (AB) Tj ET 0 0 m 100 0 l 100 100 l 0 100 l f "
         "q 40 0 0 40 50 50 cm /Im Do Q");
    auto editor = Editor();
    std::vector<DAL::TextToken::Ptr> texts;
    std::vector<DAL::VectorToken::Ptr> vectors;
    std::vector<DAL::ImageToken::Ptr> images;
    editor->GetAllTokens(25, 35, texts, vectors, images);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(vectors.size(), 1u);
    EXPECT_EQ(images.size(), 0u);
    editor->GetAllTokens(60, 60, texts, vectors, images);
    EXPECT_EQ(texts.size(), 0u);
    EXPECT_EQ(images.size(), 1u);
    // Strictly inside: the square touching the corners is left out.
    editor->GetAllTokens({0, 0}, {100, 100}, texts, vectors, images);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(vectors.size(), 0u);
    EXPECT_EQ(images.size(), 1u);
}

TEST_F(ContentEditorTest, AddAndDeleteTokens)
{
    struct Case {
        const char* content;
        std::function<void(ContentEditor&)> edit;
        const char* after;
    };
    const Case cases[] = {
        {"0 0 m 5 5 l S", [](ContentEditor& e) { e.AddVectorToken(0); }, "m S m l S"},
        {"0 0 m 5 5 l S", [](ContentEditor& e) { e.AddVectorToken(7); }, "m l S m S"},
        {"q 0 0 m 1 1 l W n 0 0 m 5 5 l S Q", [](ContentEditor& e) { e.DeleteVectorToken(0); }, "q m l S Q"},
        // an operator erased inside a path: the whole path goes, and a new
        // token goes in front of the whole path
        {"0 0 m 5 5 l 6 6 l S", [](ContentEditor& e) { e.DeleteVectorToken(0); }, ""},
        {"BT /F3 10 Tf 1 2 (A) \" (B) Tj ET", [](ContentEditor& e) { e.DeleteTextToken(0); }, "BT Tf Tw Tc Td Tj ET"},
        {"/Im Do 0 0 m S", [](ContentEditor& e) { e.DeleteImageToken(0); }, "m S"},
        {"0 0 m S /Im Do", [](ContentEditor& e) { e.DeleteToken(e.GetImageToken(0)); }, "m S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Open(c.content);
        const std::string original = Names();
        m_core->TakeSnapshot();
        auto editor = Editor();
        c.edit(*editor);
        EXPECT_EQ(Names(), c.after);
        ExpectCachesConsistent();
        m_core->Undo(false);
        EXPECT_EQ(Names(), original);
    }
    // A path with an operator erased in its middle is deleted whole, and a
    // new token goes in front of all of it.
    Open("0 0 m 5 5 l 6 6 l S");
    m_content->EraseOperator(Nth(1));
    Editor()->AddVectorToken(0);
    EXPECT_EQ(Names(), "m S m l S");
    Editor()->DeleteVectorToken(1);
    EXPECT_EQ(Names(), "m S");

    // An image added at index 0 of an empty page is drawn into the unit
    // square and enters its XObject into the resources.
    Open("");
    auto image = std::make_shared<DAL::Image>(m_core, Ref<ADP::Stream_XObject_ImagePtr>(*m_core, 17));
    auto token = Editor()->AddImageToken(0, image);
    EXPECT_EQ(Names(), "Do");
    EXPECT_EQ(static_cast<Operator_Do*>(*Nth(0))->name, "IMG0");
    EXPECT_EQ(Editor()->GetNumberOfImageTokens(), 1u);
    EXPECT_EQ(CodeOf([&] { Editor()->AddImageTokenBack(nullptr); }), ERR_WRONG_PARAM);

    EXPECT_EQ(CodeOf([] { ContentEditor::DeleteToken(nullptr); }), ERR_WRONG_PARAM);
    Open("0 0 m S");
    auto vector = Editor()->GetVectorToken(0);
    ContentEditor::DeleteToken(vector);
    EXPECT_EQ(CodeOf([&] { ContentEditor::DeleteToken(vector); }), ERR_OBJECT_NOT_FOUND);
}

TEST_F(ContentEditorTest, RendersTheContentAndHandsOutItsErrors)
{
    Open("1 0 0 rg 0 0 10 10 re f /Nope gs");
    std::vector<unsigned char> pixels(10 * 10 * 3, 0);
    DAL::Rendering::PixArray array(pixels.data(), 10, 10, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
    std::vector<DAL::Rendering::RenderError> errors;
    Editor()->Render(array, 0, 10, 0, 10, 0, 10, 0, 10, 0, DAL::BA_NONE, nullptr, 10,
                     DAL::Rendering::RenderingOptions(), &errors);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(errors.size(), 1u);
}
