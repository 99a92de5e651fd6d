#pragma once
// The base of every typed annotation object of the document access layer.
//
// One object wraps one annotation dictionary of a page together with the
// page dictionary it was found on and the document core; it keeps nothing
// else. Every getter reads the typed dictionary, every setter writes into it
// through the typed layer's write step (undo backup and modified flag) and,
// unless said otherwise, stamps /M with the current local time. Setters that
// change what the annotation looks like drop /AP; for the kinds whose look
// this library draws itself (screens, movies, sounds and carets, see
// OwnAppearance.h) and which have one, that look is drawn again instead.
//
// Several objects may wrap one dictionary at once (the page makes a new one
// on every look-up); they see each other's changes. Objects that call into
// the page for relations (replies, groups, pop-ups) must be owned by a
// shared pointer.
//
// Every operation first checks that the object still has its dictionary
// (ERR_OBJECT_NOT_FOUND otherwise), then validates its arguments before it
// changes anything.
//
// The appearance-stream operations give subclasses the form that holds the
// drawing and its content as typed operators. A form found there may also be
// drawn by other annotations or forms: before it is rewritten it is copied,
// together with every indirect object on the way to it from /AP, so that
// only this annotation's look changes.
//
// Callers hold the document's lock around every call.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Date.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Page;
using PagePtr = std::shared_ptr<Page>;
class StickyNote;
class MarkupAnnotation;
class Popup;

// The inner indent of squares, circles, carets and free text: the 4th, 2nd,
// 1st and 3rd number of /RD. All four -1 means there is no /RD.
struct InnerIndent {
    double bottom = -1.0;
    double top = -1.0;
    double left = -1.0;
    double right = -1.0;
};

// /BE /S: no effect (S) or cloudy (C).
enum BorderEffect : std::int32_t { BE_NONE = 0, BE_CLOUDY = 1 };

// The review states of /State and the state models of /StateModel.
enum StickyNoteState : std::int32_t {
    SNS_NONE = 0,
    SNS_MARKED = 1,
    SNS_UNMARKED = 2,
    SNS_ACCEPTED = 3,
    SNS_REJECTED = 4,
    SNS_CANCELLED = 5,
    SNS_COMPLETED = 6,
};
enum StickyNoteStateModel : std::int32_t { SNSM_MARKED = 0, SNSM_REVIEW = 1 };

class Annotation : public std::enable_shared_from_this<Annotation> {
public:
    using Ptr = std::shared_ptr<Annotation>;
    using ConstPtr = std::shared_ptr<const Annotation>;

    // The names the annotation classes write and compare, by index: border
    // styles and effects (0-5), intents (6-8), file-attachment icons (9-12),
    // movie play modes (13-16), sound encodings (17-20) and icons (21-22),
    // sticky-note icons (23-29), free-text intents (30-31), review states
    // (32-38) and the state model Review (39).
    static const char* const m_Names[40];

