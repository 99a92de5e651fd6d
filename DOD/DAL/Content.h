#pragma once
// The content of one page or one form XObject as an editable list of typed
// operators, with an undo history of its own that the document core keeps
// in step with the typed document's.
//
// The list never loses a node while the content lives: erasing an operator
// (or undoing its insertion) puts an Operator_Null into its node, so that
// positions held by tokens and undo records stay valid. Editors change the
// list only through InsertOperator, ReplaceOperator, EraseOperator and
// BackupOperator; they read and walk it directly.
//
// Saving is two steps, so that a failed save of the document loses nothing:
// Save writes a changed list into the typed document (a new content stream
// for a page, the data of a form XObject); once the typed document has been
// saved, SaveSucceeded clears the modified flag and the undo history. A
// content whose page or form is no longer an object of the document writes
// nothing. Destroying a content writes nothing either: unsaved edits of a
// document closed without saving are dropped like any unsaved change.
//
// Also the resources the list's operators name: finding the resource
// dictionary, listing and making names, adding fonts, images and colour
// spaces (ContentResources.cpp).
//
// Every change of the list (and of the resources its names refer to) moves
// its revision on; readers that derive something from the whole list (the
// text state of every text token, TextStates) keep it for one revision.
//
// Used under the document's lock; one document's content, never shared.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/SnapshotSynchronizer.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class TextStates;

// A part of a page's "Contents" array that could not be read: its data does
// not decode, or its object is damaged or missing.
struct UnreadContentPart {
    ADP::StreamPtr stream;
    std::uint64_t objNum = 0;
    std::exception_ptr error;
};

// Whether a part of a "Contents" array that failed to read with `error` is
// left out (data that does not decode, a filter this library does not
// have, a damaged or missing object); memory, file and programming errors
// are not.
bool IsUnreadableContentPart(const Error& error);

// The data a page's content is read from: its "Contents" stream, or the
// streams of its array joined (each after one space), or nothing. A part of
// the array that cannot be read is left out and listed in `unread` (when
// given), and the page reads from the others, as other readers read it;
// when no part of the array can be read, the first part's failure passes,
// as does the failure of a single stream.
Std::String PageContentData(const ADP::Dictionary_PagePtr& page, std::vector<UnreadContentPart>* unread);

class Content {
public:
    using Ptr = std::shared_ptr<Content>;
    using ConstPtr = std::shared_ptr<const Content>;
    using OperatorList = ADP::Content::Operators::OperatorList;

    enum ContentOperation : std::int32_t {
        Insert = 0,  // the operator at the position was inserted in the step
        Replace = 1, // it replaced the backup
        Erase = 2,   // the backup was erased there
    };

    // One undo or redo step.
    struct Snapshot {
        struct Record {
            ContentOperation operation = Insert;
            std::unique_ptr<ADP::Content::Operator> backup;
            OperatorList::iterator position;

            Record(ContentOperation op, std::unique_ptr<ADP::Content::Operator> b, OperatorList::iterator pos)
                : operation(op), backup(std::move(b)), position(pos)
            {
            }
            Record(const Record& other);
            Record& operator=(const Record& other);
            Record(Record&&) = default;
            Record& operator=(Record&&) = default;
        };
        std::list<Record> records;
        // The modified flag to restore when the step is applied back.
        bool modified = false;
    };

    // Loads the page's content from PageContentData (the parts of its array
    // that cannot be read are left out and kept, see GetUnreadParts).
    // ERR_WRONG_PARAM for an empty page; parse errors of a strict read pass
    // through.
    Content(ADP::Document& document, ADP::Dictionary_PagePtr page, SnapshotSynchronizer* synchronizer,
            std::size_t snapshotLimit);
    Content(ADP::Document& document, ADP::Stream_XObject_FormPtr form, SnapshotSynchronizer* synchronizer,
            std::size_t snapshotLimit);
    // Writes nothing and never throws.
    virtual ~Content();

    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Writes a changed list into the document: for a page a new content
    // stream (and "LastModified" now), followed in a "Contents" array by the
    // parts that could not be read, which are kept as they were; for a form
    // XObject its data. True when it wrote. Nothing for an unchanged list, or for an owner that is no
    // longer an object of the document.
    bool Save();
    // After the document's save succeeded: clears the modified flag and both
    // stacks.
    void SaveSucceeded() noexcept;
    bool IsModified() const { return m_modified; }
    // Moves on with every change of the list or the resources: insert,
    // replace, erase, backup (before an operator is changed in place),
    // undo, redo, load-time clean-up, resource additions.
    std::uint64_t GetRevision() const { return m_revision; }
    // Whether a snapshot on either stack holds a record.
    bool HasNonEmptySnapshots() const;
    // Whether the page or form is (still) an object of the document.
    bool IsOwnerInDocument() const;

    // Load-time clean-up of text operators that show nothing; true when one
    // pass changed the list. OptimizeOnLoad repeats passes and returns false.
    bool OptimizeOnLoadOnePass();
    bool OptimizeOnLoad();

    // Links `op` (owned from now on) in front of `position` and records it.
    void InsertOperator(const OperatorList::iterator& position, ADP::Content::Operator* op);
    // Puts `op` in place of the operator at `position`; owned once it took
    // the place.
    void ReplaceOperator(const OperatorList::iterator& position, ADP::Content::Operator* op);
    // Puts a place-holder in place of the operator at `position`.
    void EraseOperator(const OperatorList::iterator& position);
    // Records the position's state in the open step before it changes.
    // ERR_WRONG_PARAM for a place-holder or an undocumented operator.
    void BackupOperator(const OperatorList::iterator& position, ContentOperation operation);

