#pragma once
// The base of the typed markup annotations: title /T, pop-up /Popup,
// opacity /CA, rich text /RC, creation date, subject /Subj and the relation
// to another annotation (/IRT with /RT).
//
// The entries live in the markup part of the dictionary's own subtype. They
// can be read for every markup subtype, file attachments and sounds
// included, and written for all but those two; any other subtype fails
// with ERR_OBJ_NOT_SUPPORTED_OPERATION.
//
// CreatePopup gives an annotation that has a pop-up that pop-up; a new one is
// listed in the /Annots of the annotation's page (/P, else the page given at
// construction). RemovePopup takes it out of /Annots and out of the
// document.

#include "DOD/DAL/Annotation.h"
#include "DOD/DAL/Popup.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class MarkupAnnotation : public Annotation {
public:
    using Ptr = std::shared_ptr<MarkupAnnotation>;
    using ConstPtr = std::shared_ptr<const MarkupAnnotation>;

    // Longest rich text SetText takes, in UTF-16 code units.
    static constexpr std::size_t kMaxRichText = 10240;

    MarkupAnnotation(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~MarkupAnnotation() override;

    // /T; empty when absent. Setting an empty title where there is none
    // changes nothing.
    virtual Util::U16String GetTitle() const;
    virtual void SetTitle(const Util::U16String& title);
    // The pop-up /Popup names; empty when none. ERR_WRONG_PARAM when it is
    // a direct dictionary.
    virtual Popup::Ptr GetPopup() const;
    virtual Popup::Ptr CreatePopup();
    // ERR_INCONSISTENCY when /Popup names no pop-up of the page's /Annots.
    virtual void RemovePopup();
    // /CA (1 when absent). The setter refuses a negative value.
    virtual double GetOpacity() const;
    virtual void SetOpacity(double opacity);
    // /RC as a text string or a text stream. The setter stores a text
    // string, removes /RC for an empty text and refuses more than
    // kMaxRichText code units (ERR_NOT_IMPLEMENTED).
    virtual void GetText(Util::U16String& text) const;
    virtual void SetText(const Util::U16String& text);
    // /CreationDate; ERR_OBJECT_NOT_FOUND when absent.
    virtual Date GetCreationDate() const;
    // /Subj, as the title.
    virtual Util::U16String GetSubject() const;
    virtual void SetSubject(const Util::U16String& subject);
    // The annotation /IRT names, as the page makes it; empty without /IRT,
    // when it names no object of the document, or for a subtype without
    // class.
    virtual Annotation::Ptr GetRelatedTo() const;
    // /IRT becomes the given annotation's dictionary (not empty).
    virtual void SetRelatedTo(Annotation::Ptr annotation);
    // /RT: R (reply) or Group.
    virtual ADP::Dictionary_Annotation::Markup::RT GetRelationType() const;
    virtual void SetRelationType(ADP::Dictionary_Annotation::Markup::RT type);

    // True for free text, lines, polygons and polylines.
    bool IsFreeTextLineOrPoly() const;

protected:
    // The markup part for reading or for writing (ERR_OBJ_NOT_SUPPORTED_OPERATION
    // when the subtype has none that can be).
    const ADP::Dictionary_Annotation::Markup& ReadPart() const;
    ADP::Dictionary_Annotation::Markup& WritePart();
    // Sets a text entry: nothing when both the new and the stored text are
    // empty.
    void SetTextEntry(ADP::TextStringPtr ADP::Dictionary_Annotation::Markup::*member, const Util::U16String& text);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
