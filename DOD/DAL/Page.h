#pragma once
// The document access layer's handle to one page of an open document: the
// document core and the page's typed dictionary. It answers the five page
// boxes, the rotation, the user unit, the page's number and its last-modified
// date. It caches nothing: every query reads the page dictionary at the time
// of the call, so all handles of one page see each other's changes at once.
// Two handles denote the same page when they hold the same page object.
//
// Inheritance: the media box, the crop box and the rotation a page lacks come
// from the nearest page-tree node above it that has them. "Above" is where
// the tree holds the page (the nodes whose "Kids" lead to it), which is also
// where viewers look; only a page the tree does not hold climbs its "Parent"
// chain (a loop there ends the climb). Without any such entry the media box
// is [0 0 612 792], the crop box the media box, the rotation 0; the bleed,
// trim and art boxes are never inherited and fall back to the crop box.
// A box of no area (empty, of zero width or height) or with a number that
// is not finite counts as absent, as other readers take it: the media box
// then comes from above, else is US Letter; any other box of no area falls
// back as an absent one does. Where the media box fell back so, the crop,
// bleed, trim and art boxes are clipped to the media box in force (one with
// nothing inside it counts as absent), as other readers clip them; no box is
// clipped to another otherwise.
//
// Writing: each setter writes the page's own entry, through the page's write
// step (undo record, modified mark), and never a node above it: setting the
// crop box of a page that inherits one gives that page a box of its own and
// leaves the node, and every other page below it, as they were. A setter
// given the value already in force writes nothing; setting the rotation a
// page inherits leaves it without an entry of its own. Boxes are stored in
// the caller's corner order, unchecked; a box read from a file comes with
// its corners in lower-left, upper-right order.
//
// Callers hold the document lock around every call.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Date.h"
#include "DOD/DAL/PageMeasures.h"
#include "DOD/DAL/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Annotation;
class ContentEditor;
class MarkupAnnotation;
class Popup;
class StickyNote;
class Highlight;
class Underline;
class Squiggly;
class StrikeOut;
class Caret;
class Link;
class Line;
class FreeText;
class Polygon;
class PolyLine;
class FileAttachment;
class Square;
class Circle;
class Ink;
class Screen;
class Movie;
class Sound;
class Stamp;
class Watermark;
class FormField;
class Text;
class CheckBox;
class RadioButton;
class ComboBox;
class ListBox;
class PushButton;

// The seven members of the page for the annotations of one class: by
// position among the annotations of its subtype, by "NM", the position of
// an object, a new one, removal by position and by name, and the list.
// Declared here for a class, defined with CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE
// (PageAnnotationFamily.h).
#define CORVANTA_PAGE_ANNOTATION_FAMILY(T, LIST)                                                                       \
    std::shared_ptr<T> Get##T(std::uint32_t index) const;                                                              \
    std::shared_ptr<T> Get##T(const Util::U16String& name) const;                                                      \
    std::uint32_t Get##T##Index(const std::shared_ptr<T>& annotation) const;                                           \
    std::shared_ptr<T> Add##T(const Util::U16String& name);                                                            \
    void Remove##T(std::uint32_t index);                                                                               \
    void Remove##T(const Util::U16String& name);                                                                       \
    std::vector<std::shared_ptr<T>> LIST() const;

// A new field of a form-field class with its widget on the page, declared
// here and defined with CORVANTA_PAGE_FORM_FIELD_DEFINE (PageAnnotationFamily.h).
#define CORVANTA_PAGE_FORM_FIELD(T)                                                                                    \
    std::shared_ptr<T> Add##T(const Util::U16String& name, const RectangleDoubles& rect);

// One more widget, at `rect` on this page, for the field of `other` (a
// field class whose fields group widgets).
#define CORVANTA_PAGE_FORM_FIELD_GROUP(T)                                                                              \
    std::shared_ptr<T> Add##T(const std::shared_ptr<T>& other, const RectangleDoubles& rect);

class Page {
public:
    using Ptr = std::shared_ptr<Page>;
    using ConstPtr = std::shared_ptr<const Page>;

    // ERR_WRONG_PARAM when the core or the page reference is empty.
    Page(Core::Ptr core, ADP::Dictionary_PagePtr page);
    virtual ~Page();

