/*
 * Reads and writes the vertices, border, interior colour, intent and line endings of polygon and
 * polyline annotations, and a polygon's cloud outline. The shared accessors go through ReadPoly or
 * WritePoly, which pick the dictionary part by the subtype fixed at construction, so one body
 * serves both classes. Where a method keeps a reference into that part, it holds an AutoLockPtr on
 * the annotation meanwhile. SetCloudPath turns an outline into a content stream and GetCloudPath
 * reads one back from a stream, so both use one layout: two numbers first, then six for each
 * curve.
 */
#include "DOD/DAL/Polygon.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/COS/Compression.h"
#include "DOD/DAL/BorderEffectEntry.h"
#include "DOD/DAL/LineEnding.h"
#include "DOD/DAL/NormalAppearance.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/DAL/PolyLine.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using A = ADP::Dictionary_Annotation;
namespace C = ADP::Content;

} // namespace

// Keeps the dimensionName pointer without copying the text, so the string must outlive the object;
// both derived classes pass an entry of m_Names.
PolygonAndPolyLine::PolygonAndPolyLine(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page,
                                       Core::Ptr core, A::Subtype subtype, const char* dimensionName)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core)), m_OwnSubtype(subtype),
      m_DimensionName(dimensionName)
{
}

PolygonAndPolyLine::~PolygonAndPolyLine() = default;

// The subtype and the name belong together: entry 8 is the dimension intent of a polygon, entry 7
// that of a polyline, and GetIntent and SetIntent use whichever was given here.
Polygon::Polygon(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : PolygonAndPolyLine(std::move(annotation), std::move(page), std::move(core), A::SUBTYPE_POLYGON, m_Names[8])
{
}

Polygon::~Polygon() = default;

PolyLine::PolyLine(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : PolygonAndPolyLine(std::move(annotation), std::move(page), std::move(core), A::SUBTYPE_POLY_LINE, m_Names[7])
{
}

PolyLine::~PolyLine() = default;

const A::PolygonAndPolyLine& PolygonAndPolyLine::ReadPoly() const
{
    // The subtype goes along with the member pointer so that a dictionary of the other subtype is
    // refused; some callers below call this for that check alone.
    return PartOf(m_OwnSubtype == A::SUBTYPE_POLYGON ? &A::m_Polygon : &A::m_PolyLine, m_OwnSubtype);
}

A::PolygonAndPolyLine& PolygonAndPolyLine::WritePoly()
{
    return EditPartOf(m_OwnSubtype == A::SUBTYPE_POLYGON ? &A::m_Polygon : &A::m_PolyLine, m_OwnSubtype);
}

Points PolygonAndPolyLine::GetPoints() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const std::vector<double>& vertices = ReadPoly().m_Vertices;
    // An odd count throws before any point is built. Otherwise the numbers pair up in order: [10,
    // 20, 30, 40] gives (10, 20) and (30, 40), and an empty list gives no points.
    if (vertices.size() % 2 != 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    Points points;
    for (std::size_t i = 0; i < vertices.size(); i += 2)
        points.push_back(Point{vertices[i], vertices[i + 1]});
    return points;
}

void PolygonAndPolyLine::WritePoints(const Points& points)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Called only for its check: a dictionary of the wrong subtype has to throw before the
    // appearance is dropped and the date is stamped.
    WritePoly();
    DropAppearance();
    MarkModified();
    SetModificationDate();
    std::vector<double>& vertices = WritePoly().m_Vertices;
    // The new points replace the old ones, so an empty argument leaves an empty vertex list, which
    // is what AnnotationAdded uses.
    vertices.clear();
    for (const Point& point : points) {
        vertices.push_back(point.x);
        vertices.push_back(point.y);
    }
}

double PolygonAndPolyLine::GetLineWidth() const
{
    return Locked(CORVANTA_HERE, [&] { return ReadLineWidth(ReadPoly().m_BS); });
}

void PolygonAndPolyLine::SetLineWidth(double width)
{
    Locked(CORVANTA_HERE, [&] { WriteLineWidth(WritePoly().m_BS, width); });
}

LineDashPattern PolygonAndPolyLine::GetLineDashPattern() const
{
    return Locked(CORVANTA_HERE, [&] { return ReadDashPattern(ReadPoly().m_BS); });
}

void PolygonAndPolyLine::SetLineDashPattern(const LineDashPattern& pattern)
{
    Locked(CORVANTA_HERE, [&] { WriteDashPattern(WritePoly().m_BS, pattern, ERR_WRONG_FORMAT); });
}

ADP::Dictionary_BorderStyle::S PolygonAndPolyLine::GetBorderStyle() const
{
    return Locked(CORVANTA_HERE, [&] { return ReadBorderStyle(ReadPoly().m_BS); });
}

void PolygonAndPolyLine::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    Locked(CORVANTA_HERE, [&] { WriteBorderStyle(WritePoly().m_BS, style); });
}

