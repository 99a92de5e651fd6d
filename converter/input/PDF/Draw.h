#pragma once
// The PDF source's page pass. Until the content interpreter exists it loads
// the page and its resources, makes the page's glyph collector and completes
// the (still empty) tokenization of the page; a background-image request
// renders nothing.

#include "converter/Layout/Draw.h"

namespace Corvanta {
namespace VUD {
namespace PDF {

class Document;

class Draw : public VUD::Draw {
public:
    // ERR_WRONG_PARAM for a null document.
    explicit Draw(Document* document);
    ~Draw() override = default;

    ImageConverter::Ptr DrawThePage(PageNumber page, PageTokenizationType type, bool first, bool second, bool third,
                                    Options::FormConversionMethod method, ProgressMonitor* monitor) override;

private:
    Document* m_Document;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
