#pragma once
// One page of a PDF as a conversion page: the typed page dictionary, the
// resources, media box, crop box and rotation it has or inherits from the
// page tree, its user unit, its "Annots", and, on demand, its content
// operators, its resource object (PDF::Resource) and its web links.
//
// Measures: the crop box, else the media box, else 612 x 792, each edge
// times the user unit, give Width, Length (truncated) and OffsetX, OffsetY
// (truncated toward zero), all clamped to their fields. A box holding a
// non-finite number counts as absent, a "UserUnit" that is no positive
// finite number reads as 1. "Rotate" is brought into 0..359 and taken only
// when it is 0, 90, 180 or 270. A page without any resources gets empty
// ones.
//
// The page kind (image page or text page) is asked of the basic content
// analysis once, on first request; it never fails: content the analysis
// cannot read counts as what it showed up to there.
//
// Callers hold the PDF library's document lock; nothing here locks.

#include "converter/Page.h"
#include "converter/Types.h"

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/COS/DamageScope.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/PageMeasures.h"
#include "DOD/DAL/Rendering/Renderer.h"

#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Document;
class Resource;

class Page : public VUD::Page {
public:
    using Ptr = std::shared_ptr<Page>;

    // The entries of a page dictionary that measure the page, as the page
    // holds them (DOD/DAL/PageMeasures.h).
    using OwnMeasures = DOD::DAL::PageOwnMeasures;

    // Page `number` of `document` over `page`; the four values are what the
    // page tree hands down (each may be empty) and give way to the page's
    // own entries. `known`, when given, holds the own entries read from the
    // page's object as the file holds it, which a page not built yet then
    // takes instead of reading them. `ancestors`, when given, are the page
    // tree nodes above the page, nearest first, as the document's tree
    // holds them: the page then measures and renders by them and never asks
    // the library for its index of the whole tree (a document that builds
    // its pages when asked knows them). ERR_WRONG_PARAM for a null document
    // or core, an empty page or number 0.
    Page(DOD::DAL::Core::Ptr core, DOD::ADP::Dictionary_PagePtr page, DOD::ADP::RectanglePtr mediaBox,
         DOD::ADP::RectanglePtr cropBox, DOD::ADP::Dictionary_ResourcePtr resources, DOD::ADP::IntegerPtr rotate,
         Document* document, const PageNumber number, const OwnMeasures* known = nullptr,
         const std::vector<DOD::ADP::Dictionary_PageTreeNodePtr>* ancestors = nullptr);
    ~Page() override;

    // Determined once (see above); the monitor is not used.
    PageKind GetPageKind(ProgressMonitor* monitor) override;
    // The user unit times `scale` (Measures above): drops the drawing, the
    // tokenizer, the held content and the page's cached token and search
    // positions when the scale changes. The rotation stays as it is.
    bool SetOutputScale(double scale) override;
    // Builds the page's web links anew, gives it a tokenizer, and holds its
    // content operators.
    void Load() override;
    void Unload();
    // Drops the held content, then flushes the base, then clears the
    // resource object's caches.
    void Flush(bool flushDrawing, bool dropTokenizer) override;
    // Drops the held content, the resource object, the web links and what
    // Bind took, and lets the typed page and the objects only it held (its
    // annotations among them) go where they are unchanged (read again from the file when the page is next used). Over
    // the application's library document too: the application holds the
    // document locked while it converts, and what it changed, pinned or
    // shares stays (ADP::ReleaseUnchanged).
    void Release() override;
    // The base's conditions, at the file's own scale.
    bool CanBeBuiltAgain() const override;
    void LoadResources();
    void UnloadResources();

    // Renders the rectangle x1..x2, y1..y2 (page units from the lower-left
    // corner of the crop box, else media box, the nearest found up the tree)
    // turned clockwise by `rotation` (Page::ReduceRenderRotation) at `dpi`,
    // rows bottom-up. ERR_WRONG_PARAM for x1 > x2 or y1 > y2 or a bad
    // rotation; ERR_NOT_ENOUGH_MEMORY above kMaxRenderBytes.
    PixelBuffer Render(double x1, double y1, double x2, double y2, unsigned short rotation, unsigned short dpi,
                       bool colour, unsigned int& width, unsigned int& height, unsigned int& stride) override;
    // Render, with the annotations the screen shows drawn over the content
    // as their appearances (their flags and optional content decide).
    PixelBuffer RenderShown(double x1, double y1, double x2, double y2, unsigned short rotation, unsigned short dpi,
                            bool colour, unsigned int& width, unsigned int& height, unsigned int& stride) override;

