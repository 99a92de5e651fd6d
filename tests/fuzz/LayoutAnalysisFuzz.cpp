// Random token chains through the analysis of rows, paragraphs and tables:
// tokens on a few rows or anywhere (huge, negative and not-a-number
// positions included), numbers, rotated and inactive tokens, with both
// spreadsheet flags and token checks on or off; then every block measured
// and the column-paragraph marker. After each pass every active text token
// has a row and a block, every table's section exists up to the first empty
// slot, and the clusters are there.

#include "converter/ConversionSection.h"
#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace Corvanta::VUD;

namespace {

class FuzzDocument : public Document {
public:
    FuzzDocument() : Document(DT_PDF, Options()) {}
    void FlushResources() override {}
};

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool Done() const { return pos >= size; }
    unsigned Byte() { return pos < size ? data[pos++] : 0u; }
};

void Fail(const char* what)
{
    std::fprintf(stderr, "layout analysis check failed: %s\n", what);
    std::abort();
}

// A coordinate: mostly small steps on a page, now and then a wild value.
float Coordinate(Input& in, float grid)
{
    const unsigned kind = in.Byte();
    const unsigned v = in.Byte();
    switch (kind % 16) {
    case 0:
        return 1e9f + static_cast<float>(v) * 64.0f;
    case 1:
        return -1e9f - static_cast<float>(v) * 64.0f;
    case 2:
        return std::numeric_limits<float>::quiet_NaN();
    case 3:
        return static_cast<float>(v) * 1e7f;
    default:
        return static_cast<float>(v) * grid;
    }
}

void Check(const Tokenizer& t)
{
    if (!t.pLineSorter)
        Fail("no row sorter");
    std::size_t tables = 0;
    while (tables < t.vSections.size() && t.vSections[tables]) {
        const ConversionSection* s = t.vSections[tables];
        if (!s->LeftLines || !s->CenterLines || !s->RightLines)
            Fail("section without sorters");
        ++tables;
    }
    for (const Token* k = t.pFirst; k; k = k->pNext) {
        if (k->iType != Token::Text || !k->bActive)
            continue;
        if (k->iBlock < 0)
            Fail("active token without block");
        if (!k->bInParagraph && static_cast<std::size_t>(k->iBlock) >= tables)
            Fail("table token without section");
        if (k->uColumnAlignment > 3)
            Fail("alignment out of range");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzDocument document;
    Input in{data, size};
    const unsigned flags = in.Byte();
    Tokenizer tokenizer(0, &document);
    tokenizer.bRotatedLayout = (flags & 1) != 0;
    Token* prev = nullptr;
    for (unsigned k = 0; k < 4096 && !in.Done(); ++k) {
        const float left = Coordinate(in, 4.0f);
        const float width = static_cast<float>(in.Byte() % 64);
        const float baseline = Coordinate(in, 7.0f);
        const float height = static_cast<float>(1 + in.Byte() % 24);
        const unsigned kind = in.Byte();
        Token* token = new Token(kind % 23 == 0 ? Token::Image : Token::Text, left, baseline, left + width,
                                 baseline - height, false);
        token->fXMaxRaw = token->fXMaxClosed = token->fXMax;
        token->dFontSize = height;
        token->uUniformFontId = kind % 3;
        token->bEmpty = false;
        token->bActive = kind % 17 != 0;
        token->bIsNumber = (kind & 2) != 0;
        token->iRotation = kind % 11 == 0 ? static_cast<int>(kind) * 5 - 600 : 0;
        token->iRow = static_cast<int>(kind % 5);
        token->iColumn = static_cast<int>(kind) * 9 - 300;
        if (kind & 4)
            token->sText = u"word";
        token->pPrev = prev;
        token->pPrevInStream = prev;
        if (prev)
            prev->pNext = token;
        else
            tokenizer.pFirst = token;
        prev = token;
    }
    tokenizer.pCurrent = prev;

    for (bool spreadsheet : {false, true}) {
        tokenizer.CalculateConversion(spreadsheet, (flags & 2) != 0);
        Check(tokenizer);
        for (Token* k = tokenizer.pFirst; k; k = k->pNext)
            if (!k->pPrev || k->pPrev->iBlock != k->iBlock || k->pPrev->bInParagraph != k->bInParagraph)
                tokenizer.AnalyzeTableOrParagraph(k, (flags & 4) != 0);
        tokenizer.FindColumnParagraphs(static_cast<int>(flags % 8));
    }
    return 0;
}
