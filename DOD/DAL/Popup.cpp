/*
 * Routes the text, colour and modification date of a pop-up through ParentForDelegation and falls
 * back to the Annotation base class when that gives no parent. The parent is asked for again on
 * each such call. The open state and the link to the parent are stored in the pop-up's own
 * dictionary, and the operations on a pop-up's pop-up throw.
 */
#include "DOD/DAL/Popup.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Popup::Popup(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : Annotation(std::move(annotation), std::move(page), std::move(core))
{
}

Popup::~Popup() = default;

// Gives an empty pointer both for no parent and for a parent that is a pop-up, so callers need
// just one test.
Annotation::Ptr Popup::ParentForDelegation() const
{
    Annotation::Ptr parent = GetParentAnnotation();
    // A pop-up for a parent would hand the call on and on.
    if (parent && parent->GetAnnotationType() == ADP::Dictionary_Annotation::SUBTYPE_POPUP)
        return Annotation::Ptr();
    return parent;
}

Util::U16String Popup::GetContents() const
{
    CheckDictionary(CORVANTA_HERE);
    if (Annotation::Ptr parent = ParentForDelegation())
        return parent->GetContents();
    // The qualified name picks the base version; without it the call would come back to this
    // override.
    return Annotation::GetContents();
}

void Popup::SetContents(const Util::U16String& text)
{
    CheckDictionary(CORVANTA_HERE);
    // With a parent, the text goes to the parent alone and this method leaves the pop-up's own
    // entry as it was.
    if (Annotation::Ptr parent = ParentForDelegation())
        return parent->SetContents(text);
    Annotation::SetContents(text);
}

void Popup::GetModificationDate(Date& date, Util::U16String& text) const
{
    // Cleared before the check, so that an exception from it leaves empty results and not the
    // caller's old values.
    date = Date();
    text.clear();
    CheckDictionary(CORVANTA_HERE);
    if (Annotation::Ptr parent = ParentForDelegation())
        return parent->GetModificationDate(date, text);
    Annotation::GetModificationDate(date, text);
}

std::vector<double> Popup::GetColor(ColorModel model, ColorSpace space) const
{
    CheckDictionary(CORVANTA_HERE);
    if (Annotation::Ptr parent = ParentForDelegation())
        return parent->GetColor(model, space);
    return Annotation::GetColor(model, space);
}

void Popup::SetColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    CheckDictionary(CORVANTA_HERE);
    if (Annotation::Ptr parent = ParentForDelegation())
        return parent->SetColor(model, space, components);
    Annotation::SetColor(model, space, components);
}

bool Popup::GetIsOpen() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Boolean::Ptr open = m_Annotation->m_PopupOpen;
    return !open.IsEmpty() && open->Get();
}

void Popup::SetIsOpen(bool open)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    MarkModified();
    ADP::Boolean::Ptr stored = m_Annotation->m_PopupOpen;
    // An indirect boolean can be referenced from other places in the document, so it is replaced
    // by a new direct one; only a direct value is changed in place.
    if (stored.IsEmpty() || stored.IsIndirect())
        m_Annotation->m_PopupOpen.Reset(new ADP::Boolean(open));
    else
        m_Annotation->m_PopupOpen->Set(open);
}

void Popup::SetParentAnnotation(Annotation::Ptr parent)
{
    CheckDictionary(CORVANTA_HERE);
    // An empty parent is refused before anything is marked, so the link can be redirected here but
    // not removed.
    if (!parent)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    MarkModified();
    SetModificationDate();
    m_Annotation->m_PopupParent = parent->GetAnnotationDictionary();
}

Popup::Ptr Popup::GetPopup() const
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

Popup::Ptr Popup::CreatePopup()
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

void Popup::RemovePopup()
{
    throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
