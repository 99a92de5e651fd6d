/*
 * Turns the data of a page or form XObject into an operator list, applies edits to it and writes
 * it back. The constructors fetch the bytes and hand them to Load, which parses them into
 * m_operators. InsertOperator, ReplaceOperator and EraseOperator pass through BackupOperator,
 * which records the prior state in the newest undo step, if one is open. Undo and Redo then swap
 * operators in and out of the recorded nodes, each building the opposite step as it goes. Save
 * depends on m_modified, which the edits set, the history steps restore and SaveSucceeded clears.
 */
#include "DOD/DAL/Content.h"

#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream.h"
#include "DOD/DAL/Date.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {

using ADP::Content::Operator;
using ADP::Content::Operator_Null;

namespace {

std::unique_ptr<Operator> CloneOf(const Operator* op)
{
    return op ? op->Clone() : std::unique_ptr<Operator>();
}

// Painting here means carrying a cached CTM. The editing methods must fill that cache for an
// operator they put into the list; others have none to fill.
bool IsPainting(const Operator* op)
{
    return op && op->HasCTM();
}

} // namespace

bool IsUnreadableContentPart(const Error& error)
{
    switch (error.Code()) {
    case ERR_PDF_STREAM_CORRUPTED:
    case ERR_PDF_UNSUPPORTED_FEATURE:
    case ERR_OBJECT_NOT_FOUND:
    case ERR_MM_GENERAL_FAILURE:
        return true;
    // Answered here and not left to IsDamage, so an inconsistency stops the read whatever IsDamage
    // makes of that code.
    case ERR_INCONSISTENCY:
        return false;
    default:
        return ADP::Kit::IsDamage(error.Code());
    }
}

