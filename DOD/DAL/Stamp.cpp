/*
 * Keeps a stamp's name, rectangle and normal appearance form, and can draw a framed word as that
 * appearance. The name lives in the annotation's stamp part, while the box, matrix and drawing
 * belong to the form under /AP /N. Getters look that form up with NormalForm and fail when it is
 * missing; the setters and WriteWordAppearance go through EditNormalForm, which returns the
 * existing form made this annotation's own or creates and registers a new one. Changing the name
 * drops the appearance, so a word has to be drawn after the name is set.
 */
#include "DOD/DAL/Stamp.h"

#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Content/TextOperators.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/COS/Compression.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"

#include <algorithm>
#include <array>
#include <cmath>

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
    // No fallback is applied here: the default name has to be in m_Name already when the entry is
    // absent.
    return PartOf(&A::m_Stamp, A::SUBTYPE_STAMP).m_Name;
}

void Stamp::SetStampName(const Std::String name)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Called only for its subtype check: on another kind of annotation it throws before
    // DropAppearance can remove anything.
    PartOf(&A::m_Stamp, A::SUBTYPE_STAMP);
    DropAppearance();
    // The comparison comes after the drop, so setting the same name again still removes the
    // picture but goes no further.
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
    // The corners are stored in the order given, without sorting, and the date is stamped even
    // when the rectangle is unchanged.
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
    // For an existing form `formType` has no effect. Callers must go on with the returned pointer,
    // since it may be a copy and not the form that was found.
    if (!existing.IsEmpty())
        return MakeApStreamOwn(existing);

    ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
    if (formType)
        form->formType = ADP::IntegerPtr(new ADP::Integer(1));
    // The form must join the document first, because the next line records its object number. That
    // record pairs the annotation with the form in OwnAppearanceForms.
    m_Core->TypedDocument.AddNewObject(form);
    m_Core->OwnAppearanceForms.insert({m_Annotation.GetObjNum(), form.GetObjNum()});
    form.MarkModified();
    ADP::Dictionary_AppearancePtr ap = WritableAppearance();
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
    // EditNormalForm has already marked the form modified, so the setter only pins it and assigns
    // the value.
    ADP::Memory::AutoLockPtr pinForm(form);
    form->bBox = ADP::RectanglePtr(new ADP::Rectangle(rect.x1, rect.y1, rect.x2, rect.y2));
}

void Stamp::SetTransformationMatrix(const Matrix& matrix)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Not PutOwnForm, which puts a new form in place of the old: a stamp's
    // form is rewritten where it is, keeping its object and /FormType.
    ADP::Stream_XObject_FormPtr form = EditNormalForm(true);
    ADP::Memory::AutoLockPtr pinForm(form);
    form->matrix = matrix;
}

namespace {

// Helvetica-Bold's advance widths (per 1000 units) of the printable ASCII
// codes, to centre a stamp's word without loading a font program.
const short kBoldWidths[95] = {278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
                               556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
                               975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
                               667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
                               333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
                               611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// Width of the text at font size 1; multiply by the size to get the real width. "DRAFT" is 722 +
// 722 + 722 + 611 + 611 = 3388 units, so 3.388. A code outside the table counts as 556.
double BoldWidth(const std::string& text)
{
    double units = 0;
    for (unsigned char c : text)
        units += (c >= 32 && c < 127) ? kBoldWidths[c - 32] : 556;
    return units / 1000.0;
}

} // namespace

// Checks the colour and rectangle, builds the operators in a list, then prepares the font and
// resources, and only after that fetches the form and overwrites its box, resources and data. A
// failed check therefore leaves the old appearance alone. The method does not set /Matrix, /Name
// or /M.
void Stamp::WriteWordAppearance(const std::string& word, const std::vector<double>& rgb)
{
    CheckDictionary(CORVANTA_HERE);
    if (rgb.size() != 3)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::string text;
    for (unsigned char c : word)
        text += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    double w = 0, h = 0;
    if (!RectangleSize(m_Annotation, w, h))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    namespace C = ADP::Content;
    auto operators = NewAppearanceOperators(*m_Core);
    auto& list = operators->GetOperators();
    // A light tint of the colour inside a frame of it, the word centred.
    const double frame = std::min(3.0, std::min(w, h) / 8);
    list.push_back(new C::Operator_q());
    // Each component moves to 15 percent of its distance from white: 0 becomes 0.85, 0.2 becomes
    // 0.88 and 1 stays 1.
    list.push_back(new C::Operator_rg(1 - (1 - rgb[0]) * 0.15, 1 - (1 - rgb[1]) * 0.15, 1 - (1 - rgb[2]) * 0.15));
    list.push_back(new C::Operator_RG(rgb[0], rgb[1], rgb[2]));
    list.push_back(new C::Operator_w(frame));
    // A stroke lies half on each side of its path, so the rectangle is inset by half the frame.
    // For 200 by 50 the frame is 3 and the path runs from 1.5 to 198.5, which puts the outer edge
    // exactly on the box.
    list.push_back(new C::Operator_re(frame / 2, frame / 2, w - frame, h - frame));
    list.push_back(new C::Operator_B());
    const double textWidth = BoldWidth(text);
    // The height sets the size unless the word would be too wide. "DRAFT" in 200 by 50 gets
    // min(27.5, 188 / 3.388 = 55.5) = 27.5; in 100 by 50 the width wins with 88 / 3.388, about 26.
    // The frame is at most an eighth of the width, so the space left stays positive. An empty text
    // skips the division.
    double size = h * 0.55;
    if (textWidth > 0)
        size = std::min(size, (w - 4 * frame) / textWidth);
    // Tiny rectangles and very long words stop shrinking at size 1, even if the word is then wider
    // than the space.
    size = std::max(size, 1.0);
    list.push_back(new C::Operator_BT());
    list.push_back(new C::Operator_Tf("HeBo", size));
    list.push_back(new C::Operator_rg(rgb[0], rgb[1], rgb[2]));
    // Centres the word, counting the letters as 0.7 of the font size high. In the 200 by 50 case
    // the text is about 93.2 wide and starts near (53.4, 15.4).
    list.push_back(new C::Operator_Td((w - textWidth * size) / 2, (h - size * 0.7) / 2));
    list.push_back(new C::Operator_Tj(text));
    list.push_back(new C::Operator_ET());
    list.push_back(new C::Operator_Q());

    // Helvetica-Bold is one of the standard 14 PDF fonts, so no font program is embedded. The
    // resource key must stay the same as the name given to Tf above, or the text finds no font.
    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    font->subtype = ADP::Dictionary_Font::Type1;
    font->baseFont = "Helvetica-Bold";
    font->encodingName = "WinAnsiEncoding";
    m_Core->TypedDocument.AddNewObject(font);
    ADP::Dictionary_ResourcePtr resources(new ADP::Dictionary_Resource());
    resources->m_ProcSet = {"PDF", "Text"};
    resources->m_Font.Entries["HeBo"] = font;

    // Not PutOwnForm, which puts a new form in place of the old: a stamp's
    // form is rewritten where it is, keeping its object and /FormType.
    ADP::Stream_XObject_FormPtr form = EditNormalForm(true);
    ADP::Memory::AutoLockPtr pinForm(form);
    // The drawing above counts from a corner at 0, 0, so the box starts there and not at the
    // position of /Rect.
    form->bBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, w, h));
    form->resources = resources;
    // The old content has to go before the buffer over the same string is filled with the new
    // operators.
    form->Data.clear();
    operators->Save(std::make_shared<IO::StringBuffer>(form->Data));
    form.MarkModified();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
