#pragma once
// One page of a plain-text conversion document, over a page of the text
// layer: always a text page, never examined for rotation, rendered by the
// text layer.

#include "converter/Page.h"

#include "textlayer/Page.h"

#include <cstdint>

namespace Corvanta {
namespace VUD {
namespace Text {

class Document;

class Page : public VUD::Page {
public:
    // ERR_WRONG_PARAM for a null document or page.
    Page(Document* document, TDL::Page::Ptr page);
    ~Page() override = default;

    // Always a text page.
    PageKind GetPageKind(ProgressMonitor*) override { return PK_TEXT; }

    // The rectangle x0, y0, x1, y1 (points) turned clockwise by `rotation`
    // (Page::ReduceRenderRotation) at `resolution` on white; the text layer
    // counts y upwards and stores its rows bottom-up, so the first row of the
    // buffer is the top of the picture. ERR_WRONG_PARAM for x0 > x1, y0 > y1
    // or a bad rotation; ERR_NOT_ENOUGH_MEMORY above kMaxRenderBytes.
    PixelBuffer Render(double x0, double y0, double x1, double y1, unsigned short rotation, unsigned short resolution,
                       bool colour, unsigned int& width, unsigned int& height, unsigned int& stride) override;

    const TDL::Page::Ptr& GetTextPage() const { return pTextPage; }

private:
    Document* pTextDocument;
    TDL::Page::Ptr pTextPage;
};

} // namespace Text
} // namespace VUD
} // namespace Corvanta
