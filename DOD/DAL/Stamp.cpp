#include "DOD/DAL/Stamp.h"

#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

using A = ADP::Dictionary_Annotation;

Stamp::Stamp(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

Stamp::~Stamp() = default;

Std::String Stamp::GetStampName() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    return PartOf(&A::m_Stamp, A::SUBTYPE_STAMP).m_Name;
}

void Stamp::SetStampName(const Std::String name)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    PartOf(&A::m_Stamp, A::SUBTYPE_STAMP);
    DropAppearance();
    if (PartOf(&A::m_Stamp, A::SUBTYPE_STAMP).m_Name == name)
        return;
    MarkModified();
    SetModificationDate();
    EditPartOf(&A::m_Stamp, A::SUBTYPE_STAMP).m_Name = name;
}

void Stamp::SetCoordinates(const RectangleDoubles& rect)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    MarkModified();
    SetModificationDate();
    m_Annotation->m_Rect = {{rect.x1, rect.y1, rect.x2, rect.y2}};
}

namespace {

// The form /AP /N holds; empty without /AP or when /N is no form.
ADP::Stream_XObject_FormPtr NormalForm(const ADP::Dictionary_AnnotationPtr& annotation)
{
    const ADP::Dictionary_AppearancePtr ap = annotation->m_AP;
    return ap.IsEmpty() ? ADP::Stream_XObject_FormPtr() : ADP::Stream_XObject_FormPtr(ap->m_N);
}

} // namespace

RectangleDoubles Stamp::GetAPBoundingBox() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Stream_XObject_FormPtr form = NormalForm(m_Annotation);
    if (form.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const ADP::RectanglePtr box = form->bBox;
    if (box.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return RectangleDoubles{box->LowerLeftX.GetAsDouble(), box->LowerLeftY.GetAsDouble(),
                            box->UpperRightX.GetAsDouble(), box->UpperRightY.GetAsDouble()};
}

Matrix Stamp::GetTransformationMatrix() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Stream_XObject_FormPtr form = NormalForm(m_Annotation);
    if (form.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return form->matrix;
}

ADP::Stream_XObject_FormPtr Stamp::EditNormalForm(bool formType)
{
    const ADP::Stream_XObject_FormPtr existing = NormalForm(m_Annotation);
    if (!existing.IsEmpty())
        return MakeApStreamOwn(existing);

    ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
    if (formType)
        form->formType = ADP::IntegerPtr(new ADP::Integer(1));
    m_Core->TypedDocument.AddNewObject(form);
    m_Core->OwnAppearanceForms.insert({m_Annotation.GetObjNum(), form.GetObjNum()});
    form.MarkModified();
    ADP::Dictionary_AppearancePtr ap = m_Annotation->m_AP;
    if (ap.IsEmpty()) {
        MarkModified();
        m_Annotation->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
        ap = m_Annotation->m_AP;
    } else if (ap.IsIndirect()) {
        ap.MarkModified();
    } else {
        MarkModified();
    }
    // A state dictionary under /N gives way to the form.
    ap->m_NStates.Reset(nullptr);
    ap->m_N = form;
    return form;
}

void Stamp::SetAPBoundingBox(RectangleDoubles rect)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Stream_XObject_FormPtr form = EditNormalForm(false);
    ADP::Memory::AutoLockPtr pinForm(form);
    form->bBox = ADP::RectanglePtr(new ADP::Rectangle(rect.x1, rect.y1, rect.x2, rect.y2));
}

void Stamp::SetTransformationMatrix(const Matrix& matrix)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Stream_XObject_FormPtr form = EditNormalForm(true);
    ADP::Memory::AutoLockPtr pinForm(form);
    form->matrix = matrix;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
