#include "DOD/DAL/Ink.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Ink::Ink(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

Ink::~Ink() = default;

const ADP::Dictionary_Annotation::Ink& Ink::ReadInk() const
{
    return PartOf(&ADP::Dictionary_Annotation::m_Ink, ADP::Dictionary_Annotation::SUBTYPE_INK);
}

ADP::Dictionary_Annotation::Ink& Ink::WriteInk()
{
    return EditPartOf(&ADP::Dictionary_Annotation::m_Ink, ADP::Dictionary_Annotation::SUBTYPE_INK);
}

double Ink::GetLineWidth() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadLineWidth(ReadInk().m_BS);
}

void Ink::SetLineWidth(double width)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLineWidth(WriteInk().m_BS, width);
}

ADP::Dictionary_BorderStyle::S Ink::GetBorderStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadBorderStyle(ReadInk().m_BS);
}

void Ink::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteBorderStyle(WriteInk().m_BS, style);
}

LineDashPattern Ink::GetLineDashPattern() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadDashPattern(ReadInk().m_BS);
}

void Ink::SetLineDashPattern(const LineDashPattern& pattern)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteDashPattern(WriteInk().m_BS, pattern, ERR_WRONG_FORMAT);
}

std::vector<Points> Ink::GetLines() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    std::vector<Points> lines;
    for (const std::vector<double>& stroke : ReadInk().m_InkList) {
        if (stroke.size() % 2 != 0)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        Points points;
        points.reserve(stroke.size() / 2);
        for (std::size_t i = 0; i < stroke.size(); i += 2)
            points.push_back(Point{stroke[i], stroke[i + 1]});
        lines.push_back(std::move(points));
    }
    return lines;
}

void Ink::SetLines(std::vector<Points> lines)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteInk();
    DropAppearance();
    MarkModified();
    SetModificationDate();
    auto& inkList = WriteInk().m_InkList;
    inkList.clear();
    for (const Points& points : lines) {
        std::vector<double> stroke;
        stroke.reserve(points.size() * 2);
        for (const Point& point : points) {
            stroke.push_back(point.x);
            stroke.push_back(point.y);
        }
        inkList.push_back(std::move(stroke));
    }
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