    // The same page object.
    bool operator==(const Page& other) const;
    bool operator!=(const Page& other) const { return !(*this == other); }
    bool IsValid() const { return m_Core && !m_Page.IsEmpty(); }

    Core::Ptr GetCore() const { return m_Core; }
    ADP::Dictionary_PagePtr GetPageDictionary() const { return m_Page; }

    // The 1-based number in document order. ERR_INCONSISTENCY when the
    // catalog has no "Pages"; ERR_OBJECT_NOT_FOUND when the tree does not
    // hold the page.
    std::uint32_t GetPageNo() const;
    // "LastModified"; ERR_OBJECT_NOT_FOUND when the page has none.
    Date GetLastModified() const;
    // The token view of the page's content (the core's content of the page).
    std::shared_ptr<ContentEditor> GetContentEditor() const;

    // The page's own "UserUnit" (1 when it has none).
    double GetUserUnit() const;
    void SetUserUnit(double unit);

    void GetMediaBox(RectangleDoubles& box) const;
    void SetMediaBox(const RectangleDoubles& box);
    void GetCropBox(RectangleDoubles& box) const;
    void SetCropBox(const RectangleDoubles& box);
    void GetBleedBox(RectangleDoubles& box) const;
    void SetBleedBox(const RectangleDoubles& box);
    void GetTrimBox(RectangleDoubles& box) const;
    void SetTrimBox(const RectangleDoubles& box);
    void GetArtBox(RectangleDoubles& box) const;
    void SetArtBox(const RectangleDoubles& box);

    // Degrees clockwise, 0, 90, 180 or 270: the "Rotate" in force brought
    // into 0..359 (-90 is 270). ERR_PDF_SYNTAX (extra: that angle) when it is
    // no multiple of 90.
    std::uint16_t GetRotation() const;
    // Stores `angle` modulo 360 as the page's own "Rotate" unless that is
    // already the rotation in force. ERR_WRONG_PARAM (extra: the angle
    // modulo 360) when it is no multiple of 90.
    void SetRotation(std::uint16_t angle);

    // --- Annotations (PageAnnotations.cpp) -------------------------------------
    //
    // "Annots" holds widgets (form fields) and other annotations; these
    // members see the annotations only, in array order, widgets keeping
    // their places. Positions by subtype count the annotations of that
    // subtype; entry positions count every item. Names are "NM", compared
    // unit by unit; annotations without one are passed over. Objects are new
    // on every call and compare by their dictionaries. A page without
    // "Annots" lists nothing; a removal takes out only its items and objects.
    // ERR_OBJECT_NOT_FOUND for a handle without page.

    using Subtype = ADP::Dictionary_Annotation::Subtype;
    using AnnotationPtr = std::shared_ptr<Annotation>;
    using Annotations = std::vector<AnnotationPtr>;

    // The object of the class made for the dictionary's subtype (the nearest
    // base built so far); empty for an empty reference, a subtype the
    // factory makes nothing for (PrinterMark, TrapNet, Watermark, 3D,
    // unknown) and a direct dictionary, which no object can stand for.
    AnnotationPtr CreateAnnotationObject(ADP::Dictionary_AnnotationPtr annotation) const;
    // ERR_WRONG_PARAM without "Annots", ERR_OUT_OF_RANGE beyond the
    // annotations of the subtype; by name ERR_WRONG_PARAM for an empty name,
    // ERR_OBJECT_NOT_FOUND for no match.
    ADP::Dictionary_AnnotationPtr GetAnnotation(Subtype subtype, std::uint32_t index) const;
    ADP::Dictionary_AnnotationPtr GetAnnotation(Subtype subtype, const Util::U16String& name) const;
    // A new indirect annotation at the end of "Annots" with "P", "NM" when a
    // name is given (ERR_WRONG_PARAM when an annotation of the page has it),
    // a creation date for the markup subtypes and the default appearance of
    // free text.
    ADP::Dictionary_AnnotationPtr AddAnnotation(Subtype subtype, const Util::U16String& name);
    // The annotation alone: its pop-up and replies stay.
    void RemoveAnnotation(Subtype subtype, std::uint32_t index);
    void RemoveAnnotation(Subtype subtype, const Util::U16String& name);
    std::vector<ADP::Dictionary_AnnotationPtr> EnumerateAnnotations(Subtype subtype) const;
    // Text, FreeText to Ink, Popup, FileAttachment and Sound.
    std::vector<ADP::Dictionary_AnnotationPtr> EnumerateMarkupAnnotations() const;
    // The first pop-up whose parent is the annotation; empty when none.
    // ERR_OBJECT_NOT_FOUND without "Annots".
    std::shared_ptr<Popup> FindPopUp(AnnotationPtr annotation) const;
    // The markup annotations in reply to the annotation ("IRT" with "RT" R),
    // and those grouped with it ("RT" Group).
    Annotations FindReplays(AnnotationPtr annotation) const;
    Annotations FindGroup(AnnotationPtr annotation) const;
    // Whether any markup annotation of the page is grouped with another
    // ("IRT" with "RT" Group): one walk, so that a page without groups needs
    // no group search per annotation.
    bool HasGroupedAnnotations() const;
    bool ContainsADPAnnot(std::vector<ADP::Dictionary_AnnotationPtr>& list,
                          ADP::Dictionary_AnnotationPtr annotation) const;

