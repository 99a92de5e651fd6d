/*
 * Sets up and tears down the state of one page's tokenizer. Construction sizes the glyph and
 * column tables and looks up the page; vSections and both token chains start empty. Sections and
 * tokens are held by raw pointer, so after each deletion the owning pointers are nulled or
 * cleared, and a repeated DeleteSections or DeleteTokens finds nothing to free.
 */
#include "converter/Layout/Tokenizer.h"

#include "converter/ControlToken.h"
#include "converter/ConversionSection.h"
#include "converter/Document.h"
#include "converter/Layout/Draw.h"

#include <cstdint>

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
    // Page numbers count from 1; for 0 or a number past the last page, pPage stays empty.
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
    // Clearing the vector would drop only the addresses, so the sections are deleted first.
    FreeSectionSlots(vSections);
    vSections.clear();
}

void Tokenizer::FreeSectionSlots(std::vector<ConversionSection*>& slots)
{
    // A page fills a few of its thousands of slots: eight are tested at once
    // and only those with a section are written.
    ConversionSection** const slot = slots.data();
    const std::size_t n = slots.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // The OR of the eight addresses is zero only when all eight slots are null.
        const std::uintptr_t any = reinterpret_cast<std::uintptr_t>(slot[i]) |
                                   reinterpret_cast<std::uintptr_t>(slot[i + 1]) |
                                   reinterpret_cast<std::uintptr_t>(slot[i + 2]) |
                                   reinterpret_cast<std::uintptr_t>(slot[i + 3]) |
                                   reinterpret_cast<std::uintptr_t>(slot[i + 4]) |
                                   reinterpret_cast<std::uintptr_t>(slot[i + 5]) |
                                   reinterpret_cast<std::uintptr_t>(slot[i + 6]) |
                                   reinterpret_cast<std::uintptr_t>(slot[i + 7]);
        if (any == 0)
            continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (slot[k]) {
                delete slot[k];
                slot[k] = nullptr;
            }
    }
    // The last n % 8 slots: with 10003, the loop above stops at i = 10000 and three remain.
    for (; i < n; ++i)
        if (slot[i]) {
            delete slot[i];
            slot[i] = nullptr;
        }
}

void Tokenizer::DeleteTokenChain(Token* first)
{
    while (first) {
        // The link is read before the delete, since it lies inside the token.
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
    // Both point into the chain just deleted and would dangle.
    pCurrent = nullptr;
    pPrevInStream = nullptr;
}


} // namespace VUD
} // namespace Corvanta
