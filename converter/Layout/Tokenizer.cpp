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

void Tokenizer::AddControlToken(ControlToken* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Token* last = pCurrent;
    if (!last && pFirst) {
        last = pFirst;
        while (last->pNext)
            last = last->pNext;
    }
    token->pNext = nullptr;
    token->pPrev = last;
    if (last)
        last->pNext = token;
    else
        pFirst = token;
    pCurrent = token;
    bHasControlTokens = true;
    if (GlyphObserver* observer = Draw::GetGlyphObserver())
        observer->OnControlToken(uPageNumber, *token);
}

void Tokenizer::AddNewGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                            std::shared_ptr<Font> pFont, bool bImage, std::shared_ptr<Image> pImage, Color uImageColor,
                            unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces, bool bGridGap,
                            bool bFromOCR, int iZOrder, RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                            UCS2Char uNextChar)
{
    if (GlyphObserver* observer = Draw::GetGlyphObserver()) {
        TokenizerGlyph glyph;
        glyph.uChar = uChar;
        glyph.fX = fX;
        glyph.fY = fY;
        glyph.fWidth = fWidth;
        glyph.fHeight = fHeight;
        glyph.uColor = uColor;
        glyph.pFont = std::move(pFont);
        glyph.bImage = bImage;
        glyph.pImage = std::move(pImage);
        glyph.uImageColor = uImageColor;
        glyph.uImageRotation = uImageRotation;
        glyph.bImageFlipped = bImageFlipped;
        glyph.bKeepSpaces = bKeepSpaces;
        glyph.bGridGap = bGridGap;
        glyph.bFromOCR = bFromOCR;
        glyph.iZOrder = iZOrder;
        glyph.bHasCrop = pCrop != nullptr;
        if (pCrop)
            glyph.rCrop = *pCrop;
        glyph.iClipId = iClipId;
        glyph.iRotation = iRotation;
        glyph.bClipped = bClipped;
        glyph.uNextChar = uNextChar;
        observer->OnTokenizerGlyph(uPageNumber, glyph);
    }
}

void Tokenizer::CalculateConversion(bool, bool) {}

void Tokenizer::FillpZordU(std::shared_ptr<Page>, Token*) {}

} // namespace VUD
} // namespace Corvanta
