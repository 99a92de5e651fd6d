/*
 * Lays out one text page by walking its characters with a pen position and handing each glyph to
 * the page's tokenizer. The page must be loaded first, and tokenization is completed once all the
 * glyphs are in.
 */
#include "converter/input/Text/Draw.h"

#include "converter/CharRemap.h"
#include "converter/Error.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/ProgressMonitor.h"
#include "converter/input/Text/Document.h"
#include "converter/input/Text/Page.h"

#include <climits>

namespace Corvanta {
namespace VUD {
namespace Text {

namespace {

// Runs inside the initializer list, so a null document throws before the base class is
// constructed.
Document* CheckedDocument(Document* document)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return document;
}

} // namespace

Draw::Draw(Document* document) : VUD::Draw(CheckedDocument(document)), pTextDocument(document) {}

ImageConverter::Ptr Draw::DrawThePage(PageNumber number, PageTokenizationType type, bool, bool, bool,
                                      Options::FormConversionMethod, ProgressMonitor* monitor)
{
    const Page::Ptr page = pTextDocument->GetPage(number);
    // Leaves before pPage and the glyph sorter are touched, so a repeated call adds no second set
    // of glyphs.
    if (page->PageTokenizer && page->PageTokenizer->pFirst)
        return nullptr;

    pPage = page;
    // Resets pPage on every way out, exceptions included.
    struct Release {
        Draw& draw;
        ~Release() { draw.pPage.reset(); }
    } release{*this};
    // The tokenizer may still be null up to here, and it is dereferenced below.
    page->Load();
    delete pGlyphSorter;
    // Cleared before the allocation so that, if `new` throws, no dangling pointer is left to be
    // deleted again.
    pGlyphSorter = nullptr;
    pGlyphSorter = new GlyphSorter();

    TDL::Document& text = *pTextDocument->GetTextDocument();
    const std::u16string& content = text.GetContentOfPage(number);
    const float left = static_cast<float>(text.GetPageLeftMargin());
    const float top = static_cast<float>(text.GetPageTopMargin());
    const float size = static_cast<float>(text.GetFontSize());
    const double spacing = text.GetLineSpacing();
    const Font::Ptr& font = pTextDocument->GetFont();
    const Options& options = pTextDocument->ConvOptions;
    Tokenizer& tokenizer = *page->PageTokenizer;

    const std::size_t length = content.size();
    ProgressMonitorWrapper progress(monitor, 0, length > std::size_t(INT_MAX) ? INT_MAX : int(length), 0,
                                    ProgressMonitor::MSG_PARSING_PAGE);
    // Counting from 1 puts the first line one full step below the margin: with top 36, size 10 and
    // spacing 0 the lines lie at 46, 56, 66.
    std::uint32_t line = 1;
    // Summed in double and narrowed for each glyph, which keeps float rounding from building up
    // along a line.
    double x = left;
    float y = static_cast<float>(line * (spacing + size) + top);
    for (std::size_t i = 0; i < length; ++i) {
        const UCS2Char c = content[i];
        if (c == 10) {
            ++line;
            x = left;
            y = static_cast<float>(line * (spacing + size) + top);
        } else if (c != 0) {
            // A NUL is no character of the text: it has no glyph and takes
            // no room (the font refuses it).
            const UCS2Char shown = RemapChar(font->GetUnicodeValue(c), options);
            // Measured on the original character, so remapping does not move what follows. A width
            // of 0.6 at size 10 advances x by 6: 36, 42, 48.
            const double advance = font->GetCharWidth_(c) * size;
            tokenizer.AddNewGlyph(shown, static_cast<float>(x), y, static_cast<float>(advance), size, 0xff000000u, font,
                                  false, nullptr, 0xff000000u, 0, false, false, false, false, 0, nullptr, -1, 0, false,
                                  0);
            x += advance;
        }
        progress.SetProgress(i > std::size_t(INT_MAX) ? INT_MAX : int(i));
    }
    // An exception in the loop skips this step.
    CompletePageTokenizationProcess(type);
    return nullptr;
}

} // namespace Text
} // namespace VUD
} // namespace Corvanta
