#pragma once
// The typed pop-up annotation: a window that belongs to a parent annotation
// through /Parent. Its text, colour and modification date are its parent's:
// those operations act on the parent when there is one the page makes
// objects for, else on the pop-up's own dictionary.
//
// A pop-up has no pop-up of its own: GetPopup, CreatePopup and RemovePopup
// fail with ERR_OBJ_NOT_SUPPORTED_OPERATION.

#include "DOD/DAL/Annotation.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Popup : public Annotation {
public:
    using Ptr = std::shared_ptr<Popup>;
    using ConstPtr = std::shared_ptr<const Popup>;

    Popup(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~Popup() override;

    Util::U16String GetContents() const override;
    void SetContents(const Util::U16String& text) override;
    void GetModificationDate(Date& date, Util::U16String& text) const override;
    std::vector<double> GetColor(ColorModel model, ColorSpace space) const override;
    void SetColor(ColorModel model, ColorSpace space, const std::vector<double>& components) override;

    // /Open; false when absent. The setter keeps /M.
    bool GetIsOpen() const;
    void SetIsOpen(bool open);
    // The annotation /Parent names, as the page makes it; empty without
    // /Parent, when it names no object of the document, or for a subtype
    // without class.
    Annotation::Ptr GetParentAnnotation() const;
    // /Parent becomes the annotation's dictionary (not empty); the parent's
    // /Popup is not changed.
    void SetParentAnnotation(Annotation::Ptr parent);

    virtual Ptr GetPopup() const;
    virtual Ptr CreatePopup();
    virtual void RemovePopup();

private:
    // The parent that speaks for the pop-up: the object the page makes for
    // /Parent, unless that is another pop-up; empty otherwise.
    Annotation::Ptr ParentForDelegation() const;
};

using PopupPtr = Popup::Ptr;

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
