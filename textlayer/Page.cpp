#include "textlayer/Page.h"

#include "textlayer/Error.h"
#include "textlayer/Renderer.h"

namespace Corvanta {
namespace TDL {

Page::Page(PageNo pageNo, Point width, Point height, Point leftMargin, Point rightMargin, Point topMargin,
           Point bottomMargin, Point lineSpacing, Font::Ptr font, const U16String& content)
    : m_PageNo(pageNo), m_Width(width), m_Height(height), m_LeftMargin(leftMargin), m_RightMargin(rightMargin),
      m_TopMargin(topMargin), m_BottomMargin(bottomMargin), m_LineSpacing(lineSpacing), m_Font(std::move(font)),
      m_Content(content)
{
    if (!m_Font)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

void Page::Render(PixArray pixArray, double pageX1, double pageX2, double pageY1, double pageY2, double targetX1,
                  double targetX2, double targetY1, double targetY2, int32 rotation, BoxAdjustment boxAdjustment,
                  Event::Ptr abortEvent, std::size_t checkInterval, const RenderingOptions& options) const
{
    Renderer renderer(m_Width, m_Height, m_LeftMargin, m_RightMargin, m_TopMargin, m_BottomMargin, m_LineSpacing,
                      m_Font, m_Content, options);
    renderer.Render(pixArray, pageX1, pageX2, pageY1, pageY2, targetX1, targetX2, targetY1, targetY2, rotation,
                    boxAdjustment, abortEvent, checkInterval);
}

} // namespace TDL
} // namespace Corvanta