    // What a reader shows as the page's own annotations: no widgets, no
    // pop-ups, no replies or other "IRT" annotations.
    Annotations EnumerateAnnotations() const;
    // The object of the entry at `index` of "Annots"; empty for a widget or
    // a subtype without class. ERR_OBJECT_NOT_FOUND beyond the entries.
    AnnotationPtr GetAnnotation(std::uint32_t index) const;
    // The entry position of the annotation; ERR_OBJECT_NOT_FOUND when the
    // page does not hold it.
    std::uint32_t GetAnnotationIndex(AnnotationPtr annotation) const;
    // Removes the annotation with its replies (and theirs) and its pop-up;
    // a watermark also takes the first drawing of its image out of the
    // page content.
    // ERR_ABORTED without "Annots", ERR_OBJECT_NOT_FOUND when the page does
    // not hold it; a reply chain that loops is ERR_PDF_STRUCTURE.
    void RemoveAnnotation(AnnotationPtr annotation);
    // Removes the entry's annotation with its replies, not its pop-up; a
    // widget or an entry without class is left. ERR_OUT_OF_RANGE beyond the
    // entries.
    void RemoveAnnotation(std::uint32_t index);

    CORVANTA_PAGE_ANNOTATION_FAMILY(StickyNote, EnumerateStickyNotes)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Highlight, EnumerateHighlight)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Underline, EnumerateUnderline)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Squiggly, EnumerateSquiggly)
    CORVANTA_PAGE_ANNOTATION_FAMILY(StrikeOut, EnumerateStrikeOut)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Caret, EnumerateCaret)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Popup, EnumeratePopup)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Link, EnumerateLinks)
    CORVANTA_PAGE_ANNOTATION_FAMILY(FreeText, EnumerateFreeText)
    // A new free text with the default appearance `appearance` in place of
    // the one every new free text gets; ERR_WRONG_PARAM for an empty one,
    // before anything is made.
    std::shared_ptr<FreeText> AddFreeText(const Util::U16String& name, Std::String appearance);
    CORVANTA_PAGE_ANNOTATION_FAMILY(Line, EnumerateLine)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Polygon, EnumeratePolygon)
    CORVANTA_PAGE_ANNOTATION_FAMILY(PolyLine, EnumeratePolyLine)
    CORVANTA_PAGE_ANNOTATION_FAMILY(FileAttachment, EnumerateFileAttachments)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Square, EnumerateSquare)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Circle, EnumerateCircle)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Ink, EnumerateInk)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Screen, EnumerateScreens)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Movie, EnumerateMovies)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Sound, EnumerateSounds)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Stamp, EnumerateStamp)
    CORVANTA_PAGE_ANNOTATION_FAMILY(Watermark, EnumerateWatermark)

    // --- Form fields (PageFormFields.cpp) ---------------------------------------
    //
    // The page's form fields are pairs of a terminal field of the document's
    // form and one of its widgets on this page, in form order. Widgets of no
    // field of the form, and a field's widgets on other pages, make no pair.

    using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
    struct FieldWidgetPair {
        FieldPtr field;
        FieldPtr widget; // the field itself when merged
    };

    // The widget items of "Annots" (0 without a form).
    std::uint32_t GetNumberOfFormFields() const;
    // The field of the pair at `position`. ERR_OBJECT_NOT_FOUND without a
    // form or "Annots", ERR_OUT_OF_RANGE (extra: the position) beyond the
    // pairs, ERR_PDF_UNSUPPORTED_FEATURE for a signature field.
    std::shared_ptr<FormField> GetFormField(std::uint32_t position) const;
    // One object per pair; signature fields are left out.
    std::vector<std::shared_ptr<FormField>> EnumerateFormFields() const;
    // Returns how many entries of the form's /Fields were left out as
    // damaged (Core::EnumTerminalFormFields).
    std::size_t EnumTerminalFormFields(std::vector<FieldWidgetPair>& pairs) const;
    void EnumWidgets(std::vector<FieldPtr>& widgets) const;
    // The object of the class of the field's type. ERR_WRONG_PARAM for an
    // empty reference; the errors of FormField::GetFieldType.
    std::shared_ptr<FormField> CreateConcreteFormField(FieldPtr field, FieldPtr widget) const;
    // Whether a field at the top of the form, or below unnamed nodes, has the
    // partial name.
    bool NameExists(const Util::U16String& name) const;
    static bool NameExists(FieldPtr field, const Util::U16String& name);
    // Removes the widget from "Annots" (and "Annots" when it empties) and
    // from the document, and every field node it leaves without kids, up to
    // the form itself. ERR_INCONSISTENCY when the widget is not on the page
    // or not among its parent's kids.
    void RemoveFormField(FieldPtr field, FieldPtr widget);
    // ERR_OBJECT_NOT_FOUND without "Annots", ERR_OUT_OF_RANGE beyond the
    // pairs.
    void RemoveFormField(std::uint32_t position);
    // ERR_WRONG_PARAM for an empty pointer, ERR_OBJECT_NOT_FOUND for an
    // object without field or widget.
    void RemoveFormField(std::shared_ptr<FormField> field);

    CORVANTA_PAGE_FORM_FIELD(Text)
    CORVANTA_PAGE_FORM_FIELD(CheckBox)
    CORVANTA_PAGE_FORM_FIELD_GROUP(CheckBox)
    CORVANTA_PAGE_FORM_FIELD(RadioButton)
    CORVANTA_PAGE_FORM_FIELD_GROUP(RadioButton)
    CORVANTA_PAGE_FORM_FIELD(ComboBox)
    CORVANTA_PAGE_FORM_FIELD(ListBox)
    CORVANTA_PAGE_FORM_FIELD(PushButton)

