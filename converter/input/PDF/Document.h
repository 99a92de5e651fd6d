#pragma once
// A PDF as a conversion document: the conversion engine's PDF source.
//
// It opens a PDF file itself (path and password) or takes over a document
// the PDF library already has open (sharing its core), and builds one
// conversion page (PDF::Page) per page of the page tree: exactly the pages
// the library counts, in the library's order, each given the media box, crop
// box, resources and rotation it inherits where the tree holds it. Later it
// follows the page insertions, deletions and moves the caller has made in
// the PDF (AddPage, DeletePage, MovePage), moving each page's selection and
// cached token boxes along.
//
// While pages are interpreted it keeps bounded caches of the conversion-side
// fonts (100), images (100) and form XObjects (10), keyed by the identity of
// the typed object they were made from; when full, the oldest entry goes,
// whether or not it was used lately. A font that cannot be loaded is
// answered by the document's fallback font (a TrueType font named
// Times-Roman), which outlives every flush. A font that none of the last
// kFontPagesKept pages released asked for, and that nothing besides the
// cache holds, goes when a page is released, with the library's font of it
// and its typed objects: what a long conversion holds of fonts follows the
// pages in use, not the fonts the document has. The output font table keeps
// its trackers by name, size and style, never by these objects.
//
// It also lists the terminal fields of the interactive form, pairs them with
// the widgets of a page, and classifies a field by type.
//
// Callers hold the PDF library's document lock around every call; nothing
// here locks.

#include "converter/Document.h"
#include "converter/Options.h"
#include "converter/ProgressMonitor.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/AcroForm.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Document.h"
#include "DOD/IO/Stream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Draw;
class Font;
class Form;
class Image;
class Page;

class Document : public VUD::Document {
public:
    using Ptr = std::shared_ptr<Document>;

    // A terminal field and one of its widgets (the field itself when merged).
    struct FieldWidgetPair {
        DOD::ADP::Dictionary_InteractiveForm_FieldPtr m_Field;
        DOD::ADP::Dictionary_InteractiveForm_FieldPtr m_Widget;
    };

    enum FieldType {
        FT_NONE = 0, // no type, or a signature field
        FT_PUSH_BUTTON = 1,
        FT_RADIO_BUTTON = 2,
        FT_CHECK_BOX = 3,
        FT_TEXT = 4,
        FT_CHOICE = 5,
    };

    static constexpr std::size_t kMaxFonts = 100;
    static constexpr std::size_t kMaxImages = 100;
    static constexpr std::size_t kMaxForms = 10;
    // A cached font is kept while one of this many of the pages released
    // last asked for it.
    static constexpr std::uint64_t kFontPagesKept = 2;
    // Objects listed beyond twice those left after the last letting go of
    // the unheld ones (PageReleased) before it is done again.
    static constexpr std::size_t kListedBeforeForgetting = 64;

    // Opens the PDF file at `path` with `password`. ERR_WRONG_FORMAT for an
    // empty file; the library's errors pass through (ERR_FILE_OPEN,
    // ERR_PDF_WRONG_PASSWORD, damage). ERR_WRONG_PARAM when the catalog has
    // no page tree; ERR_ABORTED when `monitor` asks to cancel the page walk.
    // `analyse` runs PerformBasicInitialAnalysis, but only when an OCR engine
    // is available. The file is only read, never saved: its objects are
    // listed as the document meets them (ADP::ObjectsListedWhenMet).
    Document(const Options& options, const std::wstring& path, const bool analyse, ProgressMonitor* monitor,
             const std::string& password);
    // The same over a document the library has open (ERR_WRONG_PARAM for an
    // empty pointer), sharing its core; `password` is the one it was opened
    // with, for opening its file again.
    Document(const Options& options, DOD::DAL::Document::Ptr document, const bool analyse, ProgressMonitor* monitor,
             const std::string& password = std::string());
    ~Document() override;

