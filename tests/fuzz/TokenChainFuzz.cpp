// Random edits of a token chain: character pushes, inserts and removals,
// splits, merges, inserts into other tokens, overlap resolution, swaps and
// closing. After every step each token's text, font and position vectors
// have one length, every raised or lowered range lies within its text, and
// the chain's forward and backward links agree. Tokens taken out of the
// chain must have been deleted (the leak checker of the sanitizer build
// reports any that were not).

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

using namespace Corvanta::VUD;

namespace {

// The tokenizer needs a document to work against, and this one supplies it without any input file:
// there is nothing to flush, and its OutputFonts hands out the font IDs that the tokens carry.
class FuzzDocument : public Document {
public:
    FuzzDocument() : Document(DT_PDF, Options()) {}
    void FlushResources() override {}
};

// Turns the fuzz bytes into choices, so the same input replays the same edits. Past the end each
// byte reads as 0, which lets a half-built token or step finish without a bounds check at the
// call.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool Done() const { return pos >= size; }
    unsigned Byte() { return pos < size ? data[pos++] : 0u; }
    // A byte of 200 with n = 14 picks 4. For n = 0 the result is 0 and no byte is used; above 256
    // only the first 256 values can be reached.
    unsigned Pick(unsigned n) { return n ? Byte() % n : 0u; }
};

void Fail(const char* what)
{
    std::fprintf(stderr, "token chain check failed: %s\n", what);
    std::abort();
}

// Follows pNext from pFirst and requires each pPrev to name the token just left, so the first
// token must have none. The length bound ends the walk if the chain does not.
std::vector<Token*> Walk(const Tokenizer& t)
{
    std::vector<Token*> chain;
    const Token* prev = nullptr;
    for (Token* k = t.pFirst; k; k = k->pNext) {
        if (k->pPrev != prev)
            Fail("backward link");
        if (chain.size() > 4096)
            Fail("cycle");
        chain.push_back(k);
        prev = k;
    }
    return chain;
}

// Verifies what the primitives must keep and then mends the links they leave to their callers. It
// has to run after each step, since the next step may follow those links.
void Check(Tokenizer& t)
{
    const std::vector<Token*> chain = Walk(t);
    // Holding addresses lets a pointer to a deleted token be recognised without reading through
    // it.
    const std::set<Token*> live(chain.begin(), chain.end());
    for (Token* k : chain) {
        if (k->sText.size() != k->vFontIds.size() || k->sText.size() != k->vCharX.size())
            Fail("vector lengths");
        // Both ends are inclusive: in a text of 3 characters 0..2 passes and 1..3 fails.
        for (const Token::SubSupScript& r : k->vSubSupScripts)
            if (r.iFirst < 0 || r.iFirst > r.iLast || r.iLast >= static_cast<std::int32_t>(k->sText.size()))
                Fail("raised range outside the text");
        // Links to tokens that left the chain (deleted by a primitive) are
        // dropped, as the callers of the primitives repair them.
        if (k->pPrevInStream && !live.count(k->pPrevInStream))
            k->pPrevInStream = nullptr;
        if (k->pOverlapped && !live.count(k->pOverlapped)) {
            k->pOverlapped = nullptr;
            k->bOverlaps = false;
        }
    }
    // Reordering can close a loop of stream links; the tokenizer's callers
    // never walk one, so the harness cuts it.
    for (Token* k : chain) {
        // The loop above must have finished for the whole chain first, otherwise this walk could
        // step onto a deleted token. With live links only, a walk without a loop takes fewer steps
        // than the chain has tokens, so more steps prove a loop.
        std::size_t steps = 0;
        for (const Token* s = k->pPrevInStream; s && steps <= chain.size(); s = s->pPrevInStream)
            ++steps;
        if (steps > chain.size())
            k->pPrevInStream = nullptr;
    }
    if (t.pCurrent && !live.count(t.pCurrent))
        Fail("current token outside the chain");
    if (t.pPrevInStream && !live.count(t.pPrevInStream))
        t.pPrevInStream = nullptr;
    // The tail becomes the current token again, whatever the step made of it.
    t.pCurrent = chain.empty() ? nullptr : chain.back();
}

Token* At(Tokenizer& t, Input& in)
{
    const std::vector<Token*> chain = Walk(t);
    return chain.empty() ? nullptr : chain[in.Pick(static_cast<unsigned>(chain.size()))];
}

const char16_t kAlphabet[] = u"ab _-.*=w:/0,";

// Moves x along for the next token: from x = 0 with step 3 and 4 characters, the characters stand
// at 0, 3, 6 and 9, fXMax is 12, and a gap of 5 starts the next token at 17. The caller must link
// the token into the chain.
Token* MakeToken(Input& in, const std::vector<FontID>& fonts, float& x)
{
    const float bottom = 100.0f + static_cast<float>(in.Pick(4)) * 5.0f;
    const float step = 1.0f + static_cast<float>(in.Pick(8));
    Token* token = new Token(Token::Text, x, bottom, x, bottom - 10.0f, false);
    const unsigned length = in.Pick(9);
    for (unsigned k = 0; k < length; ++k) {
        token->PushBackChar(kAlphabet[in.Pick(sizeof(kAlphabet) / 2 - 1)], fonts[in.Pick(2)], x, false);
        x += step;
    }
    token->bEmpty = length == 0 || in.Pick(8) == 0;
    token->fXMax = token->fXMaxRaw = token->fXMaxClosed = x;
    token->fAvgCharWidth = step;
    token->fCharHeight = 10.0f;
    token->dFontSize = 10.0;
    x += static_cast<float>(in.Pick(6));
    return token;
}

