/*
 * Wraps one annotation dictionary of a PDF page and reads or edits its entries in place, so the
 * dictionary, the page and the core are the state its methods share. A setter checks its arguments
 * first, then runs the write step, then changes the entry; edits that alter the look drop /AP, and
 * RedrawOwnAppearanceAfter draws it again for the kinds this library draws. Colour, indent, border
 * style and intent helpers take the entry itself as an argument, which lets them work on entries
 * held in subtype parts. Replies and states are looked up through the page. The last part follows
 * the nested forms below /AP /N and copies those that may be shared before their content is
 * rewritten.
 */
#include "DOD/DAL/Annotation.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/COS/Compression.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/MarkupAnnotation.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/StickyNote.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <cmath>
#include <unordered_set>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// Forms nested deeper than this are not followed (no real appearance comes
// near it).
constexpr int kMaxFormNesting = 32;

// The ten flag bits of /F.
bool IsSingleFlag(ADP::Dictionary_Annotation::F flag)
{
    // Subtracting 1 flips the lowest set bit and those below it, so the AND is 0 only for a single
    // bit: 4 & 3 = 0 passes, 6 & 5 = 4 is refused. Zero would pass that test and is excluded
    // separately; 1u << 10 = 1024 is the first value too large.
    const std::uint32_t value = flag;
    return value != 0 && value < (1u << 10) && (value & (value - 1)) == 0;
}

// Any count other than 3 or 4 gives gray, so callers must rule out 0, 2 and more than 4 first;
// ReadDeviceColor and WriteDeviceColor both do.
ADP::ColorSpacePtr DeviceSpace(std::size_t components)
{
    ADP::ColorSpace::Type type = ADP::ColorSpace::TYPE_DEVICE_GRAY;
    if (components == 3)
        type = ADP::ColorSpace::TYPE_DEVICE_RGB;
    else if (components == 4)
        type = ADP::ColorSpace::TYPE_DEVICE_CMYK;
    return ADP::ColorSpacePtr(new ADP::ColorSpace(type));
}

} // namespace

// Entries are found by position, so inserting or reordering one shifts the meaning of the indexes
// after it. The bound of 40 is repeated in the class declaration and must change with it.
const char* const Annotation::m_Names[40] = {
    "S",
    "C",
    "D",
    "B",
    "I",
    "U",
    "PolygonCloud",
    "PolyLineDimension",
    "PolygonDimension",
    "Graph",
    "PushPin",
    "PaperClip",
    "Tag",
    "Once",
    "Open",
    "Repeat",
    "Palindrome",
    "Raw",
    "Signed",
    "muLaw",
    "ALaw",
    "Speaker",
    "Mic",
    "Comment",
    "Key",
    "Note",
    "Help",
    "NewParagraph",
    "Paragraph",
    "Insert",
    "FreeTextCallout",
    "FreeTextTypeWriter",
    "Marked",
    "Unmarked",
    "Accepted",
    "Rejected",
    "Cancelled",
    "Completed",
    "None",
    "Review",
};

