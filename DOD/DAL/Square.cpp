/*
 * Reads and writes the border, dash, indent and interior colour entries of square and circle
 * annotations, and the curve outline of a circle's appearance stream. The dictionary methods check
 * the dictionary, pin the annotation, pick the part for its subtype through ShapeOf and hand one
 * field of it to a shared helper of the base class. The two outline methods work on the appearance
 * stream instead: they load its operators, walk from the first `m`, and the setter saves the list
 * back.
 */
#include "DOD/DAL/Square.h"

#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

SquareAndCircle::SquareAndCircle(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

SquareAndCircle::~SquareAndCircle() = default;
Square::~Square() = default;
Circle::~Circle() = default;

namespace {

// Constness follows the argument: a const annotation yields a pointer to const, so ReadShape and
// WriteShape share this one switch. The return type is taken from m_Square, so m_Circle must have
// the same type. The subtype decides which member is meaningful, and any other subtype throws
// before a member is touched.
template <typename A> auto ShapeOf(A& annotation) -> decltype(&annotation.m_Square)
{
    switch (annotation.m_Subtype) {
    case ADP::Dictionary_Annotation::SUBTYPE_SQUARE:
        return &annotation.m_Square;
    case ADP::Dictionary_Annotation::SUBTYPE_CIRCLE:
        return &annotation.m_Circle;
    default:
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    }
}

} // namespace

const ADP::Dictionary_Annotation::SquareAndCircle& SquareAndCircle::ReadShape() const
{
    const ADP::Dictionary_AnnotationPtr& annotation = m_Annotation;
    return *ShapeOf(*annotation.operator->());
}

ADP::Dictionary_Annotation::SquareAndCircle& SquareAndCircle::WriteShape()
{
    return *ShapeOf(*m_Annotation.operator->());
}

double SquareAndCircle::GetLineWidth() const
{
    CheckDictionary(CORVANTA_HERE);
    // The pin is taken before ReadShape and lives until the method returns, so the reference into
    // the annotation is used only while it is held. The other /BS, /RD and /IC methods follow the
    // same order.
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadLineWidth(ReadShape().m_BS);
}

void SquareAndCircle::SetLineWidth(double width)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLineWidth(WriteShape().m_BS, width);
}

ADP::Dictionary_BorderStyle::S SquareAndCircle::GetBorderStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadBorderStyle(ReadShape().m_BS);
}

void SquareAndCircle::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteBorderStyle(WriteShape().m_BS, style);
}

LineDashPattern SquareAndCircle::GetLineDashPattern() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadDashPattern(ReadShape().m_BS);
}

void SquareAndCircle::SetLineDashPattern(const LineDashPattern& pattern)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // The last argument is the error code the shared helper is to use for a pattern it refuses.
    WriteDashPattern(WriteShape().m_BS, pattern, ERR_WRONG_FORMAT);
}

InnerIndent SquareAndCircle::GetInnerIndent() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadInnerIndent(ReadShape().m_RD);
}

void SquareAndCircle::SetInnerIndent(const InnerIndent& indent)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteInnerIndent(WriteShape().m_RD, indent);
    // Comes after the write, so when WriteInnerIndent throws, this method has not stamped a new
    // date.
    SetModificationDate();
}

std::vector<double> SquareAndCircle::GetInteriorColor(ColorModel model, ColorSpace space)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadDeviceColor(ReadShape().m_IC, model, space);
}

void SquareAndCircle::SetInteriorColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteDeviceColor(WriteShape().m_IC, model, space, components);
}

Points Circle::GetBezierPoints() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Stream_XObject_FormPtr form = FindActiveAppearanceStream();
    if (form.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const ADP::Content::Operators::Ptr operators = LoadApStreamOperators(form);
    // `list` refers into `operators`, which therefore has to stay alive for as long as the
    // iterators are used.
    const auto& list = operators->GetOperators();
    Points points;
    // Whatever precedes the path, such as colours or line width, is skipped. A stream without any
    // `m` gives an empty result, not an error.
    auto it = list.begin();
    while (it != list.end() && (*it)->GetTypeId() != ADP::Content::OP_m)
        ++it;
    if (it == list.end())
        return points;
    const auto* move = static_cast<const ADP::Content::Operator_m*>(*it);
    points.push_back(Point{move->x, move->y});
    // Each `c` adds its two control points and its end point; its start is the last point already
    // stored. A stream `m c c c c h` gives 1 + 4 * 3 = 13 points. The type is tested before each
    // cast, and an operator such as `S` reached before `h` throws.
    for (++it; it != list.end() && (*it)->GetTypeId() != ADP::Content::OP_h; ++it) {
        if ((*it)->GetTypeId() != ADP::Content::OP_c)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        const auto* curve = static_cast<const ADP::Content::Operator_c*>(*it);
        points.push_back(Point{curve->x1, curve->y1});
        points.push_back(Point{curve->x2, curve->y2});
        points.push_back(Point{curve->x3, curve->y3});
    }
    return points;
}

void Circle::SetBezierPoints(const Points& points)
{
    CheckDictionary(CORVANTA_HERE);
    // The empty test must come first: size() - 1 would wrap to the largest size_t, which is
    // divisible by 3, and points[0] would then be read from an empty list. 13 points pass (12 % 3
    // is 0), 12 points do not (11 % 3 is 2), and a single point only moves the start.
    if (points.empty() || (points.size() - 1) % 3 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Stream_XObject_FormPtr form = FindActiveAppearanceStream();
    if (form.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const ADP::Content::Operators::Ptr operators = LoadApStreamOperators(form);
    auto& list = operators->GetOperators();
    auto it = list.begin();
    while (it != list.end() && (*it)->GetTypeId() != ADP::Content::OP_m)
        ++it;
    if (it == list.end()) {
        it = list.insert(list.begin(), new ADP::Content::Operator_m(points[0].x, points[0].y));
    } else {
        auto* move = static_cast<ADP::Content::Operator_m*>(*it);
        move->x = points[0].x;
        move->y = points[0].y;
    }
    // At the top of each round `it` stands on the operator written last, so the step forward
    // reaches the next candidate. With `m c h` and 7 points, the first round overwrites the `c`;
    // the second finds `h` and inserts before it, giving `m c c h`.
    for (std::size_t i = 1; i < points.size(); i += 3) {
        ++it;
        const Point& a = points[i];
        const Point& b = points[i + 1];
        const Point& c = points[i + 2];
        if (it != list.end() && (*it)->GetTypeId() == ADP::Content::OP_c) {
            auto* curve = static_cast<ADP::Content::Operator_c*>(*it);
            curve->x1 = a.x;
            curve->y1 = a.y;
            curve->x2 = b.x;
            curve->y2 = b.y;
            curve->x3 = c.x;
            curve->y3 = c.y;
        } else {
            // insert returns the position of the new curve; taking it over keeps `it` valid and
            // makes the next round continue behind that curve.
            it = list.insert(it, new ADP::Content::Operator_c(a.x, a.y, b.x, b.y, c.x, c.y));
        }
    }
    // Until here only the parsed operators have changed; this call carries them into the stream.
    SaveOperatorsToApStream(form, operators);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
