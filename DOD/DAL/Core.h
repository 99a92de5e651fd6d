#pragma once
// The shared state of one open PDF document in the document access layer.
// Every handle of the document (the document itself, pages, contents,
// tokens, fonts, form fields) holds the core through a shared pointer, and
// the core lives as long as the last of them.
//
// It owns the document's lock, the typed document, the cache of loaded page
// and form contents, the font cache, the function evaluator, the colour
// object and the pending form-field values, and it keeps undo and redo in
// step across the typed document and every loaded content.
//
// Saving writes every changed content, then every pending form value into
// its field, then the typed document; only once that save has succeeded are
// the contents' modified flags and undo histories, and the pending values,
// cleared. A failed save leaves every edit and every undo step in place.
//
// Tearing a core down first stops it being the synchroniser of its typed
// document and contents; a content written nowhere is dropped like any
// unsaved change. No destructor writes or throws.
//
// The core takes no lock itself: callers hold Lock around every use of the
// core or of anything of its document.

// Before Colors.h: Little CMS defines the rendering intents' names as macros.
#include "DOD/DAL/Content.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/SnapshotSynchronizer.h"
#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/DAL/AcroForm.h"
#include "DOD/DAL/Colors.h"
#include "DOD/DAL/DocumentOptions.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Core : public SnapshotSynchronizer {
public:
    using Ptr = std::shared_ptr<Core>;
    using ConstPtr = std::shared_ptr<const Core>;

    // A value the user gave a form field, not yet written into it.
    struct FormFieldValue {
        ADP::Dictionary_InteractiveForm_FieldPtr Field;
        // The state of a check box or radio button ("Off" for none); empty
        // for text and choice fields.
        Std::String State;
        // The text of a text field, or the selected options of a choice field.
        std::vector<Util::U16String> Values;
    };

    // The cache keeps at most this many contents whenever it can.
    static constexpr std::size_t kMaxCachedContents = 10;

    std::recursive_mutex DocumentLock;
    DocumentOptions Options;
    ADP::Document TypedDocument;
    ADP::Dictionary_CatalogPtr Catalog;
    ADP::Dictionary_DocumentInformationPtr DocInfo;
    // In order of first load.
    std::vector<Content::Ptr> Contents;
    Helpers::Fonts Fonts;
    Functions FunctionEvaluator;
    DAL::Colors Colors;
    // In order of first use.
    std::list<FormFieldValue> FormFieldValues;

    // A new, empty document in memory.
    explicit Core(const DocumentOptions& options);
    // Opens the PDF in `stream`; the handler may be empty.
    Core(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options);
    // A reader of the file another core opened, from its opening
    // (ADP::Document::ShareOpening), over `stream`: the same bytes, opened
    // again.
    Core(std::shared_ptr<const COS::Document::Opening> opening, IO::Stream::Ptr stream,
         COS::SecurityHandler::Ptr handler, const DocumentOptions& options);
    ~Core() override;

    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // The typed document, a cached content or a pending form value holds
    // unsaved changes.
    bool IsModified() const;
    // Saves into the document's own stream. ERR_NOT_INITIALIZED for a new
    // document never written with SaveTo.
    void Save();
    // Saves into `stream` (empty, writable), which the document works on
    // from then on. ERR_WRONG_PARAM for an empty pointer, a read-only or a
    // non-empty stream, checked before anything changes.
    void SaveTo(IO::Stream::Ptr stream);
    // Checks a target for SaveTo, as SaveTo does.
    static void CheckTarget(const IO::Stream::Ptr& stream);

    // Trims the cache to kMaxCachedContents where it can: the oldest
    // contents that only the cache holds and that carry no undo records go.
    // A changed content is written into the typed document first; one that
    // cannot be written stays cached.
    void ReleaseUnrefContent();
    Content::Ptr GetContent(ADP::Dictionary_PagePtr page);
    Content::Ptr GetContent(ADP::Stream_XObject_FormPtr form);
    bool ContentExists(ADP::Dictionary_PagePtr page) const;
    bool ContentExists(ADP::Stream_XObject_FormPtr form) const;

    // The pending value of a field, appended when it has none.
    FormFieldValue& GetFormFieldValue(const ADP::Dictionary_InteractiveForm_FieldPtr& field);
    // The pending value of a field; null when it has none.
    const FormFieldValue* FindFormFieldValue(const ADP::Dictionary_InteractiveForm_FieldPtr& field) const;

    // The interactive form. InitAcroForm makes sure the catalog has one,
    // asks readers to build appearances, and gives its default resources the
    // fonts "ZaDb" (ZapfDingbats) and "F1" (Helvetica) that generated
    // appearances name, where "DR" has no font of that name. ERR_INCONSISTENCY
    // without a catalog.
    void InitAcroForm();
    // Appends the field to the form's "Fields", making the form when needed.
    void AddFieldToAcroForm(ADP::Dictionary_InteractiveForm_FieldPtr field);
    // The document's terminal fields, each once; empty without a form. An
    // entry of /Fields whose tree is damaged (a loop, a field with neither
    // kids nor widget, kids mixed behind a widget) is left out with what
    // hangs below it, and the others are listed; returns how many were
    // left out. A widget listed in /Fields stands for its field when the
    // field lists it among its kids, else for a terminal field of its own
    // under that parent.
    std::size_t EnumTerminalFormFields(TerminalFormFields& list) const;
    // Draws the stored appearance of every widget of a text field, combo box
    // or list box (its kids, or the field itself when merged) from the value
    // the field holds, but `done`'s (which may be empty). A widget too small
    // for text, or whose font cannot be read, keeps its old look; fields of
    // other types are left alone. False when some widget kept its old look.
    bool RegenerateFieldAppearances(const ADP::Dictionary_InteractiveForm_FieldPtr& field,
                                    const ADP::Dictionary_InteractiveForm_FieldPtr& done);
    // Writes every pending value into its field, with the appearances of its
    // widgets, as a save does; the values stay pending (the save writes them
    // again and clears them).
    void WriteFormFieldValues();
    // A form whose /NeedAppearances asks readers to build appearances, and
    // to which field appearances were written here: widgets still without
    // a normal appearance get theirs drawn, and once every widget has one
    // the entry is removed (it stays where one cannot be drawn).
    void SettleNeedAppearances();
    // Draws the normal appearance of every widget of the form that has
    // none (or a blank one under a value); true when every widget then has
    // one. Errors of damaged fields pass.
    bool DrawMissingNormalAppearances();
    // Set when a field's generated appearance is stored.
    bool WroteFieldAppearances = false;

    // Appearance forms made for one annotation (a copy of a form it shared,
    // or a new one), as pairs of annotation and form object numbers: that
    // annotation edits them in place instead of copying them again.
    std::set<std::pair<COS::ObjectNumber, COS::ObjectNumber>> OwnAppearanceForms;

    void Lock() { DocumentLock.lock(); }
    bool TryLock() { return DocumentLock.try_lock(); }
    void Unlock() { DocumentLock.unlock(); }

    std::size_t TakeSnapshot();
    std::size_t Undo(bool keepRedo);
    std::size_t GetUndoSteps() const { return TypedDocument.GetUndoSteps(); }
    std::size_t Redo();
    std::size_t GetRedoSteps() const { return TypedDocument.GetRedoSteps(); }

    void OnStateChange() override;

    // --- The page index -------------------------------------------------------
    // One walk of the page tree on first use gives the pages in order, by
    // number and by page object. It is dropped whenever the tree may have
    // changed: by the tree operations, undo and redo. Code that changes
    // "Kids" by other means calls DropPageIndex.

    // The index of the catalog's "Pages". ERR_INCONSISTENCY without catalog,
    // ERR_OBJECT_NOT_FOUND without "Pages"; the walk's errors pass through.
    const PageIndex& GetPageIndex();
    void DropPageIndex() { m_pageIndex.Clear(); }
    // Page `n` (1-based) of the document, checked to be still where the
    // index has it (walked again when not). ERR_OBJECT_NOT_FOUND (extra n)
    // beyond the last page.
    ADP::Dictionary_PagePtr FindPage(std::uint32_t n);
    // The 1-based number of the page's first place in the tree; 0 when the
    // tree does not hold it.
    std::uint32_t GetPageNo(const ADP::Dictionary_PagePtr& page);

private:
    bool m_tearingDown = false;
    PageIndex m_pageIndex;

    Content::Ptr Adopt(Content::Ptr content);
    void PadContents();
    // Writes every changed content, then the pending values, runs `save`,
    // and once it succeeded clears what was saved.
    template <typename SaveStep> void SaveWith(SaveStep&& save);
    // The stored appearances of a text field whose pending value was
    // written; false when some widget could not be drawn.
    bool RegenerateTextAppearances(const ADP::Dictionary_InteractiveForm_FieldPtr& field);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
