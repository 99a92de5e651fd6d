#include "DOD/DAL/Link.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Link::Link(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : Annotation(std::move(annotation), std::move(page), std::move(core))
{
}

Link::~Link() = default;

const ADP::Dictionary_Annotation::Link& Link::ReadLink() const
{
    return PartOf(&ADP::Dictionary_Annotation::m_Link, ADP::Dictionary_Annotation::SUBTYPE_LINK);
}

ADP::Dictionary_Annotation::Link& Link::WriteLink()
{
    return EditPartOf(&ADP::Dictionary_Annotation::m_Link, ADP::Dictionary_Annotation::SUBTYPE_LINK);
}

double Link::GetBorderLineWidth() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_BorderStylePtr style = ReadLink().m_BS;
    return style.IsEmpty() ? m_Annotation->m_Border[2] : style->m_W;
}

void Link::SetBorderLineWidth(double width)
{
    CheckDictionary(CORVANTA_HERE);
    if (!(width >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLink();
    DropAppearance();
    if (WriteLink().m_BS.IsEmpty()) {
        MarkModified();
        SetModificationDate();
        m_Annotation->m_Border[2] = width;
        return;
    }
    ADP::Dictionary_BorderStylePtr style = EditBorderStyle(WriteLink().m_BS);
    SetModificationDate();
    style->m_W = width;
}

Action::Ptr Link::GetAction() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_ActionPtr action = ReadLink().m_A;
    if (action.IsEmpty())
        return Action::Ptr();
    return Action::Create(action, m_Core);
}

void Link::SetAction(Action::Ptr action)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_Annotation::Link& link = WriteLink();
    if (!action) {
        if (link.m_A.IsEmpty())
            return;
        MarkModified();
        SetModificationDate();
        WriteLink().m_A.Reset(nullptr);
        return;
    }
    ADP::Dictionary_ActionPtr dictionary = action->MakeADPObject();
    if (dictionary.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    MarkModified();
    SetModificationDate();
    ADP::Dictionary_Annotation::Link& edited = WriteLink();
    edited.m_DestArray.Reset(nullptr);
    edited.m_DestName.Reset(nullptr);
    edited.m_DestString.Reset(nullptr);
    edited.m_A = dictionary;
}

Destination::Ptr Link::GetDestination() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_Annotation::Link& link = ReadLink();
    if (!link.m_DestArray.IsEmpty())
        return std::make_shared<Destination>(false, link.m_DestArray, m_Core);
    if (!link.m_DestName.IsEmpty())
        return std::make_shared<Destination>(false, link.m_DestName, m_Core);
    if (!link.m_DestString.IsEmpty())
        return std::make_shared<Destination>(false, link.m_DestString, m_Core);
    return Destination::Ptr();
}

void Link::SetDestination(Destination::Ptr destination)
{
    CheckDictionary(CORVANTA_HERE);
    if (!destination)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLink();
    // Made before anything changes: a destination that cannot be written
    // leaves the link as it was.
    ADP::DestinationPtr array;
    ADP::NamePtr name;
    ADP::ByteString::Ptr string;
    if (destination->GetType() == Destination::KIND_EXPLICIT)
        array = destination->MakeADPObjectD();
    else if (!destination->GetName().empty())
        name = destination->MakeADPObjectN();
    else
        string = destination->MakeADPObjectS();
    MarkModified();
    SetModificationDate();
    ADP::Dictionary_Annotation::Link& link = WriteLink();
    link.m_A.Reset(nullptr);
    link.m_DestArray = array;
    link.m_DestName = name;
    link.m_DestString = string;
}

ADP::Dictionary_Annotation::Link::H Link::GetHighlightMode() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadLink().m_H;
}

void Link::SetHighlightMode(ADP::Dictionary_Annotation::Link::H mode)
{
    CheckDictionary(CORVANTA_HERE);
    if (mode < ADP::Dictionary_Annotation::Link::H_NONE || mode > ADP::Dictionary_Annotation::Link::H_PUSH)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (WriteLink().m_H == mode)
        return;
    MarkModified();
    SetModificationDate();
    WriteLink().m_H = mode;
}

bool Link::HasBorderStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return !ReadLink().m_BS.IsEmpty();
}

ADP::Dictionary_BorderStyle::S Link::GetBorderStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadBorderStyle(ReadLink().m_BS);
}

void Link::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteBorderStyle(WriteLink().m_BS, style);
}

LineDashPattern Link::GetLineDashPattern() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadDashPattern(ReadLink().m_BS);
}

void Link::SetLineDashPattern(const LineDashPattern& pattern)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteDashPattern(WriteLink().m_BS, pattern, ERR_WRONG_PARAM);
}

double Link::GetLineWidth() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadLineWidth(ReadLink().m_BS);
}

void Link::SetLineWidth(const double width)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteLineWidth(WriteLink().m_BS, width);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