Std::String PageContentData(const ADP::Dictionary_PagePtr& page, std::vector<UnreadContentPart>* unread)
{
    if (page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pagePin(page);
    ADP::StreamPtr single = page->m_ContentsStream;
    if (!single.IsEmpty()) {
        ADP::Memory::AutoLockPtr pin(single);
        return single->Data;
    }
    auto array = page->m_ContentsArray;
    Std::String joined;
    if (array.IsEmpty())
        return joined;
    // The first failure is kept because whether it matters is known only after the last part: one
    // readable part is enough to drop it, and without any it is rethrown below.
    std::exception_ptr first;
    bool read = false;
    std::vector<UnreadContentPart> left;
    const std::size_t count = array->size();
    for (std::size_t i = 0; i < count; ++i) {
        ADP::StreamPtr part = array->operator[](i);
        if (part.IsEmpty())
            continue;
        try {
            ADP::Memory::AutoLockPtr pin(part);
            // The space keeps the last token of one part from running into the first of the next.
            // Parts "q" and "Q" join as " q Q". If reading Data fails after the space was added,
            // the spare white space does not alter the content.
            joined += ' ';
            joined += part->Data;
            read = true;
        } catch (const Error& error) {
            if (!IsUnreadableContentPart(error))
                throw;
            if (!first)
                first = std::current_exception();
            left.push_back(
                {part, part.IsIndirect() ? static_cast<std::uint64_t>(part.GetObjNum()) : 0, std::current_exception()});
        }
    }
    // A part that reads as empty data still counts as read, and an array holding only empty
    // references has no failure to pass on. Both give a page without operators, not an error.
    if (!read && first)
        std::rethrow_exception(first);
    if (unread)
        *unread = std::move(left);
    return joined;
}

// A unique_ptr cannot be copied, so the backup operator is cloned and each record owns its own.
// The position is copied as it is: both records name the same node of the same list.
Content::Snapshot::Record::Record(const Record& other)
    : operation(other.operation), backup(CloneOf(other.backup.get())), position(other.position)
{
}

Content::Snapshot::Record& Content::Snapshot::Record::operator=(const Record& other)
{
    if (this != &other) {
        operation = other.operation;
        backup = CloneOf(other.backup.get());
        position = other.position;
    }
    return *this;
}

// --- Loading ---------------------------------------------------------------------

Content::Content(ADP::Document& document, ADP::Dictionary_PagePtr page, SnapshotSynchronizer* synchronizer,
                 std::size_t snapshotLimit)
    : m_document(document), m_snapshotLimit(snapshotLimit), m_page(page),
      m_operators(document.GetFormat().version, COS::Compression(), false), m_synchronizer(synchronizer)
{
    if (m_page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Load(PageContentData(m_page, &m_unreadParts));
}

Content::Content(ADP::Document& document, ADP::Stream_XObject_FormPtr form, SnapshotSynchronizer* synchronizer,
                 std::size_t snapshotLimit)
    : m_document(document), m_snapshotLimit(snapshotLimit), m_form(form),
      m_operators(document.GetFormat().version, COS::Compression(), false), m_synchronizer(synchronizer)
{
    if (m_form.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_form);
    Load(m_form->Data);
}

Content::~Content() = default;

void Content::Load(const Std::String& data)
{
    Changed();
    m_operators.Load(std::make_shared<IO::ConstStringBuffer>(data));
}

// --- Saving -----------------------------------------------------------------------

bool IsObjectOfDocument(const ADP::Document& document, const ADP::Memory::SwapablePtrBase& reference)
{
    // The owning document is compared before the number is looked up, because object numbers have
    // a meaning only within one document: object 12 of another document could otherwise match an
    // unrelated object 12 here.
    if (reference.IsEmpty() || !reference.IsIndirect() || reference.GetRef()->document != &document)
        return false;
    COS::ObjectPtr skeleton;
    return !document.GetCOSObjectSkeleton(reference.GetObjNum(), reference.GetGenNum(), skeleton).Failed() &&
           skeleton && skeleton->type != COS::OBJ_NULL;
}

bool Content::IsOwnerInDocument() const
{
    if (m_page.IsEmpty())
        return IsObjectOfDocument(m_document, m_form);
    return IsObjectOfDocument(m_document, m_page);
}

void Content::WriteList(Std::String& data)
{
    data.clear();
    m_operators.Save(std::make_shared<IO::StringBuffer>(data));
}

bool Content::Save()
{
    // m_modified stays set after writing. If the document's own save then fails, the next call
    // writes the list again, and only SaveSucceeded ends that.
    if (!m_modified || !IsOwnerInDocument())
        return false;
    Std::String data;
    WriteList(data);
    if (!m_page.IsEmpty()) {
        ADP::StreamPtr stream(new ADP::Stream());
        stream->Data = std::move(data);
        // The date is fetched before the page is touched, so a failure here leaves the page's
        // entries as they were.
        ADP::DatePtr now = Date::GetCurrent();
        m_page.MarkModified();
        m_document.AddNewObject(stream);
        // A page has either the single stream or the array, and PageContentData looks at the
        // stream first. Each branch therefore empties the other member; a stream left beside the
        // array would hide the unread parts. For an array A, X, B with X unreadable, the new
        // stream holds A and B and the array becomes new stream, X.
        if (m_unreadParts.empty()) {
            m_page->m_ContentsArray.Reset(nullptr);
            m_page->m_ContentsStream = stream;
        } else {
            // The parts that could not be read stay in the file, after the
            // content that replaces the others.
            ADP::Array<ADP::StreamPtr>::Ptr parts(new ADP::Array<ADP::StreamPtr>());
            parts->push_back(stream);
            for (const UnreadContentPart& part : m_unreadParts)
                parts->push_back(part.stream);
            m_page->m_ContentsStream.Reset(nullptr);
            m_page->m_ContentsArray = parts;
        }
        m_page->m_LastModified = now;
    } else {
        m_form.MarkModified();
        m_form->Data = std::move(data);
    }
    return true;
}

void Content::SaveSucceeded() noexcept
{
    // The steps carry modified flags from before the save. Undoing one afterwards could restore
    // false over a list that differs from what was just written, and the next Save would skip it.
    m_undo.clear();
    m_redo.clear();
    m_modified = false;
}

bool Content::HasNonEmptySnapshots() const
{
    // Steps without records are common: PadSnapshots adds them, a step may be taken without an
    // edit, and inserting and erasing an operator within one step cancels out.
    const auto holds = [](const Snapshot& s) { return !s.records.empty(); };
    return std::any_of(m_undo.begin(), m_undo.end(), holds) || std::any_of(m_redo.begin(), m_redo.end(), holds);
}

// --- Load-time clean-up ------------------------------------------------------------

bool Content::OptimizeOnLoadOnePass()
{
    OperatorList& list = GetOperatorList();
    bool changed = false;
    Changed();
    // Text state and positioning after the last text shown change nothing
    // that is seen. A q...Q pair is treated as a whole: what a text-state
    // operator in front of it sets may be used by text inside it, so the
    // flag counts text shown anywhere after the operator, Q included.
    if (list.size() >= 2) {
        bool textAfter = false;
        auto it = std::prev(list.end());
        while (it != list.begin()) {
            Operator* op = *it;
            // The iterator steps back before the node can be erased, since erasing invalidates
            // only the erased position. In "BT /F1 12 Tf (a) Tj 0 -14 Td ET" the walk meets Td
            // before any text and removes it, then Tj sets the flag and Tf stays.
            auto current = it--;
            if (!op)
                continue;
            if (op->IsTextShowingOperator()) {
                textAfter = true;
            } else if ((op->IsTextStateOperator() || op->IsTextPositioningOperator()) && !textAfter) {
                delete op;
                list.erase(current);
                changed = true;
            }
        }
    }
    for (auto it = list.begin(); it != list.end();) {
        Operator* op = *it;
        if (!op) {
            ++it;
            continue;
        }
        switch (op->GetTypeId()) {
        case ADP::Content::OP_Tj:
            if (static_cast<ADP::Content::Operator_Tj*>(op)->text.empty()) {
                delete op;
                it = list.erase(it);
                changed = true;
                continue;
            }
            break;
        case ADP::Content::OP_SingleQuote:
            if (static_cast<ADP::Content::Operator_SingleQuote*>(op)->text.empty()) {
                *it = new ADP::Content::Operator_T_star();
                delete op;
                changed = true;
            }
            break;
        case ADP::Content::OP_DoubleQuote: {
            auto* quote = static_cast<ADP::Content::Operator_DoubleQuote*>(op);
            if (quote->text.empty()) {
                // The operator also sets both spacings and moves to the next line, and later text
                // depends on that, so these effects are spelled out: 2 1 () " becomes 2 Tw 1 Tc
                // T*. All three are built before the list changes, and each is released only once
                // the list holds it.
                std::unique_ptr<Operator> tw(new ADP::Content::Operator_Tw(quote->wordSpacing));
                std::unique_ptr<Operator> tc(new ADP::Content::Operator_Tc(quote->charSpacing));
                std::unique_ptr<Operator> tstar(new ADP::Content::Operator_T_star());
                list.insert(it, tw.get());
                tw.release();
                list.insert(it, tc.get());
                tc.release();
                *it = tstar.release();
                delete op;
                changed = true;
            }
            break;
        }
        default:
            break;
        }
        ++it;
    }
    return changed;
}

// One pass can make work for the next. In "BT /F1 12 Tf () Tj ET" the empty Tj still counts as
// text in the first pass, which keeps Tf and then removes Tj; the second pass removes Tf, and the
// third finds nothing and ends the loop.
bool Content::OptimizeOnLoad()
{
    while (OptimizeOnLoadOnePass()) {
    }
    return false;
}

// --- Editing ------------------------------------------------------------------------

void Content::InsertOperator(const OperatorList::iterator& position, Operator* op)
{
    Changed();
    m_modified = true;
    OperatorList& list = GetOperatorList();
    OperatorList::iterator node;
    try {
        node = list.insert(position, op);
    } catch (...) {
        delete op;
        throw;
    }
    // The matrix depends on the operators in front, so it can be worked out only once the node is
    // linked. The record comes last because it needs the node's position.
    if (IsPainting(op))
        m_operators.CalcCTMCache(node);
    BackupOperator(node, Insert);
}

void Content::ReplaceOperator(const OperatorList::iterator& position, Operator* op)
{
    Changed();
    m_modified = true;
    const Operator* old = *position;
    DecomposedMatrix ctm;
    if (IsPainting(old) && old->GetCTM())
        ctm = *old->GetCTM();
    // The backup clones the old operator and must run before the delete. The matrix was copied out
    // earlier for the same reason; the new operator takes it over because it sits in the same
    // node, behind the same operators.
    BackupOperator(position, Replace);
    delete *position;
    *position = op;
    if (IsPainting(op) && op->GetCTM())
        *op->GetCTM() = ctm;
}

void Content::EraseOperator(const OperatorList::iterator& position)
{
    Changed();
    m_modified = true;
    // Allocated before the record is made, so running out of memory cannot leave an Erase record
    // for an operator that is still in place.
    std::unique_ptr<Operator> placeHolder(new Operator_Null());
    BackupOperator(position, Erase);
    delete *position;
    *position = placeHolder.release();
}

void Content::BackupOperator(const OperatorList::iterator& position, ContentOperation operation)
{
    Changed();
    m_modified = true;
    const Operator* op = *position;
    if (!op || op->GetTypeId() == ADP::Content::OP_NULL || op->GetTypeId() == ADP::Content::OP_UNDOCUMENTED)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Any change voids the redo steps: redoing a step over a list changed
    // since would restore a modified flag of before the change, and the
    // next save would skip it. Without an open step the change itself is
    // outside the history.
    if (m_synchronizer)
        m_synchronizer->OnStateChange();
    else
        ClearRedoStack();
    if (m_undo.empty())
        return;
    Snapshot& step = m_undo.back();
    // A step holds at most one record per position, and the first one wins because it has the
    // state from before the step. Replacing A by B and then B by C keeps A as the backup, so one
    // Undo brings A back.
    auto found = std::find_if(step.records.begin(), step.records.end(),
                              [&](const Snapshot::Record& r) { return r.position == position; });
    if (found == step.records.end()) {
        std::unique_ptr<Operator> backup;
        if (operation != Insert)
            backup = op->Clone();
        step.records.emplace_back(operation, std::move(backup), position);
        return;
    }
    switch (operation) {
    case Erase:
        // Inserted and erased in the same step: the node now holds a place-holder, just what
        // undoing the insertion would leave, so no record is needed.
        if (found->operation == Insert)
            step.records.erase(found);
        else if (found->operation == Replace)
            found->operation = Erase;
        else if (found->operation == Erase)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        else
            throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
        return;
    case Replace:
        if (found->operation == Erase)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        return;
    default:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    }
}

// --- Undo ----------------------------------------------------------------------------

std::size_t Content::TakeSnapshot()
{
    // A limit of 0 switches the history off: no step is ever opened and BackupOperator records
    // nothing. Otherwise the oldest step makes room, so with a limit of 3 the fourth call still
    // returns 3.
    if (m_snapshotLimit == 0)
        return 0;
    m_redo.clear();
    if (m_undo.size() >= m_snapshotLimit)
        m_undo.pop_front();
    m_undo.emplace_back();
    m_undo.back().modified = m_modified;
    return m_undo.size();
}

void Content::PadSnapshots(std::size_t count)
{
    count = std::min(count, m_snapshotLimit);
    // Added at the front, so the steps already held stay the newest and are undone first. The
    // padded ones keep modified at false.
    while (m_undo.size() < count)
        m_undo.emplace_front();
}

std::size_t Content::Undo(bool keepRedo)
{
    // Without a step there is nothing to undo: the list and its modified
    // flag stay (changes made before the first step are outside the
    // history, and the next save must still write them).
    if (m_undo.empty())
        return 0;
    Changed();
    Snapshot redo;
    Snapshot& step = m_undo.back();
    // Records can be applied in any order, since no two in a step share a position.
    for (Snapshot::Record& record : step.records) {
        const OperatorList::iterator position = record.position;
        switch (record.operation) {
        case Insert: {
            std::unique_ptr<Operator> taken(*position);
            *position = new Operator_Null();
            if (keepRedo)
                redo.records.emplace_back(Insert, std::move(taken), position);
            break;
        }
        case Replace: {
            std::unique_ptr<Operator> taken(*position);
            *position = record.backup.release();
            if (keepRedo)
                redo.records.emplace_back(Replace, std::move(taken), position);
            break;
        }
        case Erase:
            delete *position;
            *position = record.backup.release();
            // No operator is stored for the redo: it is back in the list, and Redo takes it from
            // the node when it erases it again.
            if (keepRedo)
                redo.records.emplace_back(Erase, nullptr, position);
            break;
        }
    }
    if (keepRedo) {
        redo.modified = m_modified;
        m_redo.push_back(std::move(redo));
    }
    // Example: a step taken on an unchanged list stores false and the edit sets true. Undo
    // restores false and leaves true in the redo step, from where Redo brings it back, so Save
    // writes the redone edit.
    m_modified = step.modified;
    m_undo.pop_back();
    return m_undo.size();
}

std::size_t Content::Redo()
{
    if (m_redo.empty())
        return 0;
    Changed();
    Snapshot undo;
    Snapshot& step = m_redo.back();
    for (Snapshot::Record& record : step.records) {
        const OperatorList::iterator position = record.position;
        switch (record.operation) {
        case Insert:
            // The node holds the place-holder Undo put there; it is deleted before the inserted
            // operator returns to the same node, which keeps older records of that position valid.
            delete *position;
            *position = record.backup.release();
            undo.records.emplace_back(Insert, nullptr, position);
            break;
        case Replace: {
            std::unique_ptr<Operator> taken(*position);
            *position = record.backup.release();
            undo.records.emplace_back(Replace, std::move(taken), position);
            break;
        }
        case Erase: {
            std::unique_ptr<Operator> taken(*position);
            *position = new Operator_Null();
            undo.records.emplace_back(Erase, std::move(taken), position);
            break;
        }
        }
    }
    undo.modified = m_modified;
    m_undo.push_back(std::move(undo));
    m_modified = step.modified;
    m_redo.pop_back();
    return m_redo.size();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
