#include "converter/Layout/Tokenizer.h"

#include "converter/ControlToken.h"
#include "converter/ConversionSection.h"
#include "converter/Document.h"
#include "converter/Layout/Draw.h"

namespace Corvanta {
namespace VUD {

Tokenizer::Tokenizer(PageNumber page, Document* document)
    : uPageNumber(page), pDocument(document), vGlyphX(kGlyphSlots, 0.0f), vGlyphWidth(kGlyphSlots, 0.0f),
      vColumnTextLength(kGlyphSlots, 0u), vColumnXMin(kGlyphSlots, 0.0f), vColumnXMax(kGlyphSlots, 0.0f),
      vColumnYMin(kGlyphSlots, 0.0f)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    bPlainTextSource = document->Type == Document::DT_TEXT;
    if (page >= 1 && page <= document->GetPagesNum())
        pPage = document->GetPage(page);
}

Tokenizer::~Tokenizer()
{
    DeleteSections();
    delete pLineSorter;
    pLineSorter = nullptr;
    DeleteTokens();
    DeleteTokenChain(pSecondChain);
    pSecondChain = nullptr;
}

void Tokenizer::DeleteSections()
{
    for (ConversionSection*& section : vSections) {
        delete section;
        section = nullptr;
    }
    vSections.clear();
}

void Tokenizer::DeleteTokenChain(Token* first)
{
    while (first) {
        Token* next = first->pNext;
        delete first;
        first = next;
    }
}

void Tokenizer::DeleteTokens()
{
    DeleteAllTokens();
    bHasControlTokens = false;
}

void Tokenizer::DeleteAllTokens()
{
    DeleteTokenChain(pFirst);
    pFirst = nullptr;
    pCurrent = nullptr;
    pPrevInStream = nullptr;
}


} // namespace VUD
} // namespace Corvanta
