#include "converter/input/PDF/Draw.h"

#include "converter/Layout/Tokenizer.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"

namespace Corvanta {
namespace VUD {
namespace PDF {

Draw::Draw(Document* document) : VUD::Draw(document), m_Document(document) {}

ImageConverter::Ptr Draw::DrawThePage(PageNumber page, PageTokenizationType type, bool, bool, bool,
                                      Options::FormConversionMethod, ProgressMonitor*)
{
    const std::shared_ptr<Page> target = m_Document->GetPDFPage(page);
    if (!target)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    target->Load();
    target->LoadResources();
    pPage = target;
    struct Release {
        Draw& draw;
        ~Release() { draw.pPage.reset(); }
    } release{*this};
    if (type == BackgroundImage)
        return nullptr;
    if (!target->PageTokenizer->bTokenized) {
        delete pGlyphSorter;
        pGlyphSorter = new GlyphSorter();
    }
    CompletePageTokenizationProcess(type);
    return nullptr;
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