    // After the page's boxes or rotation changed in the PDF: drops what was
    // drawn and cached of it and measures it again (the kind, the links and
    // the resource object stay). ERR_OBJ_NOT_SUPPORTED_OPERATION in the
    // custom spreadsheet mode.
    void OnMetricsChanged();
    // Moves the page number by `delta`. ERR_OBJ_NOT_SUPPORTED_OPERATION in
    // the custom spreadsheet mode, ERR_WRONG_PARAM (extra delta) when the
    // number would not be positive.
    void UpdateNo(const std::int32_t delta);
    // The widgets of "Annots", in array order; `widgets` is emptied first.
    void EnumWidgets(std::vector<DOD::ADP::Dictionary_InteractiveForm_FieldPtr>& widgets) const;
    // The page's "Annots" (empty when it has none).
    DOD::ADP::Dictionary_Page::Annotations::Ptr GetAnnots() const;

    DOD::ADP::Dictionary_PagePtr GetPageDictionary() const { return m_Page; }
    DOD::ADP::Dictionary_ResourcePtr GetResources() const;
    DOD::DAL::Content::Ptr GetContent() const { return m_Content; }
    std::shared_ptr<Resource> GetCurrentResources() const { return m_ResourceObject; }
    void SetCurrentResources(std::shared_ptr<Resource> resources) { m_ResourceObject = std::move(resources); }
    double GetUserUnit() const { return m_UserUnit; }
    // x0, y0, x1, y1 of the box the page is measured by, as the PDF holds it.
    const double* GetPageBox() const { return m_Box; }
    Document* GetPDFDocument() const { return m_Document; }
    // What records, on `document`'s skipped list, each object that the file
    // holds only in part (its data ends inside it, and it is read as far as
    // it goes) or that is read without a value nested past the reader's
    // limit, as reads meet it: once, as an item of no page, since many
    // pages may use it. Listens while pages are loaded and drawn and while
    // the document is opened.
    static DOD::COS::DamageScope::Listener CutObjectRecorder(VUD::Document& document);
    // Records one damage as CutObjectRecorder's listener does.
    static void RecordDamage(VUD::Document& document, const DOD::COS::Document::Damage& damage);
    // Records a failure of the page renderer that left a resource out of a
    // picture of page `page`: an image, a shading, a pattern or a font whose
    // text the picture lacks (of no page, as it may be shown on many pages),
    // or, without an object of its own (an inline image, a direct font), an
    // item of the page numbered `zOrder`. Failures
    // that name no resource are not recorded here.
    static void RecordUnreadResource(VUD::Document& document, PageNumber page,
                                     const DOD::DAL::Rendering::RenderError& error, std::int32_t zOrder);

private:
    PixelBuffer RenderPicture(double x1, double y1, double x2, double y2, unsigned short rotation, unsigned short dpi,
                              bool colour, bool annotations, unsigned int& width, unsigned int& height,
                              unsigned int& stride);
    void RecordUnreadParts(const DOD::DAL::Content& content) const;
    // A place in the page tree that holds no readable page converts as an
    // empty page: recorded as a skipped page; true for such a page.
    bool RecordUnreadablePage() const;

    Document* m_Document;
    DOD::DAL::Core::Ptr m_Core;
    DOD::ADP::Dictionary_PagePtr m_Page;
    // The resources the page inherits, and what Bind takes from the typed
    // page the first time it is needed.
    DOD::ADP::Dictionary_ResourcePtr m_InheritedResources;
    mutable bool m_Bound = false;
    // The nodes above the page when the document gave them (see above).
    bool m_AncestorsGiven = false;
    std::vector<DOD::ADP::Dictionary_PageTreeNodePtr> m_Ancestors;
    // Those nodes: the given ones, else the library's tree's.
    std::vector<DOD::ADP::Dictionary_PageTreeNodePtr> Ancestors() const;
    mutable DOD::ADP::Dictionary_ResourcePtr m_Resources;
    mutable DOD::ADP::Dictionary_Page::Annotations::Ptr m_Annots;
    std::shared_ptr<Resource> m_ResourceObject;
    DOD::DAL::Content::Ptr m_Content;
    double m_Box[4] = {0, 0, 612, 792};
    double m_UserUnit = 1.0;
    // The file's user unit, and the scale the page is drawn at
    // (SetOutputScale); m_UserUnit is their product.
    double m_FileUserUnit = 1.0;
    double m_OutputScale = 1.0;
    // Width, Length, OffsetX and OffsetY from the box and m_UserUnit.
    void ApplyUserUnit();

    // Sets the box, rotation, user unit and the base's measures from the
    // page's own entries `own`: the library's crop box in force where the
    // document's tree holds the page, else the page's own boxes or those
    // handed down (`mediaBox`, `cropBox`); `rotate` is the rotation in force.
    void Measure(const OwnMeasures& own, const DOD::ADP::RectanglePtr& mediaBox, const DOD::ADP::RectanglePtr& cropBox,
                 const DOD::ADP::IntegerPtr& rotate);
    // Takes the annotations and resources from the typed page, once.
    void Bind() const;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
