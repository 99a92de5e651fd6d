#include "DOD/DAL/MarkupAnnotation.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Subtypes = ADP::Dictionary_Annotation;

// Appends the annotation to the page's /Annots, made when absent.
void AppendToAnnots(ADP::Dictionary_PagePtr page, const ADP::Dictionary_AnnotationPtr& annotation)
{
    ADP::Memory::AutoLockPtr pin(page);
    auto annots = page->m_Annots;
    if (annots.IsEmpty()) {
        page.MarkModified();
        page->m_Annots.Reset(new ADP::Dictionary_Page::Annotations());
        annots = page->m_Annots;
    } else if (annots.IsIndirect()) {
        annots.MarkModified();
    } else {
        page.MarkModified();
    }
    annots->push_back(ADP::Dictionary_Page::Annotations::Item(ADP::Dictionary_InteractiveForm_FieldPtr(), annotation));
}

} // namespace

MarkupAnnotation::MarkupAnnotation(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page,
                                   Core::Ptr core)
    : Annotation(std::move(annotation), std::move(page), std::move(core))
{
}

MarkupAnnotation::~MarkupAnnotation() = default;

const ADP::Dictionary_Annotation::Markup& MarkupAnnotation::ReadPart() const
{
    const ADP::Dictionary_Annotation::Markup* part =
        static_cast<const ADP::Dictionary_AnnotationPtr&>(m_Annotation)->MarkupPart();
    if (!part)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return *part;
}

ADP::Dictionary_Annotation::Markup& MarkupAnnotation::WritePart()
{
    const Subtypes::Subtype subtype = m_Annotation->m_Subtype;
    ADP::Dictionary_Annotation::Markup* part = m_Annotation->MarkupPart();
    if (!part || subtype == Subtypes::SUBTYPE_FILE_ATTACHMENT || subtype == Subtypes::SUBTYPE_SOUND)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return *part;
}

void MarkupAnnotation::SetTextEntry(ADP::TextStringPtr ADP::Dictionary_Annotation::Markup::*member,
                                    const Util::U16String& text)
{
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStringPtr stored = WritePart().*member;
    const bool storedEmpty = stored.IsEmpty() || stored->Value.empty();
    if (text.empty() && storedEmpty)
        return;
    MarkModified();
    SetModificationDate();
    (WritePart().*member).Reset(new ADP::TextString(text));
}

Util::U16String MarkupAnnotation::GetTitle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStringPtr title = ReadPart().m_T;
    return title.IsEmpty() ? Util::U16String() : title->Value;
}

void MarkupAnnotation::SetTitle(const Util::U16String& title)
{
    CheckDictionary(CORVANTA_HERE);
    SetTextEntry(&ADP::Dictionary_Annotation::Markup::m_T, title);
}

Util::U16String MarkupAnnotation::GetSubject() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStringPtr subject = ReadPart().m_Subj;
    return subject.IsEmpty() ? Util::U16String() : subject->Value;
}

void MarkupAnnotation::SetSubject(const Util::U16String& subject)
{
    CheckDictionary(CORVANTA_HERE);
    SetTextEntry(&ADP::Dictionary_Annotation::Markup::m_Subj, subject);
}

Popup::Ptr MarkupAnnotation::GetPopup() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_AnnotationPtr popup = ReadPart().m_Popup;
    if (popup.IsEmpty())
        return Popup::Ptr();
    return std::make_shared<Popup>(popup, m_Page, m_Core);
}

Popup::Ptr MarkupAnnotation::CreatePopup()
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WritePart();
    // One pop-up per annotation: a second would leave the first listed in
    // /Annots with nothing naming it.
    if (!WritePart().m_Popup.IsEmpty())
        return GetPopup();
    ADP::Dictionary_PagePtr page = OwnerPage();
    ADP::Dictionary_AnnotationPtr popup(new ADP::Dictionary_Annotation());
    popup->m_Subtype = Subtypes::SUBTYPE_POPUP;
    popup->m_PopupParent = m_Annotation;
    popup->m_P = page;
    m_Core->TypedDocument.AddNewObject(popup);
    MarkModified();
    SetModificationDate();
    WritePart().m_Popup = popup;
    AppendToAnnots(page, popup);
    return std::make_shared<Popup>(popup, m_Page, m_Core);
}

