#include "DOD/DAL/LineEnding.h"

#include "DOD/Util/Error.h"

#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using A = ADP::Dictionary_Annotation;
namespace C = ADP::Content;

// The element types the outline of `style` has, in order; empty for None.
std::vector<PathElementType> ShapeOf(LineEndingStyle style)
{
    switch (style) {
    case A::LE_SQUARE:
        return {MoveToElement, LineToElement, LineToElement, LineToElement, CloseSubPathElement};
    case A::LE_CIRCLE:
        return {MoveToElement, CubicToElement, CubicToElement, CubicToElement, CubicToElement};
    case A::LE_DIAMOND:
        return {MoveToElement, LineToElement, LineToElement, LineToElement, LineToElement, CloseSubPathElement};
    case A::LE_OPEN_ARROW:
    case A::LE_R_OPEN_ARROW:
        return {MoveToElement, LineToElement, LineToElement};
    case A::LE_CLOSED_ARROW:
    case A::LE_R_CLOSED_ARROW:
        return {MoveToElement, LineToElement, LineToElement, CloseSubPathElement};
    case A::LE_BUTT:
    case A::LE_SLASH:
        return {MoveToElement, LineToElement};
    default:
        return {};
    }
}

bool IsClosed(LineEndingStyle style)
{
    return style == A::LE_SQUARE || style == A::LE_CIRCLE || style == A::LE_DIAMOND || style == A::LE_CLOSED_ARROW ||
           style == A::LE_R_CLOSED_ARROW;
}

Point PointOf(const Path& path, unsigned index)
{
    const std::shared_ptr<PathElement> element = path.ElementAt(index);
    if (element->GetElemntType() == MoveToElement)
        return static_cast<const ElementMoveTo&>(*element).m_point;
    return static_cast<const ElementLineTo&>(*element).m_point;
}

} // namespace

bool IsLineEndingStyle(LineEndingStyle style)
{
    return style >= A::LE_SQUARE && style <= A::LE_SLASH;
}

void CheckLineEndingStyle(LineEndingStyle style, const char* function, unsigned line)
{
    if (!IsLineEndingStyle(style))
        throw Error(ERR_WRONG_PARAM, function, line);
}

void CheckLineEndingOutline(LineEndingStyle style, const Path& outline)
{
    const std::vector<PathElementType> shape = ShapeOf(style);
    if (shape.empty())
        return;
    if (outline.ElementCount() != shape.size())
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    for (unsigned i = 0; i < shape.size(); ++i)
        if (outline.ElementAt(i)->GetElemntType() != shape[i])
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
}

void AppendLineEnding(ADP::Content::Operators& list, LineEndingStyle style, const Path& outline, bool filled)
{
    CheckLineEndingOutline(style, outline);
    if (ShapeOf(style).empty())
        return;
    std::vector<std::unique_ptr<C::Operator>> made;
    if (style == A::LE_SQUARE) {
        const Point p0 = PointOf(outline, 0);
        const Point p2 = PointOf(outline, 2);
        made.emplace_back(new C::Operator_re(p0.x, p0.y, p2.x - p0.x, p2.y - p0.y));
    } else {
        const Point start = PointOf(outline, 0);
        made.emplace_back(new C::Operator_m(start.x, start.y));
        for (unsigned i = 1; i < outline.ElementCount(); ++i) {
            const std::shared_ptr<PathElement> element = outline.ElementAt(i);
            if (element->GetElemntType() == LineToElement) {
                const Point p = static_cast<const ElementLineTo&>(*element).m_point;
                made.emplace_back(new C::Operator_l(p.x, p.y));
            } else if (element->GetElemntType() == CubicToElement) {
                const auto& cubic = static_cast<const ElementCubicTo&>(*element);
                made.emplace_back(new C::Operator_c(cubic.m_control1.x, cubic.m_control1.y, cubic.m_control2.x,
                                                    cubic.m_control2.y, cubic.m_endPoint.x, cubic.m_endPoint.y));
            }
        }
        if (style == A::LE_CIRCLE)
            made.emplace_back(new C::Operator_h());
    }
    // Squares and circles are closed by their own operators; the other
    // closed shapes by the painting operator.
    if (!IsClosed(style))
        made.emplace_back(new C::Operator_S());
    else if (style == A::LE_SQUARE || style == A::LE_CIRCLE)
        made.emplace_back(filled ? static_cast<C::Operator*>(new C::Operator_B()) : new C::Operator_S());
    else
        made.emplace_back(filled ? static_cast<C::Operator*>(new C::Operator_b()) : new C::Operator_s());
    for (auto& op : made)
        list.GetOperators().push_back(op.release());
}

void ReadLineEnding(const ADP::Content::Operators::OperatorList& list,
                    ADP::Content::Operators::OperatorList::const_iterator from, LineEndingStyle style, Path& outline)
{
    outline.Clear();
    const std::vector<PathElementType> shape = ShapeOf(style);
    if (shape.empty())
        return;
    auto next = [&](std::int32_t type) -> const C::Operator& {
        if (from == list.end() || !*from || (*from)->GetTypeId() != type)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return **from++;
    };
    if (style == A::LE_SQUARE) {
        const auto& re = static_cast<const C::Operator_re&>(next(C::OP_re));
        outline.MoveTo(re.x, re.y);
        outline.LineTo(re.x + re.width, re.y);
        outline.LineTo(re.x + re.width, re.y + re.height);
        outline.LineTo(re.x, re.y + re.height);
        outline.CloseSubPath();
        return;
    }
    const auto& move = static_cast<const C::Operator_m&>(next(C::OP_m));
    outline.MoveTo(move.x, move.y);
    for (std::size_t i = 1; i < shape.size(); ++i) {
        if (shape[i] == LineToElement) {
            const auto& line = static_cast<const C::Operator_l&>(next(C::OP_l));
            outline.LineTo(line.x, line.y);
        } else if (shape[i] == CubicToElement) {
            const auto& curve = static_cast<const C::Operator_c&>(next(C::OP_c));
            outline.CubicTo({curve.x1, curve.y1}, {curve.x2, curve.y2}, {curve.x3, curve.y3});
        } else {
            outline.CloseSubPath();
        }
    }
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
