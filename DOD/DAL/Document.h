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

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Dictionary_ViewerPreferences.h"
#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Date.h"
#include "DOD/DAL/Destination.h"
#include "DOD/DAL/DocumentOptions.h"
#include "DOD/DAL/Font.h"
#include "DOD/DAL/Page.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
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

    // --- Fonts ---------------------------------------------------------------------------
    // Fonts this handle adds are recorded in the catalog ("CorvStdFonts" for
    // the standard fonts, "CorvSysFonts" for installed ones), so asking
    // again, also after a save and reopening, gives the same font
    // dictionary. An installed font is described as its format is, as
    // FreeType reports it: a TrueType program is a "TrueType" font with
    // "FontFile2"; an OpenType font with CFF outlines a "Type1" font whose
    // CFF table is "FontFile3" of "Subtype" "Type1C"; a Type 1 program a
    // "Type1" font with "FontFile" in its three parts. A face of a
    // collection is embedded alone. "Widths" measure, for each code, the
    // glyph of the character WinAnsiEncoding gives the code (0 where the
    // face has none).

    // Fonts in first-listed order, each font dictionary object once.
    struct FontList {
        std::vector<ADP::Dictionary_FontPtr> Fonts;
        std::unordered_set<const void*> Listed;
    };
    // Appends the font unless listed.
    void InsertFont(FontList& list, ADP::Dictionary_FontPtr font) const;
    // Adds the indirect fonts of the resources and of the form XObjects
    // reached from them (each form once, however often reached).
    void GetResourceFonts(ADP::Dictionary_ResourcePtr resources, FontList& list) const;
    // Adds the fonts of every page below the node, with the resources each
    // page has or inherits where the tree holds it.
    void GetPageFonts(ADP::Dictionary_PageTreeNodePtr node, FontList& list);
    // The fonts of the pages, then the recorded standard fonts, then the
    // recorded installed fonts, each once. ERR_INCONSISTENCY without
    // "Pages" (the vector then unchanged).
    void GetDocumentFonts(std::vector<Font::Ptr>& fonts);
    // The installed fonts as (name, path) pairs, in the font index's order.
    void GetSystemFonts(Helpers::Fonts::SystemFontList& fonts) const;
    // The recorded or a new font dictionary of a standard font;
    // ERR_WRONG_PARAM for a value above 13.
    ADP::Dictionary_FontPtr AddStandardFontResource(StandardFont font);
    // The recorded or a new font dictionary of the first installed font of
    // that name (GetSystemFonts), its program embedded or not.
    // ERR_WRONG_PARAM for a name not installed; ERR_OBJ_NOT_SUPPORTED_OPERATION
    // for a format a simple font cannot hold; ERR_RESOURCE_DAMAGED for a
    // face without PostScript name or a program that cannot be split. A
    // call that fails adds nothing but, at most, an empty record list.
    ADP::Dictionary_FontPtr AddSystemFontResource(const Std::String& name, bool embed);
    Font::Ptr AddStandardFont(StandardFont font);
    Font::Ptr AddSystemFont(const Std::String& name, bool embed);

    // --- Document information, metadata, encryption ---------------------------------
    // Without information dictionary: ERR_INCONSISTENCY. The text setters
    // always write (an undo record, a modified mark), the same text or not;
    // an empty text is not written. No setter stamps a date: Save does.

    Util::U16String GetTitle() const;
    Util::U16String GetAuthor() const;
    Util::U16String GetSubject() const;
    Util::U16String GetKeywords() const;
    Util::U16String GetCreator() const;
    void SetTitle(const Util::U16String& text);
    void SetAuthor(const Util::U16String& text);
    void SetSubject(const Util::U16String& text);
    void SetKeywords(const Util::U16String& text);
    void SetCreator(const Util::U16String& text);
    // ERR_OBJECT_NOT_FOUND when the dictionary has no such date.
    Date GetCreationDate() const;
    Date GetModDate() const;
    ADP::Dictionary_DocumentInformation::Trapped GetTrapped() const;
    // The catalog's XMP bytes; empty without "Metadata". ERR_INCONSISTENCY
    // without catalog.
    void GetMetadata(Std::String& bytes) const;
    // Replaces the metadata bytes (a direct stream by a new indirect one);
    // empty bytes remove the stream. The bytes stored already change
    // nothing.
    void SetMetadata(const Std::String& bytes) const;
    // The handler the next save writes the file with (empty: none); that
    // save rewrites the whole file, and until it has succeeded the file
    // keeps its old encryption.
    void Encrypt(COS::SecurityHandler::Ptr handler);
    // No handler for the next save; false when none was chosen.
    bool Decrypt();
    bool IsEncrypted() const;

    // What a viewer shows first: the catalog's "OpenAction" as an explicit
    // destination, or the destination of a go-to action held there (named or
    // explicit); empty for another action or none.
    Destination::Ptr GetOpenDestination() const;
    // Makes an explicit destination the open action. ERR_WRONG_PARAM for an
    // empty or a named destination (nothing changes).
    void SetOpenDestination(Destination::ConstPtr destination);
    // The open action held as an action; empty otherwise.
    Action::Ptr GetOpenAction() const;
    // ERR_WRONG_PARAM for an empty action.
    void SetOpenAction(Action::ConstPtr action);

    // --- Viewer preferences, page layout, page mode -------------------------------
    // Without catalog: ERR_INCONSISTENCY. Getters give the defaults while the
    // catalog has no "ViewerPreferences"; a setter given the value in force
    // changes nothing, else it writes the preferences (an indirect
    // dictionary itself, a direct one through the catalog, a missing one
    // made direct in the catalog). No setter removes a key: a default is
    // simply not written.

    using ViewerPreferences = ADP::Dictionary_ViewerPreferences;
    bool GetHideToolbar() const;
    bool GetHideMenubar() const;
    bool GetHideWindowUI() const;
    bool GetFitWindow() const;
    bool GetCenterWindow() const;
    bool GetDisplayDocTitle() const;
    void SetHideToolbar(bool value);
    void SetHideMenubar(bool value);
    void SetHideWindowUI(bool value);
    void SetFitWindow(bool value);
    void SetCenterWindow(bool value);
    void SetDisplayDocTitle(bool value);
    // 0 (none) whenever the page mode is not full screen.
    ViewerPreferences::NonFullScreenPageMode GetNonFullScreenPageMode() const;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION unless the page mode is full screen.
    void SetNonFullScreenPageMode(ViewerPreferences::NonFullScreenPageMode value);
    ViewerPreferences::Direction GetDirection() const;
    void SetDirection(ViewerPreferences::Direction value);
    ViewerPreferences::Boundary GetViewArea() const;
    ViewerPreferences::Boundary GetViewClip() const;
    ViewerPreferences::Boundary GetPrintArea() const;
    ViewerPreferences::Boundary GetPrintClip() const;
    void SetViewArea(ViewerPreferences::Boundary value);
    void SetViewClip(ViewerPreferences::Boundary value);
    void SetPrintArea(ViewerPreferences::Boundary value);
    void SetPrintClip(ViewerPreferences::Boundary value);
    ViewerPreferences::PrintScaling GetPrintScaling() const;
    void SetPrintScaling(ViewerPreferences::PrintScaling value);
    ViewerPreferences::Duplex GetDuplex() const;
    void SetDuplex(ViewerPreferences::Duplex value);
    ViewerPreferences::PickTrayByPDFSize GetPickTrayByPDFSize() const;
    void SetPickTrayByPDFSize(ViewerPreferences::PickTrayByPDFSize value);
    // Pairs of first and last page. ERR_WRONG_PARAM for an odd count.
    void GetPrintPageRange(ViewerPreferences::PrintPageRange& range) const;
    void SetPrintPageRange(const ViewerPreferences::PrintPageRange& range);
    std::uint32_t GetNumCopies() const;
    // ERR_OUT_OF_RANGE outside 1..5.
    void SetNumCopies(std::uint32_t copies);
    ADP::Dictionary_Catalog::PageLayout GetPageLayout() const;
    void SetPageLayout(ADP::Dictionary_Catalog::PageLayout layout);
    ADP::Dictionary_Catalog::PageMode GetPageMode() const;
    void SetPageMode(ADP::Dictionary_Catalog::PageMode mode);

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
