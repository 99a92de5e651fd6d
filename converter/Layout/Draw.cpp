#include "converter/Layout/Draw.h"

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"

namespace Corvanta {
namespace VUD {

Draw::Draw(Document* document) : pDocument(document)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Draw::~Draw()
{
    pPage.reset();
    delete pGlyphSorter;
    pGlyphSorter = nullptr;
}

void Draw::DrawSelectedPage(PageNumber page, bool glyphPass, bool retokenize, ProgressMonitor* monitor,
                            Options::FormConversionMethod method)
{
    const Page::Ptr target = pDocument->GetPage(page);
    if (!pDocument->IsAnythingSelectedOnPage(page))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, page);
    if (retokenize)
        target->PageTokenizer.reset();
    if (target->PageTokenizer && target->PageTokenizer->bHasFormFields &&
        target->PageTokenizer->iFormConversionMethod != static_cast<std::int32_t>(method))
        target->PageTokenizer.reset();
    if (!target->PageTokenizer || !target->PageTokenizer->pFirst)
        DrawThePage(page, TokensWithGaps, false, true, glyphPass, method, monitor);
}

void Draw::CompletePageTokenizationProcess(PageTokenizationType /*type*/)
{
    if (!pPage || !pPage->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    Tokenizer& tokenizer = *pPage->PageTokenizer;
    if (!tokenizer.bTokenized) {
        if (!pGlyphSorter)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        delete pGlyphSorter;
        pGlyphSorter = nullptr;
        tokenizer.bTokenized = true;
        pPage->DrawingCollected = true;
    }
    for (Token* token = tokenizer.pFirst; token; token = token->pNext)
        if (token->bEmpty)
            token->bActive = false;
}

ImageConverter::Ptr Draw::GetBackgroundImage(std::shared_ptr<Page> page, bool second, bool first, int leftTw,
                                             int rightTw, int topTw, int bottomTw, ProgressMonitor* monitor)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ImageConverter::Ptr image =
        DrawThePage(page->GetPageNo(), BackgroundImage, first, second, false, Options::FormConversionNothing, monitor);
    if (!image || !image->IsLoaded())
        return nullptr;
    if (leftTw == 0 && rightTw == 0 && topTw == 0 && bottomTw == 0)
        return image;
    const double s = pDocument->ConvOptions.GetBackgroundImageSPI() / 72.0;
    const double width = page->GetPageWidth(true);
    const double length = page->GetPageLength(true);
    const int left = static_cast<int>(leftTw * s / 20.0);
    const int top = static_cast<int>(topTw * s / 20.0);
    const int right = static_cast<int>((width - rightTw / 20.0) * s);
    const int bottom = static_cast<int>((length - bottomTw / 20.0) * s);
    image->Crop(left, top, right, bottom);
    return image;
}

bool bGlyph1_below_Glyph2(const Glyph& g1, const Glyph& g2, float f)
{
    const float a = g1.fY - g1.fHeight + f * g1.fHeight;
    return g2.fY - f * g2.fHeight > a && (g2.fY - g2.fHeight + f * g2.fHeight > a || g2.fX > g1.fX);
}

} // namespace VUD
} // namespace Corvanta