    // Empties the three caches; the fallback font stays.
    void FlushResources() override;
    // Over a document opened from a file, or over a library document read
    // from a file, and not changed since: a document over a second
    // descriptor of the same open file, with the same password. Where every
    // page and page tree node is an object of its own that can be read, the
    // document it opens does not walk the page tree: it is given the
    // objects of the pages and nodes, and builds a page (reading its object
    // and the nodes above it) only when the page is asked for, and drops it
    // again at DropPage; what it holds grows with the pages it converts at
    // once, not with the document.
    Reopener GetReopener() const override;
    // A document that opened its file itself builds its pages when they
    // are asked for too, from the library's index of the page tree, where
    // the walk of the tree met no damage and every place holds a readable
    // page (else it builds them all as it opens); PageDone lets a page go
    // again, so that what it holds follows the pages in use, not the
    // document's length.
    VUD::Page::Ptr MakePage(PageNumber n) const override;
    // Whether the document builds its pages when asked by a plan of
    // objects (a page worker's document); its pages then are all readable
    // page objects.
    bool BuildsPagesWhenAsked() const { return m_Plan != nullptr; }
    // Whether a page may be not built yet (either way of building pages
    // when asked).
    bool BuildsAnyPageWhenAsked() const { return m_Plan != nullptr || m_IndexValues != nullptr; }
    void DropPage(PageNumber n) override;
    void PageDone(PageNumber n) override;
    // The path of the file under the opened stream or the library
    // document's stream; empty for a stream that is no file.
    std::string GetSourceFilePath() const override;
    // A change of KeepOrigFontNames drops every page's tokenizer and
    // resource object and the font cache, and renews the cached forms'
    // resource objects; then the base takes the options.
    void SetOptions(const Options& options) override;

    // Page n as a PDF page; ERR_OUT_OF_RANGE for 0 or a page past the last.
    std::shared_ptr<Page> GetPDFPage(unsigned int n) const;
    DOD::IO::Stream::Ptr GetSource() const { return m_Source; }
    std::string GetSourcePassword() const { return m_Password; }
    // The length of the opened file; over a library document the length of
    // the core's stream, 0 when it has none.
    std::int64_t GetSourceSize() const;
    DOD::ADP::Dictionary_DocumentInformationPtr GetDocumentInformationDicPtr() const { return m_DocInfo; }
    // The PDF minor version as a digit "0" to "7".
    char GetPDFSubVersion() const { return m_PDFSubVersion; }
    DOD::DAL::Core::Ptr GetCore() const { return m_Core; }
    // Whether the document opened its file itself, so that no library
    // document of the application shares its typed objects.
    bool OpenedItsFile() const { return m_Source != nullptr; }
    // Takes the damages the library noted on the file so far (every object
    // cut off) onto the skipped list as Page::RecordDamage does, whoever
    // was reading when each
    // was noted: the open of a document shown before this one was made over
    // it, or the viewer drawing its pages. Each is told to a listening
    // reader only once, when it is first met.
    void RecordNotedDamages();
    // The fallback font (Times-Roman), made when first asked for, with the
    // options the document was opened with.
    std::shared_ptr<Font> GetDefaultFont() const;

