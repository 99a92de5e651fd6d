/*
 * Builds the element list of a path. Each drawing call makes its new element first, then adjusts
 * the end of the list and appends, so a failed allocation of that element leaves the path as it
 * was.
 */
#include "DOD/DAL/Path.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

void Path::MoveTo(double x, double y)
{
    auto element = std::make_shared<ElementMoveTo>(x, y);
    // MoveTo(1, 1) followed by MoveTo(5, 5) leaves one element, the move to (5, 5).
    if (LastIs(MoveToElement))
        m_elements.pop_back();
    m_elements.push_back(std::move(element));
}

void Path::StartIfEmpty()
{
    if (m_elements.empty())
        m_elements.push_back(std::make_shared<ElementMoveTo>(0, 0));
}

void Path::LineTo(double x, double y)
{
    auto element = std::make_shared<ElementLineTo>(x, y);
    StartIfEmpty();
    m_elements.push_back(std::move(element));
}

void Path::CubicTo(const Point& control1, const Point& control2, const Point& end)
{
    auto element = std::make_shared<ElementCubicTo>(control1, control2, end);
    StartIfEmpty();
    m_elements.push_back(std::move(element));
}

void Path::CloseSubPath()
{
    if (m_elements.empty() || LastIs(CloseSubPathElement))
        return;
    auto element = std::make_shared<ElementCloseSubPath>();
    if (LastIs(MoveToElement))
        m_elements.pop_back();
    m_elements.push_back(std::move(element));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
