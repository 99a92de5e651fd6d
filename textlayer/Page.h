#pragma once
// One page of a text document: its geometry, the document's font and a
// reference to its text, which the document owns.

#include "textlayer/Font.h"
#include "textlayer/PixArray.h"
#include "textlayer/RenderingOptions.h"
#include "textlayer/Types.h"

#include <cstddef>
#include <memory>

namespace Corvanta {
namespace TDL {

class Page {
public:
    using Ptr = std::shared_ptr<Page>;
    using ConstPtr = std::shared_ptr<const Page>;

    // `content` must outlive the page. A null font raises ERR_WRONG_PARAM.
    Page(PageNo pageNo, Point width, Point height, Point leftMargin, Point rightMargin, Point topMargin,
         Point bottomMargin, Point lineSpacing, Font::Ptr font, const U16String& content);
    virtual ~Page() = default;

    PageNo GetPageNo() const { return m_PageNo; }
    Point GetWidth() const { return m_Width; }
    Point GetHeight() const { return m_Height; }

    // Draws the page: the page box (points) is mapped onto the whole buffer,
    // only the target box is drawn. Rotation in degrees, a multiple of 90.
    void Render(PixArray pixArray, double pageX1, double pageX2, double pageY1, double pageY2, double targetX1,
                double targetX2, double targetY1, double targetY2, int32 rotation, BoxAdjustment boxAdjustment,
                Event::Ptr abortEvent, std::size_t checkInterval, const RenderingOptions& options) const;

private:
    PageNo m_PageNo;
    Point m_Width;
    Point m_Height;
    Point m_LeftMargin;
    Point m_RightMargin;
    Point m_TopMargin;
    Point m_BottomMargin;
    Point m_LineSpacing;
    Font::Ptr m_Font;
    const U16String& m_Content;
};

} // namespace TDL
} // namespace Corvanta
