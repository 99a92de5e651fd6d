#pragma once
// Hand-built sequential chains for the tests of the column-paragraph scan
// and the column-set operations: active text tokens with their boxes, rows
// and columns, owned by the tokenizer as its pSecondChain.

#include "TokenTestSupport.h"

#include <string>
#include <vector>

namespace ColParTest {

using namespace Corvanta::VUD;

// One token of a sequential chain: text, box (points), 1-based row and
// column, font size (the box height when 0).
struct Spec {
    std::u16string text;
    float left;
    float right;
    float top;
    float bottom;
    int row;
    int column = 1;
    double size = 0.0;
};

inline Token* MakeToken(TokenTest::Fixture& fx, const Spec& s)
{
    const float height = s.bottom - s.top;
    const auto chars = static_cast<float>(s.text.empty() ? 1 : s.text.size());
    Token* t = TokenTest::Fixture::Make(s.text, s.left, (s.right - s.left) / chars, s.bottom, height,
                                        fx.Font(s.size > 0 ? s.size : height));
    t->fXMax = t->fXMaxRaw = s.right;
    t->dFontSize = s.size > 0 ? s.size : height;
    t->bActive = true;
    t->iRow = s.row;
    t->iColParColumn = s.column;
    return t;
}

// Replaces the tokenizer's sequential chain by the tokens given, in order.
inline std::vector<Token*> SetChain(Tokenizer& tokenizer, TokenTest::Fixture& fx, const std::vector<Spec>& specs)
{
    Tokenizer::DeleteTokenChain(tokenizer.pSecondChain);
    tokenizer.pSecondChain = nullptr;
    std::vector<Token*> tokens;
    Token* prev = nullptr;
    for (const Spec& s : specs) {
        Token* t = MakeToken(fx, s);
        t->pPrev = prev;
        if (prev)
            prev->pNext = t;
        else
            tokenizer.pSecondChain = t;
        prev = t;
        tokens.push_back(t);
    }
    return tokens;
}

// The texts of the sequential chain in order; checks the back links too.
inline std::vector<std::u16string> ChainTexts(const Tokenizer& tokenizer)
{
    std::vector<std::u16string> out;
    const Token* prev = nullptr;
    for (const Token* t = tokenizer.pSecondChain; t; t = t->pNext) {
        EXPECT_EQ(t->pPrev, prev) << "backward link of token " << out.size();
        out.push_back(t->sText);
        prev = t;
    }
    return out;
}

inline std::u16string U(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

} // namespace ColParTest