// Only the neighbours, pFirst and pCurrent are corrected. Stream and overlap links to the token
// remain until Check drops them, and deleting it is left to the caller.
void Unlink(Tokenizer& t, Token* k)
{
    if (k->pPrev)
        k->pPrev->pNext = k->pNext;
    if (k->pNext)
        k->pNext->pPrev = k->pPrev;
    if (t.pFirst == k)
        t.pFirst = k->pNext;
    if (t.pCurrent == k)
        t.pCurrent = k->pPrev;
    k->pNext = k->pPrev = nullptr;
}

// Applies one edit to token a, in some cases together with b. Both are drawn from the same chain,
// so b may be a itself.
void Step(Tokenizer& t, Input& in, const std::vector<FontID>& fonts)
{
    Token* a = At(t, in);
    Token* b = At(t, in);
    if (!a)
        return;
    // The range runs one past the valid insert positions: for 3 characters it gives 0 to 4, of
    // which InsertChar accepts 0 to 3 and RemoveChar 0 to 2, and the guards skip the rest.
    const auto index = [&](const Token* k) { return static_cast<std::size_t>(in.Pick(k->sText.size() + 2)); };
    const float x = a->fXMin + static_cast<float>(in.Pick(64)) - 8.0f;
    switch (in.Pick(14)) {
    case 0:
        a->PushBackChar(kAlphabet[in.Pick(12)], fonts[in.Pick(2)], a->fXMax, in.Pick(2) != 0);
        break;
    case 1:
        a->PushFrontChar(kAlphabet[in.Pick(12)], fonts[in.Pick(2)], a->fXMin);
        break;
    case 2: {
        const std::size_t i = index(a);
        if (i <= a->sText.size())
            a->InsertChar(i, u'x', fonts[0], x);
        break;
    }
    case 3: {
        const std::size_t i = index(a);
        if (i < a->sText.size())
            a->RemoveChar(i);
        break;
    }
    case 4:
        if (!a->sText.empty())
            in.Pick(2) ? a->RemoveFirstChar() : a->RemoveLastChar();
        break;
    case 5:
        a->Delete1stCharFromToken();
        break;
    case 6:
        t.bSplitToken(a, x, in.Pick(2) != 0);
        break;
    case 7:
        // After a successful merge b is surplus and belongs to this code: it is unlinked before it
        // is deleted, so the chain never leads to freed memory. A token merged with itself must
        // stay.
        if (b && t.bMergeTokens(a, b, in.Pick(2) != 0, in.Pick(3) ? -1.0f : x) && b != a) {
            Unlink(t, b);
            delete b;
        }
        break;
    case 8:
        if (b)
            t.bInsertToken(a, b);
        break;
    case 9:
        if (b) {
            a->bOverlaps = true;
            a->pOverlapped = b;
            t.bMergeOverlapped(a);
        }
        break;
    case 10:
        if (!a->sText.empty()) {
            // For 5 characters and first = 3, Pick(2) adds 0 or 1, so last is 3 or 4 and the range
            // stays within the text.
            const auto first = static_cast<std::int32_t>(in.Pick(static_cast<unsigned>(a->sText.size())));
            const auto last = first + static_cast<std::int32_t>(in.Pick(static_cast<unsigned>(a->sText.size()) -
                                                                        static_cast<unsigned>(first)));
            a->vSubSupScripts.push_back({first, last, static_cast<std::uint8_t>(in.Pick(2))});
        }
        break;
    case 11:
        if (a->pPrev) {
            // The swap is given no tokenizer and so cannot move pFirst; the test comes before it
            // because the swap changes pPrev.
            const bool wasFirst = a->pPrev == t.pFirst;
            a->SwapTokenWithPrev();
            if (wasFirst)
                t.pFirst = a;
        }
        break;
    case 12:
        a->CloseToken(false, in.Pick(2) ? &t.oDotsBefore : nullptr, t.pDocument);
        break;
    case 13:
        a->iRow = static_cast<std::int32_t>(in.Pick(3));
        a->SearchForHyper();
        t.InsertSpacesInGaps(a);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzDocument document;
    static const std::shared_ptr<Font> font = std::make_shared<Font>();
    // The document and its two font IDs are made once and shared by all inputs, while the
    // tokenizer and its tokens are new for each input.
    static const std::vector<FontID> fonts = {document.OutputFonts.GetFontID(font, 8, 0, false),
                                              document.OutputFonts.GetFontID(font, 10, 0, false)};
    Input in{data, size};
    Tokenizer tokenizer(0, &document);
    float x = 0.0f;
    const unsigned count = 1 + in.Pick(8);
    Token* prev = nullptr;
    for (unsigned k = 0; k < count; ++k) {
        Token* token = MakeToken(in, fonts, x);
        token->pPrev = token->pPrevInStream = prev;
        if (prev)
            prev->pNext = token;
        else
            tokenizer.pFirst = token;
        prev = token;
    }
    tokenizer.pCurrent = prev;
    // A sequential chain too, freed with the tokenizer.
    tokenizer.pSecondChain = new Token(Token::Text, 0, 10, 0, 0, false);
    tokenizer.pSecondChain->pNext = new Token(Token::Text, 0, 10, 0, 0, false);
    // Stopping with the input avoids repeating the same edit on the first token, which is what the
    // zeros past the end would select.
    for (int steps = 0; steps < 64 && !in.Done(); ++steps) {
        Step(tokenizer, in, fonts);
        Check(tokenizer);
    }
    return 0;
}