void MarkupAnnotation::RemovePopup()
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_AnnotationPtr popup = WritePart().m_Popup;
    ADP::Dictionary_PagePtr page = OwnerPage();
    ADP::Memory::AutoLockPtr pagePin(page);
    auto annots = page->m_Annots;
    if (popup.IsEmpty() || annots.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr annotsPin(annots);
    std::size_t index = annots->size();
    for (std::size_t i = 0; i < annots->size(); ++i) {
        if (annots->operator[](i).Value2.GetRef() == popup.GetRef()) {
            index = i;
            break;
        }
    }
    if (index == annots->size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    MarkModified();
    SetModificationDate();
    if (annots.IsIndirect())
        annots.MarkModified();
    else
        page.MarkModified();
    annots->erase(annots->begin() + static_cast<std::ptrdiff_t>(index));
    if (popup.IsIndirect())
        m_Core->TypedDocument.DeleteObject(popup);
    WritePart().m_Popup.Reset(nullptr);
}

double MarkupAnnotation::GetOpacity() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadPart().m_CA;
}

void MarkupAnnotation::SetOpacity(double opacity)
{
    CheckDictionary(CORVANTA_HERE);
    if (!(opacity >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (WritePart().m_CA == opacity)
        return;
    MarkModified();
    SetModificationDate();
    WritePart().m_CA = opacity;
}

void MarkupAnnotation::GetText(Util::U16String& text) const
{
    text.clear();
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_Annotation::Markup& part = ReadPart();
    ADP::TextStringPtr string = part.m_RCString;
    if (!string.IsEmpty()) {
        text = string->Value;
        return;
    }
    ADP::TextStreamPtr stream = part.m_RCStream;
    if (!stream.IsEmpty()) {
        ADP::Memory::AutoLockPtr streamPin(stream);
        text = stream->Text;
    }
}

void MarkupAnnotation::SetText(const Util::U16String& text)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WritePart();
    if (text.size() > kMaxRichText)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    MarkModified();
    SetModificationDate();
    ADP::Dictionary_Annotation::Markup& part = WritePart();
    part.m_RCStream.Reset(nullptr);
    if (text.empty())
        part.m_RCString.Reset(nullptr);
    else
        part.m_RCString.Reset(new ADP::TextString(text));
}

Date MarkupAnnotation::GetCreationDate() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::DatePtr date = ReadPart().m_CreationDate;
    if (date.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return Date(date);
}

void MarkupAnnotation::SetRelatedTo(Annotation::Ptr annotation)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WritePart();
    if (!annotation)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    MarkModified();
    SetModificationDate();
    WritePart().m_IRT = annotation->GetAnnotationDictionary();
}

ADP::Dictionary_Annotation::Markup::RT MarkupAnnotation::GetRelationType() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return ReadPart().m_RT;
}

void MarkupAnnotation::SetRelationType(ADP::Dictionary_Annotation::Markup::RT type)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WritePart();
    MarkModified();
    SetModificationDate();
    WritePart().m_RT = type;
}

bool MarkupAnnotation::IsFreeTextLineOrPoly() const
{
    CheckDictionary(CORVANTA_HERE);
    switch (m_Annotation->m_Subtype) {
    case Subtypes::SUBTYPE_FREE_TEXT:
    case Subtypes::SUBTYPE_LINE:
    case Subtypes::SUBTYPE_POLYGON:
    case Subtypes::SUBTYPE_POLY_LINE:
        return true;
    default:
        return false;
    }
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
