/*
 * Applies selection changes to one page and emits SelectionChanged only when something really
 * changed, so a refused or repeated call stays silent. The members m_rects and m_block are changed
 * together and hold the same rectangles in the same order; a whole-page mark empties both.
 */
#include "KWB/Conversion/Model/PageConversionSelection.h"

#include "KWB/Util/Model/Geometry.h"

namespace Corvanta {
namespace KWB {

PageConversionSelection::PageConversionSelection(QObject* parent) : QObject(parent) {}

PageConversionSelection::~PageConversionSelection() = default;

bool PageConversionSelection::AddSelectionOnPage(QRectF rect)
{
    // Written so that a NaN width or height is refused too.
    if (!(rect.width() > 0) || !(rect.height() > 0) || m_wholePage || Util::Covers(m_rects, rect))
        return false;
    m_rects.append(rect);
    m_block.append(rect);
    emit SelectionChanged(this);
    return true;
}

bool PageConversionSelection::SelectWholePage()
{
    if (m_wholePage)
        return false;
    m_rects.clear();
    m_block.clear();
    m_wholePage = true;
    emit SelectionChanged(this);
    return true;
}

void PageConversionSelection::DeselectLastFromPage()
{
    if (m_wholePage) {
        m_wholePage = false;
    } else {
        // The list can be empty here although a step named this page, when a later whole-page mark
        // dropped its rectangles.
        if (m_rects.isEmpty())
            return;
        m_rects.removeLast();
        m_block.removeLast();
    }
    emit SelectionChanged(this);
}

void PageConversionSelection::DeselectAllFromPage()
{
    if (!m_wholePage && m_rects.isEmpty())
        return;
    m_wholePage = false;
    m_rects.clear();
    m_block.clear();
    emit SelectionChanged(this);
}

} // namespace KWB
} // namespace Corvanta