    std::size_t TakeSnapshot();
    // Undoes the newest step; without one nothing changes. The steps left.
    std::size_t Undo(bool keepRedo);
    std::size_t Redo();
    std::size_t GetUndoSteps() const { return m_undo.size(); }
    std::size_t GetRedoSteps() const { return m_redo.size(); }
    void ClearRedoStack() { m_redo.clear(); }

    // Adds empty steps, as the oldest, until `count` steps are held: a
    // content loaded while the document has undo steps was as loaded in
    // each of them.
    void PadSnapshots(std::size_t count);

    // No further calls into the synchroniser (its owner is going).
    void DetachSynchronizer() noexcept { m_synchronizer = nullptr; }

    const ADP::Dictionary_PagePtr& GetPage() const { return m_page; }
    const ADP::Stream_XObject_FormPtr& GetForm() const { return m_form; }
    // The parts of the page's "Contents" array left out when it was loaded.
    const std::vector<UnreadContentPart>& GetUnreadParts() const { return m_unreadParts; }
    ADP::Content::Operators& GetOperators() { return m_operators; }
    const ADP::Content::Operators& GetOperators() const { return m_operators; }
    OperatorList& GetOperatorList() { return m_operators.GetOperators(); }

    // --- Resources -----------------------------------------------------------

    // The form's "Resources"; for a page its own or the nearest inherited
    // one. Empty when there is none.
    ADP::Dictionary_ResourcePtr GetResources() const;
    // Appends the names `resources` uses, following form XObjects into
    // their own resources (a form reached again on its own path is not
    // followed again).
    void GetNamesList(ADP::Dictionary_ResourcePtr resources, std::vector<Std::String>& names);
    // The prefix (empty: "RES") followed by the smallest number that names
    // nothing in `resources`. ERR_WRONG_PARAM for empty resources.
    void GenerateUniqueName(ADP::Dictionary_ResourcePtr resources, Std::String& name);
    // The name under which the resources hold the object, entered under a
    // new name (with `name` as the prefix) when they do not. The owner gets
    // a direct copy of its resources first.
    void AddResourceIfNotExists(ADP::Document& document, ADP::Dictionary_FontPtr font, Std::String& name);
    void AddResourceIfNotExists(ADP::Document& document, ADP::Stream_XObject_ImagePtr image, Std::String& name);
    void AddResourceIfNotExists(ADP::Document& document, ADP::ColorSpacePtr colorSpace, Std::String& name);

private:
    friend class TextStates;
    using SnapshotList = std::list<Snapshot>;

    ADP::Document& m_document;
    bool m_modified = false;
    std::uint64_t m_revision = 0;
    // TextStates of one revision, and how often they were asked for at the
    // revision they do not hold.
    std::shared_ptr<const TextStates> m_textStates;
    std::uint64_t m_textStatesRevision = 0;
    std::uint64_t m_textStatesAskedAt = 0;
    std::uint32_t m_textStatesAsked = 0;
    std::size_t m_snapshotLimit = 0;
    SnapshotList m_undo;
    SnapshotList m_redo;
    ADP::Dictionary_PagePtr m_page;
    ADP::Stream_XObject_FormPtr m_form;
    ADP::Content::Operators m_operators;
    std::vector<UnreadContentPart> m_unreadParts;
    SnapshotSynchronizer* m_synchronizer = nullptr;

    void Changed() { ++m_revision; }
    void Load(const Std::String& data);
    void WriteList(Std::String& data);
    // Calls `enter` on a new direct copy of the owner's resources, made its
    // "Resources".
    ADP::Dictionary_ResourcePtr GiveOwnResources(ADP::Document& document);
    void CollectNames(ADP::Dictionary_ResourcePtr resources, std::vector<Std::String>& names,
                      std::vector<const void*>& inside, int depth);
};

// Whether the reference names an indirect object the document (still)
// holds: false for an empty or direct reference, one of another document,
// or an object deleted (and not brought back by undo).
bool IsObjectOfDocument(const ADP::Document& document, const ADP::Memory::SwapablePtrBase& reference);

// Name and graphics state or font, both ways. ERR_WRONG_PARAM for empty
// resources, ERR_PDF_STREAM_CORRUPTED for a name (or object) the map lacks,
// ERR_PDF_SYNTAX for an entry without object (or with an empty name).
ADP::Dictionary_GraphicsStateParameterPtr MapGSNameToGS(const ADP::Dictionary_ResourcePtr resources,
                                                        const Std::String& name);
Std::String MapGSToGSName(const ADP::Dictionary_ResourcePtr resources, ADP::Dictionary_GraphicsStateParameterPtr gs);
ADP::Dictionary_FontPtr MapFontNameToFont(const ADP::Dictionary_ResourcePtr resources, const Std::String& name);
Std::String MapFontToFontName(const ADP::Dictionary_ResourcePtr resources, ADP::Dictionary_FontPtr font);
// A shallow copy: the entries refer to the source's objects. Direct, or a
// new indirect object of `document`.
ADP::Dictionary_ResourcePtr DuplicateResources(ADP::Document& document, ADP::Dictionary_ResourcePtr resources,
                                               bool direct);
// True when no annotation of the page's "Annots" has the "NM" `name`.
bool CheckAnnotNameAvailability(const Util::U16String& name,
                                ADP::Memory::SwapablePtr<ADP::Dictionary_Page::Annotations> annotations);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