    // --- Page tree and page edits ----------------------------------------------
    // Appends a page for every page below `node`, in the library's order,
    // each with the values it inherits from the nodes above it, starting
    // from the four given. The walk is the library's page index: a loop or
    // excessive depth is ERR_PDF_STRUCTURE, a kid that is neither node nor
    // page holds no page.
    void BuildKids(DOD::ADP::Dictionary_PageTreeNodePtr node, DOD::ADP::RectanglePtr mediaBox,
                   DOD::ADP::RectanglePtr cropBox, DOD::ADP::Dictionary_ResourcePtr resources,
                   DOD::ADP::IntegerPtr rotate, ProgressMonitorWrapper& progress);
    // The page at 1-based position `pageNumber` below `node`, numbered so;
    // null when there are fewer pages. `counter` (starting at 0) ends as the
    // number of pages passed.
    std::shared_ptr<Page> BuildKid(DOD::ADP::Dictionary_PageTreeNodePtr node, DOD::ADP::RectanglePtr mediaBox,
                                   DOD::ADP::RectanglePtr cropBox, DOD::ADP::Dictionary_ResourcePtr resources,
                                   DOD::ADP::IntegerPtr rotate, unsigned int pageNumber, unsigned int& counter);
    // Whether the document is scanned, from the kinds of its first ten pages.
    void PerformBasicInitialAnalysis(ProgressMonitor* monitor);
    // The page the PDF now holds at n becomes conversion page n.
    // ERR_OBJ_NOT_SUPPORTED_OPERATION in the custom spreadsheet mode;
    // ERR_WRONG_PARAM (extra n) for 0, n past count + 1, or no page at n in
    // the tree (the list then unchanged).
    void AddPage(const PageNumber n);
    // ERR_OBJ_NOT_SUPPORTED_OPERATION in the custom spreadsheet mode and for
    // the last page left; ERR_WRONG_PARAM (extra n) outside 1..count.
    void DeletePage(const PageNumber n);
    // Page `from` becomes page `to`. ERR_OBJ_NOT_SUPPORTED_OPERATION in the
    // custom spreadsheet mode; ERR_WRONG_PARAM (extra: the bad number).
    void MovePage(const PageNumber from, const PageNumber to);

    // --- Resource caches ----------------------------------------------------------
    // The conversion object of the typed object, made on first request; null
    // for an empty reference or one that cannot be made (never throws).
    std::shared_ptr<Font> LoadFont(DOD::ADP::Dictionary_FontPtr font);
    std::shared_ptr<Image> LoadImage(DOD::ADP::Stream_XObject_ImagePtr image);
    std::shared_ptr<Form> LoadForm(DOD::ADP::Stream_XObject_FormPtr form);
    const std::vector<std::shared_ptr<Font>>& GetCachedFonts() const { return m_Fonts; }
    // Page n is released (Page::Release): the fonts no page released
    // lately asked for go (see above). A page released again right after
    // itself counts once.
    void PageReleased(PageNumber n);
    // The most fonts any conversion document of the process held in its
    // cache once a page was released, since the last reset.
    static std::size_t MostFontsHeld();
    static void ResetMostFontsHeld();
    const std::vector<std::shared_ptr<Image>>& GetCachedImages() const { return m_Images; }
    const std::vector<std::shared_ptr<Form>>& GetCachedForms() const { return m_Forms; }

    // --- Form fields ----------------------------------------------------------------
    // The terminal fields of the form, in "Fields" order, each merged (1) or
    // a field whose kids are its widgets (0); empty without a form.
    // ERR_WRONG_PARAM for an empty entry or a widget reached as a field,
    // ERR_PDF_STRUCTURE for a loop or excessive nesting.
    void EnumTerminalFormFields(
        std::vector<std::pair<DOD::ADP::Dictionary_InteractiveForm_FieldPtr, DOD::DAL::FormFieldDicType>>& fields)
        const;
    // The terminal fields with a widget on page `pageNumber`, each with that
    // widget. ERR_OUT_OF_RANGE for a page the document lacks.
    void EnumTerminalFormFields(std::vector<FieldWidgetPair>& pairs, unsigned int pageNumber) const;
    // The form's "DR" (may be empty); ERR_INCONSISTENCY without a form.
    DOD::ADP::Dictionary_ResourcePtr GetAcroFormResources() const;
    // The field's type by its own or its nearest ancestor's "FT" and "Ff".
    // ERR_WRONG_PARAM for an empty reference.
    static FieldType GetFieldType(DOD::ADP::Dictionary_InteractiveForm_FieldPtr field);

private:
    // Opens the PDF in `source` (the path constructor's steps after the
    // file is open).
    Document(const Options& options, DOD::IO::Stream::Ptr source, const bool analyse, ProgressMonitor* monitor,
             const std::string& password);
    void Open(const bool analyse, ProgressMonitor* monitor);
    // The pages and nodes of the page tree as object numbers, which a
    // document that builds its pages when asked reads them by.
    struct PagePlan;
    // Opens the PDF in `source` with the pages of `plan`, none built yet;
    // with `opening` (the library's opening of the same file by the
    // document the plan came from) the cross-reference table is that
    // document's, not read again.
    Document(const Options& options, DOD::IO::Stream::Ptr source, const std::string& password,
             std::shared_ptr<const PagePlan> plan,
             std::shared_ptr<const DOD::COS::Document::Opening> opening = nullptr);
    // The plan of this document's page tree; null where a page or node is
    // no object of its own or cannot be read.
    std::shared_ptr<const PagePlan> MakePagePlan() const;

