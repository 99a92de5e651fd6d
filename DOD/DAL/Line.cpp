#include "DOD/DAL/Line.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/LineEnding.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Line::Line(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

Line::~Line() = default;

const ADP::Dictionary_Annotation::Line& Line::ReadLine() const
{
    return PartOf(&ADP::Dictionary_Annotation::m_Line, ADP::Dictionary_Annotation::SUBTYPE_LINE);
}

ADP::Dictionary_Annotation::Line& Line::WriteLine()
{
    return EditPartOf(&ADP::Dictionary_Annotation::m_Line, ADP::Dictionary_Annotation::SUBTYPE_LINE);
}

RectangleDoubles Line::GetLineCoordinates() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_Annotation::Line& line = ReadLine();
    if (!line.m_HasL)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return RectangleDoubles{line.m_L[0], line.m_L[1], line.m_L[2], line.m_L[3]};
}

void Line::SetLineCoordinates(const RectangleDoubles& coordinates)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLine();
    DropAppearance();
    MarkModified();
    SetModificationDate();
    ADP::Dictionary_Annotation::Line& line = WriteLine();
    line.m_L = {{coordinates.x1, coordinates.y1, coordinates.x2, coordinates.y2}};
    line.m_HasL = true;
}

double Line::ReadNumber(ADP::NumberPtr ADP::Dictionary_Annotation::Line::*member) const
{
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::NumberPtr number = ReadLine().*member;
    if (number.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return number->GetAsDouble();
}

void Line::WriteNumber(ADP::NumberPtr ADP::Dictionary_Annotation::Line::*member, double value)
{
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLine();
    MarkModified();
    SetModificationDate();
    (WriteLine().*member).Reset(new ADP::Number(value));
}

double Line::GetLeaderLineLength() const
{
    CheckDictionary(CORVANTA_HERE);
    return ReadNumber(&ADP::Dictionary_Annotation::Line::m_LL);
}

void Line::SetLeaderLineLength(double length)
{
    CheckDictionary(CORVANTA_HERE);
    WriteNumber(&ADP::Dictionary_Annotation::Line::m_LL, length);
}

double Line::GetLeaderLineExtensionLength() const
{
    CheckDictionary(CORVANTA_HERE);
    return ReadNumber(&ADP::Dictionary_Annotation::Line::m_LLE);
}

void Line::SetLeaderLineExtensionLength(double length)
{
    CheckDictionary(CORVANTA_HERE);
    if (!(length >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    WriteNumber(&ADP::Dictionary_Annotation::Line::m_LLE, length);
}

double Line::GetLeaderLineOffsetLength() const
{
    CheckDictionary(CORVANTA_HERE);
    return ReadNumber(&ADP::Dictionary_Annotation::Line::m_LLO);
}

void Line::SetLeaderLineOffsetLength(double length)
{
    CheckDictionary(CORVANTA_HERE);
    if (!(length >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    WriteNumber(&ADP::Dictionary_Annotation::Line::m_LLO, length);
}

bool Line::GetDisplayCaption() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Boolean::Ptr cap = ReadLine().m_Cap;
    if (cap.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return cap->Get();
}

void Line::SetDisplayCaption(bool display)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLine();
    MarkModified();
    SetModificationDate();
    WriteLine().m_Cap.Reset(new ADP::Boolean(display));
}

Line::CP Line::GetCaptionPositioning() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadLine().m_CP;
}

void Line::SetCaptionPositioning(CP position)
{
    CheckDictionary(CORVANTA_HERE);
    if (position != ADP::Dictionary_Annotation::Line::CP_INLINE && position != ADP::Dictionary_Annotation::Line::CP_TOP)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (WriteLine().m_CP == position)
        return;
    MarkModified();
    SetModificationDate();
    WriteLine().m_CP = position;
}

double Line::GetCaptionOffset(bool horizontal) const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const std::vector<double>& offset = ReadLine().m_CO;
    if (offset.size() != 2)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return horizontal ? offset[0] : offset[1];
}

void Line::SetCaptionOffset(double value, bool horizontal)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const std::vector<double>& stored = WriteLine().m_CO;
    if (!stored.empty() && stored.size() != 2)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    MarkModified();
    SetModificationDate();
    std::vector<double>& offset = WriteLine().m_CO;
    if (offset.empty())
        offset = {0, 0};
    offset[horizontal ? 0 : 1] = value;
}

void Line::GetLineEnding(LineEndingStyle& start, LineEndingStyle& end) const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_Annotation::Line& line = ReadLine();
    start = line.m_LE[0];
    end = line.m_LE[1];
}

void Line::SetLineEnding(LineEndingStyle start, LineEndingStyle end)
{
    CheckDictionary(CORVANTA_HERE);
    CheckLineEndingStyle(start, CORVANTA_HERE);
    CheckLineEndingStyle(end, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLine();
    DropAppearance();
    if (WriteLine().m_LE[0] == start && WriteLine().m_LE[1] == end)
        return;
    MarkModified();
    SetModificationDate();
    WriteLine().m_LE = {{start, end}};
}

std::vector<double> Line::GetInteriorColor(ColorModel model, ColorSpace space)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadDeviceColor(ReadLine().m_IC, model, space);
}

void Line::SetInteriorColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteDeviceColor(WriteLine().m_IC, model, space, components);
}

LineDashPattern Line::GetLineDashPattern() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadDashPattern(ReadLine().m_BS);
}

void Line::SetLineDashPattern(const LineDashPattern& pattern)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteDashPattern(WriteLine().m_BS, pattern, ERR_WRONG_FORMAT);
}

double Line::GetLineWidth() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadLineWidth(ReadLine().m_BS);
}

void Line::SetLineWidth(double width)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLineWidth(WriteLine().m_BS, width);
}

ADP::Dictionary_BorderStyle::S Line::GetBorderStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadBorderStyle(ReadLine().m_BS);
}

void Line::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteBorderStyle(WriteLine().m_BS, style);
}

void AnnotationAdded(Line& line)
{
    const RectangleDoubles rect = line.GetCoordinates();
    line.SetLineCoordinates(rect);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
