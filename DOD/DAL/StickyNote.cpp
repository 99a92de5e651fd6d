/*
 * Reads and writes a text note's open flag, icon name, review state and state model. The methods
 * check the dictionary, pin the annotation and reach the note's part through ReadNote or
 * WriteNote, which also reject another subtype. State and model are stored as text but handled as
 * enums: two index tables link enum values to entries of the shared name table, and both
 * directions use them.
 */
#include "DOD/DAL/StickyNote.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/Util/Error.h"

#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The names of the /State and /StateModel values in Annotation::m_Names.
const std::size_t kStateNames[] = {38, 32, 33, 34, 35, 36, 37};
// The position in each table is the enum value, so the order must match the enumerators. Entry 32
// stands in both tables: one text serves as state 1 and as model 0.
const std::size_t kModelNames[] = {32, 39};

// Widens each char to one UTF-16 unit, which is right for plain ASCII names only.
Util::U16String NameText(std::size_t index)
{
    const char* text = Annotation::m_Names[index];
    return Util::U16String(text, text + std::char_traits<char>::length(text));
}

} // namespace

StickyNote::StickyNote(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

StickyNote::~StickyNote() = default;

const ADP::Dictionary_Annotation::Text& StickyNote::ReadNote() const
{
    return PartOf(&ADP::Dictionary_Annotation::m_Text, ADP::Dictionary_Annotation::SUBTYPE_TEXT);
}

ADP::Dictionary_Annotation::Text& StickyNote::WriteNote()
{
    return EditPartOf(&ADP::Dictionary_Annotation::m_Text, ADP::Dictionary_Annotation::SUBTYPE_TEXT);
}

bool StickyNote::GetIsOpen() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadNote().m_Open;
}

void StickyNote::SetIsOpen(bool open)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // An unchanged flag returns before anything is marked or dated.
    if (WriteNote().m_Open == open)
        return;
    MarkModified();
    SetModificationDate();
    WriteNote().m_Open = open;
}

Std::String StickyNote::GetIconName() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const Std::String& name = ReadNote().m_Name;
    // An empty name reads as "Note"; the dictionary itself is not changed by this.
    return name.empty() ? Std::String("Note") : name;
}

void StickyNote::SetIconName(const Std::String& name)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Called for its subtype check, so that a wrong annotation throws before its appearance is
    // dropped. The name is not compared, so setting the same icon again also drops the appearance.
    WriteNote();
    DropAppearance();
    MarkModified();
    SetModificationDate();
    WriteNote().m_Name = name;
}

StickyNoteState StickyNote::GetState() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStringPtr state = ReadNote().m_State;
    if (state.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    // The matching position is the result: text equal to name 33 is found at i = 2 and returned as
    // state 2. Text that matches no entry is a syntax error, unlike a missing entry.
    for (std::size_t i = 0; i < sizeof(kStateNames) / sizeof(kStateNames[0]); ++i) {
        if (state->Value == NameText(kStateNames[i]))
            return static_cast<StickyNoteState>(i);
    }
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

void StickyNote::SetState(StickyNoteState state)
{
    CheckDictionary(CORVANTA_HERE);
    // The value indexes kStateNames below, so one outside the enum must be refused first.
    if (state < SNS_NONE || state > SNS_COMPLETED)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteNote();
    MarkModified();
    // Stores a new string object in place of the old one. /StateModel is left alone; a caller who
    // wants both calls SetStateModel too.
    WriteNote().m_State.Reset(new ADP::TextString(NameText(kStateNames[state])));
    SetModificationDate();
}

StickyNoteStateModel StickyNote::GetStateModel() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStringPtr model = ReadNote().m_StateModel;
    if (model.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    for (std::size_t i = 0; i < sizeof(kModelNames) / sizeof(kModelNames[0]); ++i) {
        if (model->Value == NameText(kModelNames[i]))
            return static_cast<StickyNoteStateModel>(i);
    }
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

void StickyNote::SetStateModel(StickyNoteStateModel model)
{
    CheckDictionary(CORVANTA_HERE);
    // Same guard as in SetState: the value becomes an index into kModelNames, which has just two
    // entries.
    if (model < SNSM_MARKED || model > SNSM_REVIEW)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteNote();
    MarkModified();
    WriteNote().m_StateModel.Reset(new ADP::TextString(NameText(kModelNames[model])));
    SetModificationDate();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