    DOD::IO::Stream::Ptr m_Source;
    std::string m_Password;
    char m_PDFSubVersion = '0';
    DOD::ADP::Dictionary_CatalogPtr m_Catalog;
    DOD::ADP::Dictionary_PageTreeNodePtr m_PageTreeRoot;
    DOD::ADP::Dictionary_InteractiveFormPtr m_AcroForm;
    DOD::ADP::Dictionary_DocumentInformationPtr m_DocInfo;
    std::vector<std::shared_ptr<Font>> m_Fonts;
    // For each cached font, how many pages had been released when a page
    // last asked for it; and how many have been, the last one's number.
    std::vector<std::uint64_t> m_FontUses;
    std::uint64_t m_PagesReleased = 0;
    PageNumber m_LastReleased = 0;
    // How many objects the typed document listed after it last let go of
    // the entries nobody holds (PageReleased).
    std::size_t m_ListedAfterForgetting = 0;
    std::vector<std::shared_ptr<Image>> m_Images;
    std::vector<std::shared_ptr<Form>> m_Forms;
    std::shared_ptr<Draw> m_Draw;
    DOD::DAL::Core::Ptr m_Core;
    // Mapping the fallback font reads the installed fonts: a page that
    // never needs it does not wait for that.
    mutable std::mutex m_DefaultFontLock;
    mutable std::shared_ptr<Font> m_DefaultFont;
    std::unique_ptr<Options> m_DefaultFontOptions;

    // While Build opens the page tree: the pages' own measures that
    // classifying the tree's kids read on the way, by object.
    struct OpeningMeasures;
    OpeningMeasures* m_OpeningMeasures = nullptr;
    // How many of the library's objects read in part RecordNotedDamages has
    // taken.
    std::size_t m_PartlyReadObjectsTaken = 0;
    // In a document that builds its pages when asked: the plan, and the
    // values each node of it hands down, once worked out.
    std::shared_ptr<const PagePlan> m_Plan;
    struct PlanValues;
    mutable std::unique_ptr<PlanValues> m_PlanValues;
    // In a document that opened its file itself and builds its pages when
    // asked: the values each node of the library's index hands down.
    struct IndexValues;
    std::unique_ptr<IndexValues> m_IndexValues;
    // Sets the document up to build its pages when asked from the library's
    // index; false, nothing changed, where the index noted damage or holds
    // an unreadable page.
    bool OpenPagesWhenAsked(ProgressMonitorWrapper& progress);

    // The steps both constructors share once the core is set.
    void Build(const bool analyse, ProgressMonitor* monitor);
    // The version, catalog, page tree root, form and information
    // dictionary; ERR_WRONG_PARAM without a page tree.
    void ReadCatalog();
    // Refuses an edit in the custom spreadsheet mode; builds every page
    // not built yet before the first edit.
    void CheckEdit(const char* function, unsigned line);
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