protected:
    Core::Ptr m_Core;
    ADP::Dictionary_PagePtr m_Page;

    // ERR_OBJECT_NOT_FOUND without page reference.
    void CheckPage(const char* function, unsigned line) const;

    // What the per-class members are made of (PageAnnotationFamily.h).
    template <typename T> std::shared_ptr<T> Wrap(const ADP::Dictionary_AnnotationPtr& annotation) const;
    template <typename T> std::uint32_t IndexOf(Subtype subtype, const std::shared_ptr<T>& annotation) const;
    template <typename T> std::vector<std::shared_ptr<T>> ListOf(Subtype subtype) const;
    template <typename T> std::shared_ptr<T> AddOf(Subtype subtype, const Util::U16String& name);
    template <typename T> std::shared_ptr<T> AddFieldOf(const Util::U16String& name, const RectangleDoubles& rect);

private:
    void RemoveWithReplies(const AnnotationPtr& annotation, bool withPopup, std::vector<const void*>& inside);
    void EraseAnnotsItem(std::size_t index);
};

// The crop box in force on `page` whose own entries are `own` (read once by
// a caller that measures many pages), by the rules of Page::GetCropBox: the
// usable crop box it has or inherits, clipped to the media box where that
// fell back, else the media box in force. Callers hold the document lock.
void GetCropBoxInForce(Core& core, const ADP::Dictionary_PagePtr& page, const PageOwnMeasures& own,
                       RectangleDoubles& box);
// The same for a page whose tree nodes above it, nearest first, the caller
// knows (a document that reads only the pages it converts and the nodes
// above them): the page tree is not walked.
void GetCropBoxInForce(const std::vector<ADP::Dictionary_PageTreeNodePtr>& ancestors, const PageOwnMeasures& own,
                       RectangleDoubles& box);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
