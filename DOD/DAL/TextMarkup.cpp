/*
 * Reads and writes the /QuadPoints of the four text-markup annotations. The dictionary keeps a
 * separate part for each subtype, so access goes through QuadPartOf, which picks the part by the
 * subtype stored in the dictionary and not by the C++ class; the getter and setter turn the flat
 * list of numbers into points and back.
 */
#include "DOD/DAL/TextMarkup.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The text-markup part of the subtype; null for other subtypes.
template <typename A> auto QuadPartOf(A& annotation) -> decltype(&annotation.m_Highlight)
{
    switch (annotation.m_Subtype) {
    case ADP::Dictionary_Annotation::SUBTYPE_HIGHLIGHT:
        return &annotation.m_Highlight;
    case ADP::Dictionary_Annotation::SUBTYPE_UNDERLINE:
        return &annotation.m_Underline;
    case ADP::Dictionary_Annotation::SUBTYPE_SQUIGGLY:
        return &annotation.m_Squiggly;
    case ADP::Dictionary_Annotation::SUBTYPE_STRIKE_OUT:
        return &annotation.m_StrikeOut;
    default:
        return nullptr;
    }
}

} // namespace

TextMarkup::TextMarkup(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

TextMarkup::~TextMarkup() = default;
Highlight::~Highlight() = default;
Underline::~Underline() = default;
Squiggly::~Squiggly() = default;
StrikeOut::~StrikeOut() = default;

const std::vector<double>& TextMarkup::ReadQuadPoints() const
{
    const ADP::Dictionary_AnnotationPtr& annotation = m_Annotation;
    auto* part = QuadPartOf(*annotation.operator->());
    if (!part)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return part->m_QuadPoints;
}

std::vector<double>& TextMarkup::WriteQuadPoints()
{
    auto* part = QuadPartOf(*m_Annotation.operator->());
    if (!part)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return part->m_QuadPoints;
}

Points TextMarkup::GetQuadPoints() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const std::vector<double>& numbers = ReadQuadPoints();
    // A quadrilateral is four points of two numbers, hence 8: sixteen numbers come back as eight
    // points, twelve are refused.
    if (numbers.empty() || numbers.size() % 8 != 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    Points points;
    points.reserve(numbers.size() / 2);
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        points.push_back(Point{numbers[i], numbers[i + 1]});
    return points;
}

void TextMarkup::SetQuadPoints(const Points& points)
{
    CheckDictionary(CORVANTA_HERE);
    if (points.empty() || points.size() % 4 != 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Called for its check alone: a subtype without quadrilaterals throws here, before the
    // appearance is dropped and the dictionary is marked.
    WriteQuadPoints();
    DropAppearance();
    MarkModified();
    SetModificationDate();
    // The list is fetched again after the calls that change the dictionary, so no reference is
    // held across them.
    std::vector<double>& numbers = WriteQuadPoints();
    numbers.clear();
    for (const Point& point : points) {
        numbers.push_back(point.x);
        numbers.push_back(point.y);
    }
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
