#pragma once
// Hand-built tokens and chains over a small conversion document with its
// font trackers, for the tests of tokens, the tokenizer's primitives and the
// line sorter.

#include "PageModelTestSupport.h"

#include "converter/Layout/Tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TokenTest {

using namespace Corvanta::VUD;

// A one-page document (a letter page) whose font table the tokens use.
struct Fixture {
    explicit Fixture(const Options& options = Options()) : doc({{612, 792, 0}}, options) {}

    // The id of a font of `size` points (one tracker per size).
    FontID Font(double size) { return doc.OutputFonts.GetFontID(font, size, 0xff000000u, false); }

    // A closed-looking token: `text` with its characters `step` apart from
    // `left`, baseline `bottom`, `height` high, every character in `font`.
    static Token* Make(const std::u16string& text, float left, float step, float bottom, float height, FontID font)
    {
        Token* t = new Token(Token::Text, left, bottom, left, bottom - height, false);
        for (std::size_t k = 0; k < text.size(); ++k)
            t->PushBackChar(text[k], font, left + step * static_cast<float>(k), false);
        t->bEmpty = false;
        t->fXMax = t->fXMaxRaw = t->fXMaxClosed = left + step * static_cast<float>(text.size());
        t->fAvgCharWidth = step;
        t->fCharHeight = height;
        t->dFontSize = height;
        return t;
    }

    PageModelTest::TestDocument doc;
    std::shared_ptr<Corvanta::VUD::Font> font = std::make_shared<Corvanta::VUD::Font>();
};

// Links `tokens` into the tokenizer's main chain in order, each the stream
// successor of the one before; the last becomes the current token.
inline void Chain(Tokenizer& tokenizer, const std::vector<Token*>& tokens)
{
    Token* prev = nullptr;
    for (Token* t : tokens) {
        t->pPrev = prev;
        t->pPrevInStream = prev;
        if (prev)
            prev->pNext = t;
        else
            tokenizer.pFirst = t;
        prev = t;
    }
    tokenizer.pCurrent = prev;
}

// The texts of the main chain, first to last; also checks that the chain's
// forward and backward links agree.
inline std::vector<std::u16string> Texts(const Tokenizer& tokenizer)
{
    std::vector<std::u16string> out;
    const Token* prev = nullptr;
    for (const Token* t = tokenizer.pFirst; t; t = t->pNext) {
        EXPECT_EQ(t->pPrev, prev) << "backward link of token " << out.size();
        out.push_back(t->sText);
        prev = t;
    }
    return out;
}

} // namespace TokenTest