// The parameters are moved into the members before the body runs, so the checks look at the
// members; the parameters may already be empty there.
Annotation::Annotation(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : m_Annotation(std::move(annotation)), m_Page(std::move(page)), m_Core(std::move(core))
{
    if (m_Annotation.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (m_Page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!m_Core)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // A direct dictionary has no object number of its own, and MakeApStreamOwn uses that number to
    // record which forms belong to this annotation.
    if (!m_Annotation.IsIndirect())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Annotation::~Annotation() = default;

// CORVANTA_HERE supplies both arguments at the call, so the error names the method that asked and
// not this helper.
void Annotation::CheckDictionary(const char* function, unsigned line) const
{
    if (m_Annotation.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
}

// Call this before changing an entry: the write step takes the undo backup, which would otherwise
// already hold the new value.
void Annotation::MarkModified()
{
    m_Annotation.MarkModified();
}

// The comparison is exact and case-sensitive. The static method takes the caller's position so
// that a syntax error points at the getter of the kind concerned.
int Annotation::IntentIndex(const ADP::NamePtr& it, const char* first, const char* second, const char* function,
                            unsigned line)
{
    if (it.IsEmpty())
        return 0;
    const std::string name = it->Value;
    if (name == first)
        return 1;
    if (name == second)
        return 2;
    throw Error(ERR_PDF_SYNTAX, function, line);
}

void Annotation::WriteIntent(ADP::NamePtr& it, const char* name)
{
    MarkModified();
    SetModificationDate();
    it.Reset(new ADP::Name(name));
}

// The write step has to land on the object that stores the change. An indirect /AP is an object of
// its own and is marked itself; a direct one is stored inside the annotation, so the annotation is
// marked.
ADP::Dictionary_AppearancePtr Annotation::WritableAppearance()
{
    ADP::Dictionary_AppearancePtr ap = m_Annotation->m_AP;
    if (ap.IsEmpty()) {
        MarkModified();
        m_Annotation->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
        ap = m_Annotation->m_AP;
    } else if (ap.IsIndirect()) {
        ap.MarkModified();
    } else {
        MarkModified();
    }
    return ap;
}

// Without /AP nothing is marked, so a setter that finds nothing else to change leaves the
// dictionary unmodified.
void Annotation::DropAppearance()
{
    if (m_Annotation->m_AP.IsEmpty())
        return;
    MarkModified();
    m_Annotation->m_AP.Reset(nullptr);
}

void Annotation::RedrawOwnAppearanceAfter(const std::function<void()>& write)
{
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Asked before the edit because `write` may drop /AP, and only an annotation that has a look
    // gets it redrawn. Asked afterwards, the answer would be lost with the old look.
    const bool redraw = DrawsOwnAppearance(m_Annotation);
    write();
    if (redraw)
        DrawOwnAppearance(m_Annotation, m_Page, m_Core);
}

ADP::Dictionary_PagePtr Annotation::OwnerPage() const
{
    ADP::Dictionary_PagePtr page = m_Annotation->m_P;
    return page.IsEmpty() ? m_Page : page;
}

// --- Common entries ------------------------------------------------------------

RectangleDoubles Annotation::GetCoordinates() const
{
    CheckDictionary(CORVANTA_HERE);
    const auto& rect = m_Annotation->m_Rect;
    // The corners come back in stored order and are not normalised, so x1 may be greater than x2
    // if the file or an earlier SetCoordinates put them that way.
    return RectangleDoubles{rect[0], rect[1], rect[2], rect[3]};
}

void Annotation::SetCoordinates(const RectangleDoubles& rect)
{
    CheckDictionary(CORVANTA_HERE);
    RedrawOwnAppearanceAfter([&] {
        DropAppearance();
        MarkModified();
        SetModificationDate();
        m_Annotation->m_Rect = {{rect.x1, rect.y1, rect.x2, rect.y2}};
    });
}

Util::U16String Annotation::GetContents() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::TextStringPtr contents = m_Annotation->m_Contents;
    return contents.IsEmpty() ? Util::U16String() : contents->Value;
}

void Annotation::SetContents(const Util::U16String& text)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    MarkModified();
    SetModificationDate();
    m_Annotation->m_Contents.Reset(new ADP::TextString(text));
}

PagePtr Annotation::GetPage() const
{
    CheckDictionary(CORVANTA_HERE);
    return std::make_shared<Page>(m_Core, m_Page);
}

std::uint32_t Annotation::GetPageNumber() const
{
    CheckDictionary(CORVANTA_HERE);
    if (m_Core->Catalog.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::uint32_t count = 0;
    // `count` is used only when the search reports success; otherwise the answer is 0, whatever
    // the search left in it.
    return GetPageRelativePos(m_Core->Catalog->m_Pages, m_Page, count) ? count : 0;
}

Util::U16String Annotation::GetName() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::TextStringPtr name = m_Annotation->m_NM;
    return name.IsEmpty() ? Util::U16String() : name->Value;
}

void Annotation::SetName(const Util::U16String& name)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (m_Page->m_Annots.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // This has to come before the availability check, because the list searched there may hold
    // this very annotation under the same name.
    if (!m_Annotation->m_NM.IsEmpty() && m_Annotation->m_NM->Value == name)
        return;
    ADP::Dictionary_PagePtr page = OwnerPage();
    if (!CheckAnnotNameAvailability(name, page->m_Annots))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    MarkModified();
    SetModificationDate();
    m_Annotation->m_NM.Reset(new ADP::TextString(name));
}

void Annotation::GetModificationDate(Date& date, Util::U16String& text) const
{
    // Both outputs are cleared before the first check, so a caller that catches the error does not
    // see values from an earlier call.
    date = Date();
    text.clear();
    CheckDictionary(CORVANTA_HERE);
    ADP::DatePtr stored = m_Annotation->m_MDate;
    if (!stored.IsEmpty()) {
        date = Date(stored);
        return;
    }
    ADP::TextStringPtr storedText = m_Annotation->m_MText;
    if (!storedText.IsEmpty()) {
        text = storedText->Value;
        return;
    }
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

// /M is held in two members, one for a readable date and one for other text. The text is cleared
// as the date is set, so that only one of them describes /M. The write step is included, so a
// caller needs no separate one for the date.
void Annotation::SetModificationDate()
{
    CheckDictionary(CORVANTA_HERE);
    MarkModified();
    m_Annotation->m_MText.Reset(nullptr);
    const ADP::DatePtr now = Date::GetCurrent();
    m_Annotation->m_MDate = now;
}

// --- Border ---------------------------------------------------------------------

double Annotation::GetBorderLineWidth() const
{
    CheckDictionary(CORVANTA_HERE);
    // The three numbers of /Border are, by index, the horizontal radius, the vertical radius and
    // the line width.
    return m_Annotation->m_Border[2];
}

void Annotation::SetBorderLineWidth(double width)
{
    CheckDictionary(CORVANTA_HERE);
    // Written as a negated test so that NaN, for which the comparison is false, is refused as
    // well; a width of 0 is accepted.
    if (!(width >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    RedrawOwnAppearanceAfter([&] {
        MarkModified();
        m_Annotation->m_Border[2] = width;
    });
}

double Annotation::GetBorderHorizontalRadii() const
{
    CheckDictionary(CORVANTA_HERE);
    return m_Annotation->m_Border[0];
}

void Annotation::SetBorderHorizontalRadii(double radius)
{
    CheckDictionary(CORVANTA_HERE);
    if (!(radius >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Unlike the width, a radius is stored without going through RedrawOwnAppearanceAfter, so an
    // existing look is left untouched.
    MarkModified();
    m_Annotation->m_Border[0] = radius;
}

double Annotation::GetBorderVerticalRadii() const
{
    CheckDictionary(CORVANTA_HERE);
    return m_Annotation->m_Border[1];
}

void Annotation::SetBorderVerticalRadii(double radius)
{
    CheckDictionary(CORVANTA_HERE);
    if (!(radius >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    MarkModified();
    m_Annotation->m_Border[1] = radius;
}

std::vector<double> Annotation::GetBorderDashPattern()
{
    CheckDictionary(CORVANTA_HERE);
    return m_Annotation->m_BorderDash;
}

void Annotation::SetBorderDashPattern(const std::vector<double>& dashes)
{
    CheckDictionary(CORVANTA_HERE);
    // With the checks below, {3} and {3, 0} are accepted, while {}, {0, 0} and {1, 2, 3, 4} are
    // refused. All of it runs before the edit, so a refused pattern leaves the old one in place.
    if (dashes.empty() || dashes.size() > 3)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    bool nonZero = false;
    for (double value : dashes) {
        // NaN is refused with the negative values.
        if (!(value >= 0))
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        nonZero = nonZero || value > 0;
    }
    if (!nonZero)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    RedrawOwnAppearanceAfter([&] {
        MarkModified();
        SetModificationDate();
        m_Annotation->m_BorderDash = dashes;
    });
}

// --- Colour ---------------------------------------------------------------------

std::vector<double> Annotation::ReadDeviceColor(const std::vector<double>& stored, ColorModel model,
                                                ColorSpace space) const
{
    std::vector<double> result;
    // An empty array means no colour and is a valid answer, so it returns before the count check
    // that would report it as damaged.
    if (stored.empty())
        return result;
    if (stored.size() != 1 && stored.size() != 3 && stored.size() != 4)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    // The stored count alone tells the source space: one number is read as gray, three as RGB,
    // four as CMYK.
    m_Core->Colors.ConvertColor(DeviceSpace(stored.size()), stored, model, space, result, ADP::FunctionPtr(),
                                ADP::FunctionPtr());
    return result;
}

// The number of components, not the model, picks the device space that is stored: three components
// given in any model are converted to RGB, four to CMYK. `member` is a reference into the
// annotation dictionary, so the dictionary must stay pinned during the call.
void Annotation::WriteDeviceColor(std::vector<double>& member, ColorModel model, ColorSpace space,
                                  const std::vector<double>& components)
{
    const std::size_t count = components.size();
    if (count == 2 || count > 4)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Clearing an array that is already empty marks nothing unless there was an /AP to drop.
    if (count == 0) {
        DropAppearance();
        if (!member.empty()) {
            MarkModified();
            member.clear();
        }
        return;
    }
    // Converted before anything changes, so a refused colour leaves /AP.
    std::vector<double> converted;
    m_Core->Colors.ConvertColor(model, space, components, DeviceSpace(count), converted, ADP::FunctionPtr(),
                                ADP::FunctionPtr());
    DropAppearance();
    // The numbers are compared exactly, so a colour that differs only by rounding in the
    // conversion counts as new. /AP is already gone at this point, even when the colour turns out
    // to be the same.
    if (converted == member)
        return;
    MarkModified();
    SetModificationDate();
    member = converted;
}

std::vector<double> Annotation::GetColor(ColorModel model, ColorSpace space) const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadDeviceColor(m_Annotation->m_C, model, space);
}

void Annotation::SetColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    CheckDictionary(CORVANTA_HERE);
    // No pin is needed here: RedrawOwnAppearanceAfter holds one while the lambda uses its
    // reference to m_C.
    RedrawOwnAppearanceAfter([&] { WriteDeviceColor(m_Annotation->m_C, model, space, components); });
}

// --- Flags and kind ------------------------------------------------------------------

ADP::Dictionary_Annotation::F Annotation::GetFlags() const
{
    CheckDictionary(CORVANTA_HERE);
    return static_cast<ADP::Dictionary_Annotation::F>(m_Annotation->m_F);
}

// Takes the whole flag word in any combination, without the single-bit check of SetFlag; flags not
// named in the argument are cleared.
void Annotation::SetFlags(ADP::Dictionary_Annotation::F flags)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (m_Annotation->m_F == static_cast<std::uint32_t>(flags))
        return;
    MarkModified();
    SetModificationDate();
    m_Annotation->m_F = flags;
}

bool Annotation::GetFlag(ADP::Dictionary_Annotation::F flag) const
{
    CheckDictionary(CORVANTA_HERE);
    if (!IsSingleFlag(flag))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return (m_Annotation->m_F & flag) != 0;
}

void Annotation::SetFlag(ADP::Dictionary_Annotation::F flag, bool value)
{
    CheckDictionary(CORVANTA_HERE);
    if (!IsSingleFlag(flag))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const std::uint32_t old = m_Annotation->m_F;
    // With old = 6 and flag = 2, switching off gives 6 & ~2 = 4; with old = 4, switching on gives
    // 4 | 2 = 6. The cast keeps the complement in 32 unsigned bits.
    const std::uint32_t wanted = value ? (old | flag) : (old & ~static_cast<std::uint32_t>(flag));
    if (wanted == old)
        return;
    MarkModified();
    SetModificationDate();
    m_Annotation->m_F = wanted;
}

bool Annotation::IsMarkup() const
{
    CheckDictionary(CORVANTA_HERE);
    // Subtypes not listed answer false through the default, so a newly added markup subtype has to
    // be entered here as well.
    switch (m_Annotation->m_Subtype) {
    case ADP::Dictionary_Annotation::SUBTYPE_TEXT:
    case ADP::Dictionary_Annotation::SUBTYPE_FREE_TEXT:
    case ADP::Dictionary_Annotation::SUBTYPE_LINE:
    case ADP::Dictionary_Annotation::SUBTYPE_SQUARE:
    case ADP::Dictionary_Annotation::SUBTYPE_CIRCLE:
    case ADP::Dictionary_Annotation::SUBTYPE_POLYGON:
    case ADP::Dictionary_Annotation::SUBTYPE_POLY_LINE:
    case ADP::Dictionary_Annotation::SUBTYPE_HIGHLIGHT:
    case ADP::Dictionary_Annotation::SUBTYPE_UNDERLINE:
    case ADP::Dictionary_Annotation::SUBTYPE_SQUIGGLY:
    case ADP::Dictionary_Annotation::SUBTYPE_STRIKE_OUT:
    case ADP::Dictionary_Annotation::SUBTYPE_STAMP:
    case ADP::Dictionary_Annotation::SUBTYPE_CARET:
    case ADP::Dictionary_Annotation::SUBTYPE_INK:
        return true;
    default:
        return false;
    }
}

ADP::Dictionary_Annotation::Subtype Annotation::GetAnnotationType() const
{
    CheckDictionary(CORVANTA_HERE);
    return m_Annotation->m_Subtype;
}

// --- Relations -------------------------------------------------------------------

std::shared_ptr<StickyNote> Annotation::AddReplay()
{
    CheckDictionary(CORVANTA_HERE);
    // Taken before the page is touched: if no shared pointer owns this object, shared_from_this
    // throws here and no stray note is left on the page.
    const Ptr self = shared_from_this();
    const PagePtr page = GetPage();
    std::shared_ptr<StickyNote> note = page->AddStickyNote(Util::U16String());
    note->SetRelatedTo(self);
    note->SetRelationType(ADP::Dictionary_Annotation::Markup::RT_R);
    // The pop-up belongs to the new note, not to this annotation, so GetPopup on this object does
    // not find it.
    std::shared_ptr<Popup> popup = page->AddPopup(Util::U16String());
    popup->SetParentAnnotation(note);
    return note;
}

void Annotation::DeleteReplay(std::shared_ptr<MarkupAnnotation> reply)
{
    CheckDictionary(CORVANTA_HERE);
    if (!reply)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    GetPage()->RemoveAnnotation(reply);
}

std::vector<Annotation::Ptr> Annotation::GetReplayList()
{
    CheckDictionary(CORVANTA_HERE);
    return GetPage()->FindReplays(shared_from_this());
}

std::vector<Annotation::Ptr> Annotation::GetGroupList()
{
    CheckDictionary(CORVANTA_HERE);
    return GetPage()->FindGroup(shared_from_this());
}

std::shared_ptr<Popup> Annotation::GetPopup()
{
    CheckDictionary(CORVANTA_HERE);
    return GetPage()->FindPopUp(shared_from_this());
}

namespace {

// The last sticky-note reply that carries a state; empty when none does.
std::shared_ptr<StickyNote> LastStateReply(const std::vector<Annotation::Ptr>& replies, StickyNoteState* state)
{
    // Walks from the newest entry back. For replies accepted, rejected and one without a state,
    // the last is skipped and the rejected one is returned.
    for (auto it = replies.rbegin(); it != replies.rend(); ++it) {
        auto note = std::dynamic_pointer_cast<StickyNote>(*it);
        if (!note)
            continue;
        try {
            // Read into a local first, so the caller's variable is written only when a state was
            // really found. A reply without a state shows itself by GetState throwing.
            const StickyNoteState found = note->GetState();
            if (state)
                *state = found;
            return note;
        } catch (const Error& caught) {
            // Errors that this call throws again end the search and reach the caller; the rest
            // only mean that the loop goes on to the next older reply.
            RethrowMachineFailure(caught);
            // No state, or one the table does not name: not a state reply.
        }
    }
    return std::shared_ptr<StickyNote>();
}

} // namespace

StickyNoteState Annotation::GetAnnotationState()
{
    CheckDictionary(CORVANTA_HERE);
    StickyNoteState state = SNS_NONE;
    // The initial SNS_NONE is not an answer by itself: it is returned only when a reply carries
    // that state, and a missing reply is an error.
    if (!LastStateReply(GetReplayList(), &state))
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return state;
}

std::shared_ptr<StickyNote> Annotation::SetAnnotationState(StickyNoteState state)
{
    CheckDictionary(CORVANTA_HERE);
    // The enum is stored as a 32-bit integer and a caller can cast any number to it, so both ends
    // are tested.
    if (state < SNS_NONE || state > SNS_COMPLETED)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Reusing the reply that GetAnnotationState would find keeps the two in step: a second call
    // changes the same note and does not add another. Unlike AddReplay, a new note gets no pop-up
    // here.
    std::shared_ptr<StickyNote> note = LastStateReply(GetReplayList(), nullptr);
    if (!note)
        note = GetPage()->AddStickyNote(Util::U16String());
    note->SetRelatedTo(shared_from_this());
    note->SetRelationType(ADP::Dictionary_Annotation::Markup::RT_R);
    note->SetState(state);
    // Marked and unmarked belong to the Marked model and all other states, SNS_NONE included, to
    // Review. SNS_ACCEPTED, for example, is written with SNSM_REVIEW.
    note->SetStateModel(state == SNS_MARKED || state == SNS_UNMARKED ? SNSM_MARKED : SNSM_REVIEW);
    return note;
}

// --- Inner indent ------------------------------------------------------------------

namespace {

// Opposite sides are added and compared with the size of the rectangle; an exact fit passes. For
// {10, 10, 110, 60} the width is 100, so left 50 with right 50 is accepted and left 60 with right
// 50 is refused. Corners in reverse order give a negative size, which refuses even zero indents.
void CheckIndentFits(const std::array<double, 4>& rect, double left, double top, double right, double bottom,
                     const char* function, unsigned line)
{
    if (left + right > rect[2] - rect[0] || top + bottom > rect[3] - rect[1])
        throw Error(ERR_INCONSISTENCY, function, line);
}

} // namespace

InnerIndent Annotation::ReadInnerIndent(const ADP::RectangleDiffPtr& rd) const
{
    InnerIndent indent;
    if (rd.IsEmpty())
        return indent;
    const double left = rd->Left.GetAsDouble();
    const double top = rd->Top.GetAsDouble();
    const double right = rd->Right.GetAsDouble();
    const double bottom = rd->Bottom.GetAsDouble();
    CheckIndentFits(m_Annotation->m_Rect, left, top, right, bottom, CORVANTA_HERE);
    indent.bottom = bottom;
    indent.top = top;
    indent.left = left;
    indent.right = right;
    return indent;
}

void Annotation::WriteInnerIndent(ADP::RectangleDiffPtr& rd, const InnerIndent& indent)
{
    // A NaN gets through this check because its comparisons are false, and so can a negative
    // value; the next test stops both. Nothing is changed until both have passed.
    CheckIndentFits(m_Annotation->m_Rect, indent.left, indent.top, indent.right, indent.bottom, CORVANTA_HERE);
    // ADP::RectangleDiff refuses negative values; a NaN cannot be written.
    if (!(indent.left >= 0) || !(indent.top >= 0) || !(indent.right >= 0) || !(indent.bottom >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    DropAppearance();
    MarkModified();
    rd.Reset(new ADP::RectangleDiff(indent.left, indent.top, indent.right, indent.bottom));
}

// --- Border style -------------------------------------------------------------------

ADP::Dictionary_BorderStylePtr Annotation::EditBorderStyle(ADP::Dictionary_BorderStylePtr& bs, bool* created)
{
    // Must be read before the block below, which fills the same reference and would make the
    // answer false in all cases.
    if (created)
        *created = bs.IsEmpty();
    if (bs.IsEmpty()) {
        MarkModified();
        bs.Reset(new ADP::Dictionary_BorderStyle());
    } else if (bs.IsIndirect()) {
        bs.MarkModified();
    } else {
        MarkModified();
    }
    return bs;
}

ADP::Dictionary_BorderStyle::S Annotation::ReadBorderStyle(const ADP::Dictionary_BorderStylePtr& bs) const
{
    if (bs.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return bs->m_S;
}

void Annotation::WriteBorderStyle(ADP::Dictionary_BorderStylePtr& bs, ADP::Dictionary_BorderStyle::S style)
{
    if (style > ADP::Dictionary_BorderStyle::S_UNDERLINE)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    bool created = false;
    // /AP is left alone here, unlike in WriteLineWidth and WriteDashPattern.
    ADP::Dictionary_BorderStylePtr edited = EditBorderStyle(bs, &created);
    SetModificationDate();
    edited->m_S = style;
    // A width or dash array set before is kept.
    if (created) {
        // In PDF a /BS takes the place of /Border, so a fresh one left at its defaults would
        // change the border: a /Border width of 3 would fall back to 1.
        edited->m_W = m_Annotation->m_Border[2];
        edited->m_D = m_Annotation->m_BorderDash;
    }
}

double Annotation::ReadLineWidth(const ADP::Dictionary_BorderStylePtr& bs) const
{
    // This is the default of /W; the width in /Border is not consulted.
    if (bs.IsEmpty())
        return 1;
    const double width = bs->m_W;
    if (width < 0)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return width;
}

void Annotation::WriteLineWidth(ADP::Dictionary_BorderStylePtr& bs, double width)
{
    if (!(width >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    DropAppearance();
    // A /BS created here takes only the new width; the dash array of /Border is not copied as it
    // is in WriteBorderStyle.
    ADP::Dictionary_BorderStylePtr edited = EditBorderStyle(bs);
    SetModificationDate();
    edited->m_W = width;
}

LineDashPattern Annotation::ReadDashPattern(const ADP::Dictionary_BorderStylePtr& bs) const
{
    if (bs.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    LineDashPattern pattern;
    pattern.dashArray = bs->m_D;
    return pattern;
}

void Annotation::WriteDashPattern(ADP::Dictionary_BorderStylePtr& bs, const LineDashPattern& pattern,
                                  ErrorCode phaseError)
{
    // /BS has no place for a dash phase, so any other value would be lost without notice. The
    // caller chooses the error code, which lets each kind report its own.
    if (pattern.phase != 0)
        throw Error(phaseError, CORVANTA_HERE);
    DropAppearance();
    ADP::Dictionary_BorderStylePtr edited = EditBorderStyle(bs);
    SetModificationDate();
    edited->m_D = pattern.dashArray;
}

// --- Appearance stream ------------------------------------------------------------

namespace {

// The step from a form to the form it draws: the first form XObject of its
// resources, by name. Empty when there is none.
bool NestedForm(const ADP::Stream_XObject_FormPtr& form, Std::String& name, ADP::Stream_XObject_FormPtr& nested)
{
    // `name` and `nested` are written only when a form is found; entries with an empty reference
    // are passed over and the next name is tried.
    ADP::Dictionary_ResourcePtr resources = form->resources;
    if (resources.IsEmpty())
        return false;
    const auto& forms = resources->m_XObject.Entries3;
    for (const auto& entry : forms) {
        if (entry.second.IsEmpty())
            continue;
        name = entry.first;
        nested = entry.second;
        return true;
    }
    return false;
}

// The chain of forms from /AP /N down to the active form, each with the
// resource name its parent draws it by (empty for /N).
struct ChainLink {
    ADP::Stream_XObject_FormPtr form;
    Std::String name;
};

// Link 0 is /N, and each later link sits in the resources of the one before it; MakeApStreamOwn
// relies on this order to rebuild the path. If form A draws B and B draws A again, the chain is A,
// B and the active form is B. /N counts towards the nesting limit, so there are at most 32 links.
std::vector<ChainLink> AppearanceChain(const ADP::Dictionary_AnnotationPtr& annotation)
{
    std::vector<ChainLink> chain;
    ADP::Dictionary_AppearancePtr ap = annotation->m_AP;
    if (ap.IsEmpty())
        return chain;
    ADP::Stream_XObject_FormPtr form = ap->m_N;
    if (form.IsEmpty())
        return chain;
    std::unordered_set<const void*> visited;
    chain.push_back({form, Std::String()});
    visited.insert(form.GetRef());
    while (static_cast<int>(chain.size()) < kMaxFormNesting) {
        Std::String name;
        ADP::Stream_XObject_FormPtr nested;
        if (!NestedForm(chain.back().form, name, nested))
            break;
        // A form met again ends the descent at the form reached.
        if (!visited.insert(nested.GetRef()).second)
            break;
        chain.push_back({nested, name});
    }
    return chain;
}

// A new direct object holding what `object` holds; the objects it refers to
// are shared with the original.
template <typename Ptr> Ptr CopyOf(ADP::Document& document, const Ptr& object)
{
    const COS::ObjectPtr raw = object->SaveSerialize();
    return Ptr(new typename Ptr::Type(document, raw));
}

} // namespace

// A missing dictionary gives an empty form here, not the error that CheckDictionary would throw.
ADP::Stream_XObject_FormPtr Annotation::FindActiveAppearanceStream() const
{
    if (m_Annotation.IsEmpty())
        return ADP::Stream_XObject_FormPtr();
    const std::vector<ChainLink> chain = AppearanceChain(m_Annotation);
    return chain.empty() ? ADP::Stream_XObject_FormPtr() : chain.back().form;
}

// Changes to the returned operators reach the form only when SaveOperatorsToApStream writes them
// back.
ADP::Content::Operators::Ptr Annotation::LoadApStreamOperators(ADP::Stream_XObject_FormPtr form) const
{
    if (form.IsEmpty())
        return ADP::Content::Operators::Ptr();
    ADP::Memory::AutoLockPtr pin(form);
    auto operators = NewAppearanceOperators(*m_Core);
    operators->Load(std::make_shared<IO::ConstStringBuffer>(form->Data));
    return operators;
}

// Works from /N down to the wanted form, because a copy is of use only if its parent points to it,
// and the parent must then be this annotation's own too. Say annotation 12 has /N in object 20,
// which draws object 21: both are copied, say to 40 and 41, 40 becomes /N and 41 replaces 21 in
// its resources. The next edit finds 40 and 41 recorded and copies nothing.
ADP::Stream_XObject_FormPtr Annotation::MakeApStreamOwn(ADP::Stream_XObject_FormPtr form)
{
    if (form.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const std::vector<ChainLink> chain = AppearanceChain(m_Annotation);
    std::size_t target = chain.size();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (chain[i].form.GetRef() == form.GetRef()) {
            target = i;
            break;
        }
    }
    if (target == chain.size()) {
        // Not a form of this annotation's appearance: the caller's own.
        form.MarkModified();
        return form;
    }
    ADP::Document& document = m_Core->TypedDocument;
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Ownership is recorded as a pair of annotation and form number, so a form owned by one
    // annotation still counts as shared when another one reaches it.
    const COS::ObjectNumber self = m_Annotation.GetObjNum();
    // A form made for this annotation before is its own: edited in place.
    // Any other form reached through an indirect object may be shared and
    // is copied, once; the copy is this annotation's from then on.
    const auto owned = [&](const ADP::Stream_XObject_FormPtr& f) {
        return !f.IsIndirect() || m_Core->OwnAppearanceForms.count({self, f.GetObjNum()}) != 0;
    };
    ADP::Stream_XObject_FormPtr parent;
    for (std::size_t i = 0; i <= target; ++i) {
        ADP::Stream_XObject_FormPtr current = chain[i].form;
        if (owned(current)) {
            current.MarkModified();
            parent = current;
            continue;
        }
        {
            // Keeps the original pinned while it is being copied, since `current` itself is
            // overwritten with the copy.
            ADP::Memory::AutoLockPtr currentPin(current);
            current = CopyOf(document, current);
        }
        // The copy gets its object number here, so this has to come before the number is recorded
        // in the next step.
        document.AddNewObject(current);
        m_Core->OwnAppearanceForms.insert({self, current.GetObjNum()});
        if (i == 0) {
            MarkModified();
            // The appearance dictionary may be another annotation's too.
            ADP::Dictionary_AppearancePtr ap = m_Annotation->m_AP;
            // Writing /N into a shared dictionary would change the look of the other annotations
            // using it. The copy is stored directly in this annotation, which was marked just
            // above.
            if (ap.IsIndirect()) {
                ap = CopyOf(document, ap);
                m_Annotation->m_AP = ap;
            }
            ap->m_N = current;
        } else {
            // The parent is this annotation's own: its resources become its
            // own too before the entry is replaced.
            parent.MarkModified();
            // A copied parent still refers to the original resource dictionary. That dictionary is
            // not empty, since NestedForm found the next link in it.
            ADP::Dictionary_ResourcePtr resources = parent->resources;
            if (resources.IsIndirect())
                parent->resources = DuplicateResources(document, resources, true);
            // The copy goes in under the old name, because the parent's content draws the form by
            // that name.
            parent->resources->m_XObject.Entries3[chain[i].name] = current;
        }
        parent = current;
    }
    parent.MarkModified();
    return parent;
}

void Annotation::SaveOperatorsToApStream(ADP::Stream_XObject_FormPtr& form, ADP::Content::Operators::Ptr operators)
{
    if (form.IsEmpty() || !operators)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Std::String data;
    // The content is written to a local string before any form is copied or changed, so a failure
    // here leaves the appearance as it was.
    operators->Save(std::make_shared<IO::StringBuffer>(data));
    ADP::Stream_XObject_FormPtr own = MakeApStreamOwn(form);
    ADP::Memory::AutoLockPtr pin(own);
    own->Data = data;
    // The caller's handle moves to the copy; with the old one, a later save would no longer match
    // this annotation's chain and would edit the form that was left behind.
    form = own;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