std::vector<double> PolygonAndPolyLine::GetInteriorColor(ColorModel model, ColorSpace space)
{
    return Locked(CORVANTA_HERE, [&] { return ReadDeviceColor(ReadPoly().m_IC, model, space); });
}

void PolygonAndPolyLine::SetInteriorColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    Locked(CORVANTA_HERE, [&] { WriteDeviceColor(WritePoly().m_IC, model, space, components); });
}

PoligonAndPolylineIntent PolygonAndPolyLine::GetIntent() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // The index follows the order of the names passed in: 0 for no intent, 1 for m_Names[6], 2 for
    // the dimension name of the class.
    const int intent = IntentIndex(ReadPoly().m_IT, m_Names[6], m_DimensionName, CORVANTA_HERE);
    return intent == 0 ? PPI_NONE : intent == 1 ? PPI_CLOUD : PPI_DIMENSION;
}

void PolygonAndPolyLine::SetIntent(PoligonAndPolylineIntent intent)
{
    CheckDictionary(CORVANTA_HERE);
    // PPI_NONE is refused too, so an intent can be changed here but not taken away.
    if (intent != PPI_CLOUD && intent != PPI_DIMENSION)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteIntent(WritePoly().m_IT, intent == PPI_CLOUD ? m_Names[6] : m_DimensionName);
}

void PolygonAndPolyLine::GetLineEnding(LineEndingStyle& start, LineEndingStyle& end) const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const A::PolygonAndPolyLine& poly = ReadPoly();
    start = poly.m_LE[0];
    end = poly.m_LE[1];
}