    // ERR_WRONG_PARAM for an empty annotation or page reference and for a
    // direct annotation dictionary; ERR_INCONSISTENCY for an empty core.
    // The subtype is not looked at.
    Annotation(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    virtual ~Annotation();

    Annotation(const Annotation&) = delete;
    Annotation& operator=(const Annotation&) = delete;

    // /Rect as stored. The setter drops /AP (an own look is drawn again for
    // the new rectangle), stamps /M and stores the four numbers unchanged.
    virtual RectangleDoubles GetCoordinates() const;
    virtual void SetCoordinates(const RectangleDoubles& rect);
    // /Contents; empty when absent.
    virtual Util::U16String GetContents() const;
    virtual void SetContents(const Util::U16String& text);
    // A new page handle over the page given at construction.
    virtual PagePtr GetPage() const;
    // The position of that page in the page tree, from 1; 0 when the tree
    // does not hold it. ERR_WRONG_PARAM without a page tree.
    virtual std::uint32_t GetPageNumber() const;
    // /NM; empty when absent. The setter refuses an empty name and one
    // another annotation of the page has (ERR_WRONG_PARAM), and a page
    // without /Annots (ERR_INCONSISTENCY); the current name changes nothing.
    virtual Util::U16String GetName() const;
    virtual void SetName(const Util::U16String& name);
    // /M: as a date when it reads as one (text empty), else as its text
    // (date unset). ERR_OBJECT_NOT_FOUND when absent.
    virtual void GetModificationDate(Date& date, Util::U16String& text) const;
    // The numbers of /Border. The setters refuse a negative value
    // (ERR_WRONG_PARAM); they keep /M and /AP (a screen's look, which shows
    // the width, is drawn again).
    virtual double GetBorderLineWidth() const;
    virtual void SetBorderLineWidth(double width);
    virtual double GetBorderHorizontalRadii() const;
    virtual void SetBorderHorizontalRadii(double radius);
    virtual double GetBorderVerticalRadii() const;
    virtual void SetBorderVerticalRadii(double radius);
    // The dash array of /Border, of any length. The setter takes one to
    // three values, none negative and not all zero (ERR_WRONG_PARAM); it
    // keeps /AP (a screen's look, which shows the dashes, is drawn again).
    virtual std::vector<double> GetBorderDashPattern();
    virtual void SetBorderDashPattern(const std::vector<double>& dashes);
    // /C converted into the model and space: empty for no colour;
    // ERR_PDF_OBJECT_DAMAGED for 2 or more than 4 numbers. The setter takes
    // 0, 1, 3 or 4 components (ERR_WRONG_PARAM otherwise), always drops /AP
    // (an own look is drawn again in the new colour), and stores the colour
    // in DeviceGray, DeviceRGB or DeviceCMYK by the count; an unchanged
    // colour keeps /M.
    virtual std::vector<double> GetColor(ColorModel model, ColorSpace space) const;
    virtual void SetColor(ColorModel model, ColorSpace space, const std::vector<double>& components);

    // Stamps /M with the current local date and time.
    void SetModificationDate();

    // /F. GetFlag and SetFlag take one of the ten flag bits only
    // (ERR_WRONG_PARAM otherwise); the setters change nothing, /M included,
    // when the flags already are as asked.
    ADP::Dictionary_Annotation::F GetFlags() const;
    void SetFlags(ADP::Dictionary_Annotation::F flags);
    bool GetFlag(ADP::Dictionary_Annotation::F flag) const;
    void SetFlag(ADP::Dictionary_Annotation::F flag, bool value);

    // True for the subtypes whose markup entries can be written.
    bool IsMarkup() const;
    ADP::Dictionary_Annotation::Subtype GetAnnotationType() const;

    // Relations to other annotations, answered by the page. The object must
    // be owned by a shared pointer.
    //
    // A new sticky note in reply to this annotation (/IRT, /RT R), with a
    // pop-up whose parent it is.
    std::shared_ptr<StickyNote> AddReplay();
    // Removes the reply from the page (with its replies and pop-up).
    // ERR_OBJECT_NOT_FOUND for an empty pointer.
    void DeleteReplay(std::shared_ptr<MarkupAnnotation> reply);
    // The markup annotations of the page in reply to this one, and those
    // grouped with it, in /Annots order.
    std::vector<Ptr> GetReplayList();
    std::vector<Ptr> GetGroupList();
    // The first pop-up of the page whose /Parent is this annotation.
    std::shared_ptr<Popup> GetPopup();
    // The review state: that of the last sticky-note reply carrying one, so
    // that the state set is the state read. ERR_NOT_INITIALIZED when no
    // reply carries one.
    StickyNoteState GetAnnotationState();
    // Sets the state (and its model) on that reply, or on a new one.
    // ERR_WRONG_PARAM for a value above SNS_COMPLETED, before anything
    // changes.
    std::shared_ptr<StickyNote> SetAnnotationState(StickyNoteState state);

    // The three references the object holds.
    ADP::Dictionary_AnnotationPtr GetAnnotationDictionary() const { return m_Annotation; }
    ADP::Dictionary_PagePtr GetPageDictionary() const { return m_Page; }
    Core::Ptr GetCore() const { return m_Core; }

    // The form that holds the annotation's drawing: /AP /N, descending into
    // the first form XObject (by name) of each form's resources while there
    // is one; a form met again on the way ends the descent there. Empty
    // without /AP.
    ADP::Stream_XObject_FormPtr FindActiveAppearanceStream() const;
    // The form's content as typed operators; empty for an empty form.
    ADP::Content::Operators::Ptr LoadApStreamOperators(ADP::Stream_XObject_FormPtr form) const;
    // Writes the operators as the form's content (its /BBox, /Matrix and
    // /Resources stay). A form of this annotation's appearance reached
    // through indirect objects that may be shared is first copied with the
    // objects on its way, and `form` then names the copy; the copies (and
    // the forms made for the annotation) are its own and are edited in
    // place from then on, so repeated edits make no further copies.
    // ERR_OBJECT_NOT_FOUND for an empty form or operator list.
    void SaveOperatorsToApStream(ADP::Stream_XObject_FormPtr& form, ADP::Content::Operators::Ptr operators);
    // Makes the form (found by FindActiveAppearanceStream) this
    // annotation's own before it is edited in any way, as above; returns
    // the form to edit, marked modified.
    ADP::Stream_XObject_FormPtr MakeApStreamOwn(ADP::Stream_XObject_FormPtr form);

protected:
    ADP::Dictionary_AnnotationPtr m_Annotation;
    ADP::Dictionary_PagePtr m_Page;
    Core::Ptr m_Core;

    // ERR_OBJECT_NOT_FOUND, naming the caller, when the dictionary is gone.
    void CheckDictionary(const char* function, unsigned line) const;
    // Checks the dictionary as above, then runs `access` with the
    // annotation dictionary pinned; answers its result. The accessors of
    // one entry are written `return Locked(CORVANTA_HERE, [&] { ... });`.
    template <typename Access> auto Locked(const char* function, unsigned line, Access&& access) const
    {
        CheckDictionary(function, line);
        ADP::Memory::AutoLockPtr pin(m_Annotation);
        return access();
    }
    // The write step for the annotation dictionary.
    void MarkModified();
    // /IT of the kind's own part: 1 or 2 for the first or second of the
    // kind's two intent names, 0 when absent; ERR_PDF_SYNTAX, thrown as
    // `function`, for another name.
    static int IntentIndex(const ADP::NamePtr& it, const char* first, const char* second, const char* function,
                           unsigned line);
    // /IT of the kind's own part, `it`, becomes a direct name of its own
    // (one held by reference may be another's too), with the write step
    // and /M.
    void WriteIntent(ADP::NamePtr& it, const char* name);
    // Removes /AP when present.
    void DropAppearance();
    // /AP taken for writing (an indirect one itself, a direct one through
    // the annotation), made when missing.
    ADP::Dictionary_AppearancePtr WritableAppearance();
    // Runs `write`, a setter's edit of an entry the annotation's look shows
    // (which drops /AP or keeps it, as the setter says); a look this library
    // draws itself (DrawsOwnAppearance before the edit) is then drawn again
    // from the edited dictionary, so other readers keep showing the
    // annotation. Nothing is drawn when `write` throws.
    void RedrawOwnAppearanceAfter(const std::function<void()>& write);
    // The part of `subtype` held in `member` (ERR_OBJ_NOT_SUPPORTED_OPERATION
    // when the dictionary is of another subtype), for reading or editing.
    template <typename Part>
    const Part& PartOf(Part ADP::Dictionary_Annotation::*member, ADP::Dictionary_Annotation::Subtype subtype) const
    {
        const ADP::Dictionary_AnnotationPtr& annotation = m_Annotation;
        if (annotation->m_Subtype != subtype)
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        return annotation.operator->()->*member;
    }
    template <typename Part>
    Part& EditPartOf(Part ADP::Dictionary_Annotation::*member, ADP::Dictionary_Annotation::Subtype subtype)
    {
        if (m_Annotation->m_Subtype != subtype)
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        return m_Annotation.operator->()->*member;
    }

    // The page /P names, else the page given at construction.
    ADP::Dictionary_PagePtr OwnerPage() const;

    // The inner indent /RD held in `rd`, checked against /Rect
    // (ERR_INCONSISTENCY when it does not fit); all -1 without /RD.
    InnerIndent ReadInnerIndent(const ADP::RectangleDiffPtr& rd) const;
    // A colour array of the dictionary (/C, /IC): 0, 1, 3 or 4 numbers in
    // DeviceGray, DeviceRGB or DeviceCMYK. Read: converted into the model
    // and space, ERR_PDF_OBJECT_DAMAGED for another count. Write: 0, 1, 3
    // or 4 components (ERR_WRONG_PARAM otherwise), converted first; drops
    // /AP; an empty list empties the array without stamping /M; an
    // unchanged colour changes nothing else.
    std::vector<double> ReadDeviceColor(const std::vector<double>& stored, ColorModel model, ColorSpace space) const;
    void WriteDeviceColor(std::vector<double>& member, ColorModel model, ColorSpace space,
                          const std::vector<double>& components);

    // The border style /BS of the subtypes that have one, held in `bs`.
    // Edit: creates it with its defaults when absent, after the write step
    // (of /BS when it is indirect, else of the annotation dictionary);
    // `created` tells whether it was made.
    ADP::Dictionary_BorderStylePtr EditBorderStyle(ADP::Dictionary_BorderStylePtr& bs, bool* created = nullptr);
    // /S; ERR_NOT_INITIALIZED without /BS.
    ADP::Dictionary_BorderStyle::S ReadBorderStyle(const ADP::Dictionary_BorderStylePtr& bs) const;
    // Refuses a style above underline (ERR_WRONG_PARAM); stamps /M. A /BS
    // it creates takes the width and dash array of /Border; an existing one
    // keeps its own.
    void WriteBorderStyle(ADP::Dictionary_BorderStylePtr& bs, ADP::Dictionary_BorderStyle::S style);
    // /W; 1 without /BS, ERR_PDF_SYNTAX when negative.
    double ReadLineWidth(const ADP::Dictionary_BorderStylePtr& bs) const;
    // Refuses a negative width (ERR_WRONG_PARAM); drops /AP, stamps /M.
    void WriteLineWidth(ADP::Dictionary_BorderStylePtr& bs, double width);
    // /D with phase 0; ERR_OBJECT_NOT_FOUND without /BS.
    LineDashPattern ReadDashPattern(const ADP::Dictionary_BorderStylePtr& bs) const;
    // Refuses a phase other than 0 with `phaseError`; drops /AP, stamps /M;
    // /S is left as it is.
    void WriteDashPattern(ADP::Dictionary_BorderStylePtr& bs, const LineDashPattern& pattern, ErrorCode phaseError);

    // Checks `indent` against /Rect (ERR_INCONSISTENCY), drops /AP, marks
    // the dictionary modified and stores [left top right bottom] as reals in
    // a direct /RD. /M is left to the caller.
    void WriteInnerIndent(ADP::RectangleDiffPtr& rd, const InnerIndent& indent);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
