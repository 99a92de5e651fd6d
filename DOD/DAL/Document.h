#pragma once
// The public handle of one PDF document: creates a new document with one
// empty page or opens one from a byte stream, saves it (stamping its
// modification date when it changed), reports its file identifier, and
// forwards locking and undo to the shared document core.
//
// The page tree: pages are counted, fetched by number and listed in order
// through the core's page index (one walk of "Kids", see PageTree.h), so the
// count is the number of pages the tree holds, whatever its stored "Count"
// entries say. AddPage, DeletePage and MovePage find every node and place
// they change before the first change, so a tree they cannot change is left
// as it was (ERR_PDF_STRUCTURE); they take a page out of the node whose
// "Kids" hold it, remove the nodes they empty, give a moved page the
// "Parent" it now has, and set "Count" right on every node whose pages they
// changed (and only there). New pages go into existing nodes; no node is
// split. Every change is recorded for undo like any other edit.
//
// Callers hold the document lock (Lock, TryLock) around every operation.

#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/DocumentOptions.h"
#include "DOD/DAL/Page.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Document {
public:
    using Ptr = std::shared_ptr<Document>;
    using ConstPtr = std::shared_ptr<const Document>;

    // A new document in memory with one empty page of the default size.
    explicit Document(const DocumentOptions& options);
    // Opens the PDF in `stream`; the handler may be empty. The file
    // engine's errors pass through (ERR_PDF_WRONG_PASSWORD).
    Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options);
    // Releases the handle's share of the core.
    virtual ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The default page size: 612 x 792 points.
    void InitDefPageDimensions();
    double GetDefPageWidth() const { return m_defPageWidth; }
    double GetDefPageHeight() const { return m_defPageHeight; }

    Core::Ptr GetCore() const { return m_core; }
    bool IsModified() const { return m_core->IsModified(); }
    // Sets "ModDate" to now when the document changed, then saves into its
    // own stream. ERR_NOT_INITIALIZED for a new document not yet written
    // with SaveTo; ERR_INCONSISTENCY when changed and without information
    // dictionary.
    void Save();
    // As Save, into `stream` (empty and writable, checked before anything
    // changes), which the document works on from then on.
    void SaveTo(IO::Stream::Ptr stream);
    // The two parts of the file identifier (empty when the file has none).
    // ERR_PDF_INCOMPATIBLE_VERSION for a PDF 1.0 file.
    void GetID(Std::String& first, Std::String& second) const;

    void Lock() { m_core->Lock(); }
    bool TryLock() { return m_core->TryLock(); }
    void Unlock() { m_core->Unlock(); }

    std::size_t TakeSnapshot() { return m_core->TakeSnapshot(); }
    std::size_t Undo(bool keepRedo) { return m_core->Undo(keepRedo); }
    std::size_t GetUndoSteps() const { return m_core->GetUndoSteps(); }
    std::size_t Redo() { return m_core->Redo(); }
    std::size_t GetRedoSteps() const { return m_core->GetRedoSteps(); }

    // --- Pages -------------------------------------------------------------------------
    // Page numbers are 1-based. Without catalog: ERR_INCONSISTENCY; without
    // "Pages": ERR_OBJECT_NOT_FOUND (GetPageCount: ERR_INCONSISTENCY too).

    std::uint32_t GetPageCount() const;
    // ERR_PDF_SYNTAX when the tree holds no page; ERR_OUT_OF_RANGE (extra n)
    // for n outside 1..count.
    Page::Ptr GetPage(std::uint32_t n) const;
    std::vector<Page::Ptr> GetPages() const;
    // A new empty page (default size, crop box, rotation 0, empty contents
    // and resources) that becomes page n: inserted before the page now at
    // n in the node that holds it, at the start of the root's "Kids" for 1
    // and at their end for count + 1. ERR_OUT_OF_RANGE (extra n) outside
    // 1..count + 1.
    Page::Ptr AddPage(const std::uint32_t n);
    // Takes page n out of the tree and deletes the page object unless the
    // tree lists it elsewhere too; its contents and resources stay.
    // ERR_OUT_OF_RANGE (extra n); ERR_OBJ_NOT_SUPPORTED_OPERATION for the
    // last page left.
    void DeletePage(const std::uint32_t n);
    // Page `from` becomes page `to`. The page first gets its own copy of the
    // resources, media box, crop box and rotation it inherited, so it looks
    // the same in its new place. ERR_OUT_OF_RANGE (extra: the number).
    void MovePage(const std::uint32_t from, const std::uint32_t to);

    // Sets "Count" on `node` and each node up its "Parent" chain before
    // `stop` (and on `stop` with includeStop) where it differs from the
    // walked count. ERR_WRONG_PARAM for an empty reference,
    // ERR_INCONSISTENCY when the chain ends before `stop`, ERR_PDF_STRUCTURE
    // when it loops.
    static void UpdateCountValues(const ADP::Dictionary_PageTreeNodePtr node,
                                  const ADP::Dictionary_PageTreeNodePtr stop, bool includeStop);
    // While `node` has no kids: removes it from its parent's "Kids", deletes
    // it and goes on with the parent. Counts are left to the caller.
    // ERR_WRONG_PARAM for an empty reference; ERR_INCONSISTENCY when an
    // emptied node has no parent or its parent does not list it.
    void DeleteEmptyNodes(ADP::Dictionary_PageTreeNodePtr node);
    // The entry of `node` or of the nearest node up its "Parent" chain that
    // has it (a loop ends the climb); empty when none has it, except the
    // media box: a new [0 0 612 792].
    static ADP::Dictionary_ResourcePtr GetInheritedElement_Resource(ADP::Dictionary_PageTreeNodePtr node);
    static ADP::RectanglePtr GetInheritedElement_MediaBox(ADP::Dictionary_PageTreeNodePtr node);
    static ADP::RectanglePtr GetInheritedElement_CropBox(ADP::Dictionary_PageTreeNodePtr node);
    static ADP::IntegerPtr GetInheritedElement_Rotate(ADP::Dictionary_PageTreeNodePtr node);

    // Neither is done by this layer: each checks its arguments and then
    // reports ERR_NOT_IMPLEMENTED. ExtractPages: ERR_WRONG_PARAM for an empty
    // list or a number outside 1..count (extra: the number),
    // ERR_PDF_STRUCTURE for a page without contents. MergeDocument:
    // ERR_WRONG_PARAM for an empty document or a position outside
    // 1..count - 1 (extra: the position).
    Ptr ExtractPages(const std::vector<std::uint32_t>& pages) const;
    void MergeDocument(Ptr other, const std::uint32_t position);

private:
    Core::Ptr m_core;
    double m_defPageWidth = 612;
    double m_defPageHeight = 792;

    void CreateFirstPage();
    // "ModDate" now, when the document changed.
    void StampModDate(const char* function, unsigned line);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