void PolygonAndPolyLine::SetLineEnding(LineEndingStyle start, LineEndingStyle end)
{
    CheckDictionary(CORVANTA_HERE);
    // Both styles are checked before anything changes, so a bad end style leaves a good start
    // style unstored and the appearance in place.
    CheckLineEndingStyle(start, CORVANTA_HERE);
    CheckLineEndingStyle(end, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // As in WritePoints, the subtype check must come before the appearance is dropped.
    WritePoly();
    DropAppearance();
    // By now the appearance is gone even if both styles match; the early return only keeps the
    // modification date from being stamped.
    if (WritePoly().m_LE[0] == start && WritePoly().m_LE[1] == end)
        return;
    MarkModified();
    SetModificationDate();
    WritePoly().m_LE = {{start, end}};
}

// --- Cloud outline ---------------------------------------------------------------------

std::vector<Polygon::ArrayOfDoubles> Polygon::GetCloudPath() const
{
    CheckDictionary(CORVANTA_HERE);
    // Only the subtype check matters here; the outline itself comes from the appearance stream.
    ReadPoly();
    ADP::Stream_XObject_FormPtr form = FindActiveAppearanceStream();
    if (form.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(form);
    const ADP::Content::Operators::Ptr operators = LoadApStreamOperators(form);
    std::vector<ArrayOfDoubles> path;
    const auto& list = operators->GetOperators();
    auto it = list.begin();
    // Skips to the first move, stepping over null entries. An appearance without a move gives an
    // empty path, whereas a missing appearance is an error.
    while (it != list.end() && !(*it && (*it)->GetTypeId() == C::OP_m))
        ++it;
    if (it == list.end())
        return path;
    const auto* move = static_cast<const C::Operator_m*>(*it);
    path.push_back({move->x, move->y});
    // Collects curves up to the first close. Other operators on the way are skipped without an
    // error: m, c, l, c, h gives three arrays, one of two numbers and two of six, and the straight
    // segment is lost.
    for (++it; it != list.end(); ++it) {
        if (!*it)
            continue;
        if ((*it)->GetTypeId() == C::OP_h)
            break;
        if ((*it)->GetTypeId() == C::OP_c) {
            const auto* curve = static_cast<const C::Operator_c*>(*it);
            path.push_back({curve->x1, curve->y1, curve->x2, curve->y2, curve->x3, curve->y3});
        }
    }
    return path;
}

void Polygon::SetCloudPath(std::vector<ArrayOfDoubles> path)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const A::PolygonAndPolyLine& poly = ReadPoly();
    // The whole outline is checked before anything is changed. Sizes 2, 6, 6 pass; 2, 4 or a
    // leading 6 throw. An empty outline passes the loop and is handled below.
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i].size() != (i == 0 ? 2u : 6u))
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (path.empty()) {
        DropAppearance();
        return;
    }

    auto operators = NewAppearanceOperators(*m_Core);
    auto& list = operators->GetOperators();
    // The q here and the Q at the end keep the colours, width and dashes set in between from
    // outlasting this drawing.
    list.push_back(new C::Operator_q());
    // The number of components picks the operator: 1 gray, 3 RGB, 4 CMYK, any other count black.
    // Colours, width and dashes must be set before the path starts, since PDF does not allow these
    // operators between building a path and painting it.
    const std::vector<double>& stroke = m_Annotation->m_C;
    if (stroke.size() == 1)
        list.push_back(new C::Operator_G(stroke[0]));
    else if (stroke.size() == 3)
        list.push_back(new C::Operator_RG(stroke[0], stroke[1], stroke[2]));
    else if (stroke.size() == 4)
        list.push_back(new C::Operator_K(stroke[0], stroke[1], stroke[2], stroke[3]));
    else
        list.push_back(new C::Operator_G(0));
    const std::vector<double>& fill = poly.m_IC;
    // Must accept the same sizes as the branches below, because it decides at the end whether the
    // path is filled.
    const bool filled = fill.size() == 1 || fill.size() == 3 || fill.size() == 4;
    if (fill.size() == 1)
        list.push_back(new C::Operator_g(fill[0]));
    else if (fill.size() == 3)
        list.push_back(new C::Operator_rg(fill[0], fill[1], fill[2]));
    else if (fill.size() == 4)
        list.push_back(new C::Operator_k(fill[0], fill[1], fill[2], fill[3]));
    const ADP::Dictionary_BorderStylePtr bs = poly.m_BS;
    double width = m_Annotation->m_Border[2];
    std::vector<double> dashes = m_Annotation->m_BorderDash;
    if (!bs.IsEmpty()) {
        ADP::Dictionary_BorderStylePtr held = bs;
        ADP::Memory::AutoLockPtr pinBS(held);
        width = held->m_W;
        dashes = held->m_D;
    }
    list.push_back(new C::Operator_w(width));
    if (!dashes.empty())
        list.push_back(new C::Operator_d(dashes, 0));
    list.push_back(new C::Operator_m(path[0][0], path[0][1]));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const ArrayOfDoubles& c = path[i];
        list.push_back(new C::Operator_c(c[0], c[1], c[2], c[3], c[4], c[5]));
    }
    // Closes the outline and marks the place where GetCloudPath stops reading.
    list.push_back(new C::Operator_h());
    // B fills and strokes, S only strokes.
    if (filled)
        list.push_back(new C::Operator_B());
    else
        list.push_back(new C::Operator_S());
    list.push_back(new C::Operator_Q());

    // The form is filled and added to the document before the annotation refers to it, so an
    // exception while saving leaves the old appearance in place.
    ADP::Stream_XObject_FormPtr form = NewPageSpaceForm(m_Annotation->m_Rect);
    operators->Save(std::make_shared<IO::StringBuffer>(form->Data));
    m_Core->TypedDocument.AddNewObject(form);
    ReplaceNormalAppearance(*m_Core, m_Annotation, form);
}

// Storing no points goes through WritePoints, so adding the annotation also drops its appearance
// and stamps its modification date.
void AnnotationAdded(Polygon& polygon)
{
    polygon.SetPoints(Points());
}

void AnnotationAdded(PolyLine& polyline)
{
    polyline.SetPoints(Points());
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
