/*
 * Builds the least state a writer needs to emit text blocks without parsing a PDF. The constructor
 * loads the page, creates the writer and registers one font; each Word call then appends a token
 * that uses that font. A test passes these tokens to the writer and reads its body streams back as
 * strings.
 */
#pragma once
// A word-processor writer on page 1 of a one-page Letter document, with
// hand-built text tokens in one chain, for the writer's block tests.

#include "PageModelTestSupport.h"

#include "converter/Font.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/output/PDF2Document.h"

#include <memory>
#include <string>
#include <vector>

namespace WordWriterTest {

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

inline const char* const kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Counts matches that don't overlap: "aa" occurs once in "aaa". `what` must not be empty, or the
// search would never advance.
inline std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

struct Fixture {
    explicit Fixture(PDF2Document::ConversionType type) : doc(std::vector<PageBox>{{612, 792, 0}})
    {
        doc.GetPage(1)->Load();
        page = doc.GetPage(1);
        writer.reset(new PDF2Document(&doc, page, type));
        auto font = std::make_shared<Font>();
        font->name = font->faceName = font->secondName = L"Liberation Sans";
        font->fontPath = std::wstring(kSans, kSans + std::char_traits<char>::length(kSans));
        fontId = doc.OutputFonts.GetFontID(font, 10, 0xff000000u, false);
    }
    // A text token of `text` from x = left to right, baseline y, 10 points.
    Token* Word(const std::u16string& text, float left, float right, float baseline, int row)
    {
        // The height of 10 matches dFontSize and the size registered with GetFontID; change them
        // together.
        Token* t = new Token(Token::Text, left, baseline, right, baseline - 10, false);
        owned.emplace_back(t);
        t->sText = text;
        t->vFontIds.assign(text.size(), fontId);
        // Gives every character the same width: "abcd" from 100 to 120 gets a step of 5 and starts
        // at 100, 105, 110 and 115.
        const float step = (right - left) / static_cast<float>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            t->vCharX.push_back(left + step * static_cast<float>(i));
        t->fXMax = t->fXMaxRaw = t->fXMaxClosed = right;
        t->dFontSize = 10;
        t->bActive = true;
        t->bEmpty = false;
        t->iRow = row;
        t->iRowY = static_cast<int>(baseline);
        t->iBlock = 0;
        // Links follow the order of the calls, not the positions on the page.
        if (!chain.empty()) {
            chain.back()->pNext = t;
            t->pPrev = chain.back();
        }
        chain.push_back(t);
        return t;
    }
    std::string Rtf() { return writer->rtfBodyStream.str(); }
    // Cuts at the write position, since str() also returns characters left beyond it after a seek
    // back.
    std::string Docx() { return writer->docxDocStream.str().substr(0, writer->docxDocStream.tellp()); }
    // Runs before `owned` deletes the tokens, so none still points to a neighbour by then.
    ~Fixture()
    {
        for (Token* t : chain)
            t->pNext = t->pPrev = nullptr;
    }

    // Declared first and so destroyed last: the writer holds a pointer to it.
    TestDocument doc;
    std::shared_ptr<Page> page;
    std::unique_ptr<PDF2Document> writer;
    unsigned fontId = 0;
    std::vector<std::unique_ptr<Token>> owned;
    std::vector<Token*> chain;
};

} // namespace WordWriterTest
