/*
 * Gives typed access to a caret annotation's /RD and /Sy on top of TextMarkup. The public methods
 * first check the dictionary, then pin the annotation while they work on it, and reach the caret
 * part through ReadCaret to read or WriteCaret to change it.
 */
#include "DOD/DAL/Caret.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Name.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Caret::Caret(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : TextMarkup(std::move(annotation), std::move(page), std::move(core))
{
}

Caret::~Caret() = default;

const ADP::Dictionary_Annotation::Caret& Caret::ReadCaret() const
{
    return PartOf(&ADP::Dictionary_Annotation::m_Caret, ADP::Dictionary_Annotation::SUBTYPE_CARET);
}

ADP::Dictionary_Annotation::Caret& Caret::WriteCaret()
{
    return EditPartOf(&ADP::Dictionary_Annotation::m_Caret, ADP::Dictionary_Annotation::SUBTYPE_CARET);
}

InnerIndent Caret::GetInnerIndent() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadInnerIndent(ReadCaret().m_RD);
}

void Caret::SetInnerIndent(const InnerIndent& indent)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    RedrawOwnAppearanceAfter([&] { WriteInnerIndent(WriteCaret().m_RD, indent); });
}

bool Caret::IsParagraphSymbol() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::NamePtr symbol = ReadCaret().m_Sy;
    // A missing /Sy, /Sy /None and a name other than P all give false.
    return !symbol.IsEmpty() && symbol->Value == "P";
}

void Caret::SetParagraphSymbol(bool symbol)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Called ahead of MarkModified so that a dictionary of another subtype is refused while still
    // unmarked; the result is not needed here.
    WriteCaret();
    MarkModified();
    // "None" is the standard's name for no symbol.
    WriteCaret().m_Sy.Reset(new ADP::Name(symbol ? "P" : "None"));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
