#pragma once
// The page source of a plain-text document: the characters of a page become
// glyphs on a fixed grid of lines (the page's left and top margins, one line
// every font size plus line spacing, each character as wide as the font's
// advance) and go straight to the page's tokenizer in reading order. No
// content is interpreted and nothing is sorted; a text page has no
// background picture.

#include "converter/Layout/Draw.h"

namespace Corvanta {
namespace VUD {
namespace Text {

class Document;

class Draw : public VUD::Draw {
public:
    // ERR_WRONG_PARAM for a null document.
    explicit Draw(Document* document);
    ~Draw() override = default;

    // Places the characters of `page`; returns at once when its tokenizer
    // already holds tokens. The switches and the form conversion method
    // mean nothing for text. A NUL character gives no glyph and no advance.
    // ERR_ABORTED when the monitor asks to stop. Always an empty result.
    ImageConverter::Ptr DrawThePage(PageNumber page, PageTokenizationType type, bool first, bool second, bool third,
                                    Options::FormConversionMethod method, ProgressMonitor* monitor) override;

private:
    Document* pTextDocument;
};

} // namespace Text
} // namespace VUD
} // namespace Corvanta
