// Form widgets in the page pass: pictures of their appearances (method 3)
// or control tokens (method 2), as the form conversion method asks; and the
// appearances of the other annotations (and of the widgets no method brings
// in), drawn over the content as a printed page shows them; a free text
// without one shows its text in the look the library makes for it.

#include "converter/input/PDF/Draw.h"

#include "converter/ControlToken.h"
#include "converter/Error.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/SkippedContent.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Form.h"
#include "converter/input/PDF/GraphicsState.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/PushButton.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/DAL/Text.h"
#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;
using Field = ADP::Dictionary_InteractiveForm_Field;

namespace {

// How far a walk up the field parents goes.
constexpr std::size_t kMaxParentDepth = 64;

std::wstring Wide(const ADP::TextStringPtr& text)
{
    std::wstring out;
    if (text.IsEmpty())
        return out;
    const auto& units = text->Value;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t c = static_cast<std::uint16_t>(units[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
            const std::uint32_t low = static_cast<std::uint16_t>(units[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        out += static_cast<wchar_t>(c);
    }
    return out;
}

// The field type and flags of a widget, each from the widget or its nearest
// ancestor that has one; a loop or an overlong chain of parents ends the
// walk.
void FieldTypeAndFlags(const FieldPtr& widget, Field::FT& type, long long& flags)
{
    type = Field::FT_NOT_SET;
    flags = 0;
    bool haveFlags = false;
    std::unordered_set<const void*> seen;
    FieldPtr node = widget;
    while (!node.IsEmpty() && seen.size() < kMaxParentDepth && seen.insert(node.GetRef()).second) {
        ADP::Memory::AutoLockPtr pin(node);
        if (type == Field::FT_NOT_SET)
            type = node->m_FT;
        if (!haveFlags && !node->m_Ff.IsEmpty()) {
            flags = node->m_Ff->Value;
            haveFlags = true;
        }
        if (type != Field::FT_NOT_SET && haveFlags)
            break;
        FieldPtr parent = node->m_Parent;
        node = parent;
    }
}

// The normal appearance: "N" when it is one stream, else its state named by
// `state`.
ADP::Stream_XObject_FormPtr NormalAppearance(const ADP::Dictionary_AppearancePtr& ap, const ADP::NamePtr& state)
{
    if (ap.IsEmpty())
        return ADP::Stream_XObject_FormPtr();
    ADP::Memory::AutoLockPtr pin(ap);
    const ADP::Dictionary_Appearance& appearance = *ap.operator->();
    ADP::Stream_XObject_FormPtr stream = appearance.m_N;
    if (stream.IsEmpty() && !appearance.m_NStates.IsEmpty() && !state.IsEmpty()) {
        ADP::Memory::AutoLockPtr states(appearance.m_NStates);
        const auto& entries = appearance.m_NStates->Entries;
        const auto found = entries.find(state->Value);
        if (found != entries.end())
            stream = found->second;
    }
    return stream;
}

// The terminal field of a widget: the widget itself when it is a field too
// (merged, or with a name of its own), else its parent.
FieldPtr TerminalField(const FieldPtr& widget)
{
    ADP::Memory::AutoLockPtr pin(widget);
    const FieldPtr parent = widget->m_Parent;
    if (parent.IsEmpty() || !widget->m_T.IsEmpty() || widget->m_FT != Field::FT_NOT_SET)
        return widget;
    return parent;
}

// Whether an annotation with the flags "F" shows on the page.
bool Shown(std::uint32_t flags)
{
    return (flags & (ADP::Dictionary_Annotation::F_HIDDEN | ADP::Dictionary_Annotation::F_NO_VIEW)) == 0;
}

} // namespace

void Draw::DrawAnnotationAppearances(Options::FormConversionMethod method)
{
    if (!pPDFPage || !pPage || !pPDFDocument)
        return;
    const ADP::Dictionary_Page::Annotations::Ptr annots = pPDFPage->GetAnnots();
    if (annots.IsEmpty())
        return;
    // Pictures and control tokens stand for the widgets themselves.
    const bool widgets = method != Options::FormConversionAppearance && method != Options::FormConversionControlTokens;
    ADP::Dictionary_ResourcePtr formResources;
    bool formResourcesRead = false;
    ADP::Memory::AutoLockPtr pin(annots);
    for (const auto& item : *annots.operator->()) {
        ADP::Stream_XObject_FormPtr stream;
        double rect[4] = {0, 0, 0, 0};
        bool freeText = false;
        // An annotation or widget that cannot be read is on the page's
        // record already (its links and its widgets are read first).
        try {
            if (!item.Value1.IsEmpty()) {
                if (!widgets)
                    continue;
                ADP::Memory::AutoLockPtr widget(item.Value1);
                const Field& field = *item.Value1.operator->();
                if (field.m_Rect.IsEmpty() || !Shown(field.m_F))
                    continue;
                const ADP::Rectangle& r = *field.m_Rect.operator->();
                rect[0] = r.LowerLeftX.GetAsDouble();
                rect[1] = r.LowerLeftY.GetAsDouble();
                rect[2] = r.UpperRightX.GetAsDouble();
                rect[3] = r.UpperRightY.GetAsDouble();
                stream = NormalAppearance(field.m_AP, field.m_AS);
                const ADP::Stream_XObject_FormPtr made = GeneratedAppearance(item.Value1, stream);
                if (!made.IsEmpty())
                    stream = made;
            } else if (!item.Value2.IsEmpty()) {
                ADP::Memory::AutoLockPtr annotation(item.Value2);
                const ADP::Dictionary_Annotation& a = *item.Value2.operator->();
                if (!Shown(a.m_F))
                    continue;
                std::copy(a.m_Rect.begin(), a.m_Rect.end(), rect);
                stream = NormalAppearance(a.m_AP, a.m_AS);
                freeText = a.m_Subtype == ADP::Dictionary_Annotation::SUBTYPE_FREE_TEXT;
            }
        } catch (...) {
            if (!SkippedContent::IsContained(std::current_exception()))
                throw;
            continue;
        }
        if (stream.IsEmpty() && !freeText)
            continue;
        try {
            // A free text without an appearance shows its text, as the
            // application's text box does.
            if (stream.IsEmpty()) {
                stream = DOD::DAL::FreeText(item.Value2, pPDFPage->GetPageDictionary(), pPDFDocument->GetCore())
                             .MakeReaderAppearance();
                if (stream.IsEmpty())
                    continue;
            }
            if (!formResourcesRead) {
                formResourcesRead = true;
                try {
                    formResources = pPDFDocument->GetAcroFormResources();
                } catch (const Error&) {
                }
            }
            DrawAppearance(stream, rect, formResources);
        } catch (...) {
            RecordHandledFailure(kAnnotationError);
        }
    }
}

ADP::Stream_XObject_FormPtr Draw::GeneratedAppearance(const FieldPtr& widget, const ADP::Stream_XObject_FormPtr& stored)
{
    namespace DAL = DOD::DAL;
    if (widget.IsEmpty() || !pPDFPage || !pPDFDocument)
        return ADP::Stream_XObject_FormPtr();
    try {
        const DAL::FormField::Type type = DAL::FormField::GetFieldType(widget);
        if (type != DAL::FormField::TypeText && type != DAL::FormField::TypeComboBox &&
            type != DAL::FormField::TypeListBox && type != DAL::FormField::TypePushButton)
            return ADP::Stream_XObject_FormPtr();
        const DAL::Core::Ptr core = pPDFDocument->GetCore();
        bool need = stored.IsEmpty();
        if (!need && !core->Catalog.IsEmpty()) {
            ADP::Memory::AutoLockPtr catalog(core->Catalog);
            const ADP::Dictionary_InteractiveFormPtr form = core->Catalog->m_AcroForm;
            if (!form.IsEmpty()) {
                ADP::Memory::AutoLockPtr formPin(form);
                need = form->m_NeedAppearances;
            }
        }
        // A widget this library drew, before it set the characters its font
        // lacks in fallback fonts, shows "?" for them: it is drawn anew from
        // the value when the value holds such characters.
        bool own = false;
        if (!need) {
            ADP::Memory::AutoLockPtr pin(widget);
            own = widget->m_CorvAPTemplate != Field::AP_TEMPLATE_NOT_SET;
        }
        if (!need && !own)
            return ADP::Stream_XObject_FormPtr();
        const FieldPtr field = TerminalField(widget);
        const ADP::Dictionary_PagePtr page = pPDFPage->GetPageDictionary();
        std::unique_ptr<DAL::FormField> kind;
        if (type == DAL::FormField::TypeText)
            kind.reset(new DAL::Text(core, page, field, widget));
        else if (type == DAL::FormField::TypeComboBox)
            kind.reset(new DAL::ComboBox(core, page, field, widget));
        else if (type == DAL::FormField::TypeListBox)
            kind.reset(new DAL::ListBox(core, page, field, widget));
        else
            kind.reset(new DAL::PushButton(core, page, field, widget));
        DOD::Std::String content;
        ADP::Dictionary_ResourcePtr resources;
        if (!kind->GenerateNormalAppearance(content, resources) || (!need && !kind->ListsFallbackFonts(resources)))
            return ADP::Stream_XObject_FormPtr();
        const DAL::RectangleDoubles r = kind->GetCoordinates();
        // A stream of the conversion's own: it joins no document.
        ADP::Stream_XObject_FormPtr made(new ADP::Stream_XObject_Form());
        made->Data = content;
        made->bBox = ADP::RectanglePtr(new ADP::Rectangle(
            ADP::Number(0), ADP::Number(0), ADP::Number(double(static_cast<float>(std::fabs(r.x2 - r.x1)))),
            ADP::Number(double(static_cast<float>(std::fabs(r.y2 - r.y1))))));
        made->resources = resources;
        return made;
    } catch (const DOD::Error& error) {
        // A field whose value cannot be laid out keeps what the file draws.
        if (error.Code() == DOD::ERR_ABORTED || error.Code() == DOD::ERR_NOT_ENOUGH_MEMORY)
            throw;
        return ADP::Stream_XObject_FormPtr();
    }
}

void Draw::DrawAppearance(const ADP::Stream_XObject_FormPtr& stream, const double rect[4],
                          const ADP::Dictionary_ResourcePtr& formResources)
{
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(rect[i]))
            return;
    // A stream the conversion made is drawn once and not kept.
    const std::shared_ptr<Form> form =
        stream.IsIndirect() ? pPDFDocument->LoadForm(stream) : std::make_shared<Form>(pPDFDocument, stream);
    if (!form || !form->GetContent())
        return;
    double box[4];
    {
        ADP::Memory::AutoLockPtr streamPin(stream);
        if (stream->bBox.IsEmpty())
            return;
        ADP::Memory::AutoLockPtr boxPin(stream->bBox);
        const ADP::Rectangle& b = *stream->bBox.operator->();
        box[0] = b.LowerLeftX.GetAsDouble();
        box[1] = b.LowerLeftY.GetAsDouble();
        box[2] = b.UpperRightX.GetAsDouble();
        box[3] = b.UpperRightY.GetAsDouble();
    }
    // The box under the form's matrix, bounded, is fitted onto the
    // rectangle.
    const double* m = form->GetMatrix();
    const agg::trans_affine matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int corner = 0; corner < 4; ++corner) {
        double x = box[corner & 1 ? 2 : 0], y = box[corner & 2 ? 3 : 1];
        matrix.transform(&x, &y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const double left = std::min(rect[0], rect[2]), right = std::max(rect[0], rect[2]);
    const double bottom = std::min(rect[1], rect[3]), top = std::max(rect[1], rect[3]);
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0) || !(right > left) ||
        !(top > bottom))
        return;
    const double sx = (right - left) / (x1 - x0), sy = (top - bottom) / (y1 - y0);
    const agg::trans_affine fit(sx, 0, 0, sy, left - x0 * sx, bottom - y0 * sy);

    // Each appearance starts from the page's initial state.
    aggPath.remove_all();
    bClipPending = false;
    PopStatesTo(0);
    uStackFloor = 0;
    pState = InitialState();
    pState->CTM = fit * pState->CTM;

    // An appearance without resources of its own takes the form's.
    const std::shared_ptr<Resource> pageResources = pPDFPage->GetCurrentResources();
    struct Restore {
        Draw& draw;
        std::shared_ptr<Resource> resources;
        ~Restore()
        {
            if (draw.pPDFPage)
                draw.pPDFPage->SetCurrentResources(resources);
        }
    } restore{*this, pageResources};
    if (!form->GetResources())
        pPDFPage->SetCurrentResources(std::make_shared<Resource>(formResources, pPDFDocument));
    if (!EnterForm(form, true))
        return;
    struct Leave {
        Draw& draw;
        ~Leave() { draw.ExitForm(); }
    } leave{*this};
    for (const Operator* op : form->GetContent()->GetOperatorList())
        if (op)
            DrawOperator(*op);
}

void Draw::DrawFormWidgets(Options::FormConversionMethod method)
{
    uFailedWidgets = 0;
    if (!pPDFPage || !pPage || !pPage->PageTokenizer)
        return;
    std::vector<FieldPtr> widgets;
    pPDFPage->EnumWidgets(widgets);
    if (widgets.empty())
        return;
    // Widgets sit in the page's default space whatever the content left in
    // the graphics state.
    const agg::trans_affine ctm = GraphicsState(pPDFDocument->GetCore(), pPDFPage).CTM;
    ADP::Dictionary_ResourcePtr formResources;
    try {
        formResources = pPDFDocument->GetAcroFormResources();
    } catch (const Error&) {
    }
    std::vector<const void*> parents;
    for (const FieldPtr& widget : widgets) {
        try {
            DrawWidget(widget, ctm, formResources, method, parents);
        } catch (...) {
            RecordHandledFailure(0);
            ++uFailedWidgets;
        }
    }
}

ImageConverter::Ptr Draw::DrawWidgetsOnBackground(const ImageConverter::Ptr& background)
{
    if (!background || !background->IsLoaded() || background->GetBitsPerPixel() != 24 || !pPDFPage)
        return background;
    std::vector<FieldPtr> widgets;
    pPDFPage->EnumWidgets(widgets);
    if (widgets.empty())
        return background;
    const std::uint32_t width = background->GetWidth(), height = background->GetHeight();
    const std::size_t rowBytes = std::size_t(width) * 3;
    const std::uint64_t size = std::uint64_t(rowBytes) * height;
    std::shared_ptr<unsigned char[]> pixels(new unsigned char[static_cast<std::size_t>(size)]);
    for (std::uint32_t row = 0; row < height; ++row)
        std::memcpy(pixels.get() + row * rowBytes, background->GetPixels() + row * background->GetRowLength(),
                    rowBytes);
    DOD::DAL::Rendering::PixArray array(pixels.get(), width, height, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB,
                                        {1.0, 1.0, 1.0}, DOD::DAL::Rendering::PixArray::BPC_8,
                                        DOD::DAL::Rendering::PixArray::CCO_NATURAL,
                                        -static_cast<std::int32_t>(rowBytes));
    // The page box as the page picture was drawn from it.
    const double* box = pPDFPage->GetPageBox();
    const double px1 = std::min(box[0], box[2]), px2 = std::max(box[0], box[2]);
    const double py1 = std::min(box[1], box[3]), py2 = std::max(box[1], box[3]);
    const auto rotation = static_cast<std::int32_t>(pPDFPage->GetPageRotation());
    ADP::Dictionary_ResourcePtr formResources;
    try {
        formResources = pPDFDocument->GetAcroFormResources();
    } catch (const Error&) {
    }
    const DOD::DAL::Core::Ptr core = pPDFDocument->GetCore();
    bool drawn = false;
    for (const FieldPtr& widget : widgets) {
        try {
            if (widget.IsEmpty())
                continue;
            ADP::Memory::AutoLockPtr pin(widget);
            const Field& field = *widget.operator->();
            if (field.m_Rect.IsEmpty())
                continue;
            const ADP::Rectangle& rect = *field.m_Rect.operator->();
            const double rx1 = std::min(rect.LowerLeftX.GetAsDouble(), rect.UpperRightX.GetAsDouble());
            const double rx2 = std::max(rect.LowerLeftX.GetAsDouble(), rect.UpperRightX.GetAsDouble());
            const double ry1 = std::min(rect.LowerLeftY.GetAsDouble(), rect.UpperRightY.GetAsDouble());
            const double ry2 = std::max(rect.LowerLeftY.GetAsDouble(), rect.UpperRightY.GetAsDouble());
            if (!std::isfinite(rx1) || !std::isfinite(rx2) || !std::isfinite(ry1) || !std::isfinite(ry2) ||
                rx1 == rx2 || ry1 == ry2)
                continue;
            ADP::Stream_XObject_FormPtr stream = NormalAppearance(field.m_AP, field.m_AS);
            const ADP::Stream_XObject_FormPtr made = GeneratedAppearance(widget, stream);
            if (!made.IsEmpty())
                stream = made;
            if (stream.IsEmpty())
                continue;
            ADP::Memory::AutoLockPtr streamPin(stream);
            // The appearance's box, through its matrix, fills the widget's
            // rectangle. A matrix that turns or shears the box is left to
            // the writers that place widget pictures of their own.
            const DOD::Matrix& m = stream->matrix;
            if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0))
                continue;
            double bx0 = 0, by0 = 0, bx1 = rx2 - rx1, by1 = ry2 - ry1;
            if (!stream->bBox.IsEmpty()) {
                ADP::Memory::AutoLockPtr boxPin(stream->bBox);
                const ADP::Rectangle& b = *stream->bBox.operator->();
                const double x0 = b.LowerLeftX.GetAsDouble(), y0 = b.LowerLeftY.GetAsDouble();
                const double x1 = b.UpperRightX.GetAsDouble(), y1 = b.UpperRightY.GetAsDouble();
                if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 != x1 &&
                    y0 != y1) {
                    bx0 = std::min(x0, x1);
                    bx1 = std::max(x0, x1);
                    by0 = std::min(y0, y1);
                    by1 = std::max(y0, y1);
                }
            }
            // Form space to page space: x -> rx1 + (a x + e - a bx0 - e) * sx.
            const double sx = (rx2 - rx1) / (m.a * (bx1 - bx0)), sy = (ry2 - ry1) / (m.d * (by1 - by0));
            const auto formX = [&](double x) { return bx0 + (x - rx1) / (sx * m.a); };
            const auto formY = [&](double y) { return by0 + (y - ry1) / (sy * m.d); };
            const double fx1 = formX(px1), fx2 = formX(px2), fy1 = formY(py1), fy2 = formY(py2);
            if (!std::isfinite(fx1) || !std::isfinite(fx2) || !std::isfinite(fy1) || !std::isfinite(fy2) ||
                !(fx1 < fx2) || !(fy1 < fy2))
                continue;
            const DOD::DAL::Content::Ptr content = core->GetContent(stream);
            if (!content)
                continue;
            const ADP::Dictionary_ResourcePtr resources =
                stream->resources.IsEmpty() ? formResources : stream->resources;
            DOD::DAL::Rendering::RenderingOptions options;
            options.Clipping = pDocument->ConvOptions.GetUseClippingPath();
            options.Spare = true;
            options.ImagePreReduction = false;
            options.ClearTarget = false;
            DOD::DAL::Rendering::Renderer renderer(core, resources, content->GetOperators(), options);
            renderer.Render(array, fx1, fx2, fy1, fy2, bx0, bx1, by0, by1, rotation, DOD::DAL::BA_OUTWARD, nullptr,
                            1000);
            drawn = true;
        } catch (...) {
            RecordHandledFailure(0);
            ++uFailedWidgets;
        }
    }
    if (!drawn)
        return background;
    auto image = std::make_shared<ImageConverter>();
    image->Adopt(std::move(pixels), width, height, 24);
    return image;
}

void Draw::DrawWidget(const FieldPtr& widget, const agg::trans_affine& ctm,
                      const ADP::Dictionary_ResourcePtr& formResources, Options::FormConversionMethod method,
                      std::vector<const void*>& parents)
{
    if (widget.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(widget);
    const Field& field = *widget.operator->();
    if (field.m_Rect.IsEmpty())
        return;
    const ADP::Rectangle& rect = *field.m_Rect.operator->();
    double x1 = rect.LowerLeftX.GetAsDouble(), y1 = rect.LowerLeftY.GetAsDouble();
    double x2 = rect.UpperRightX.GetAsDouble(), y2 = rect.UpperRightY.GetAsDouble();
    ctm.transform(&x1, &y1);
    ctm.transform(&x2, &y2);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || x1 == x2 || y1 == y2)
        return;
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    const double width = right - left, height = bottom - top;

    int widgetRotation = 0;
    if (!field.m_MK.IsEmpty()) {
        ADP::Memory::AutoLockPtr mk(field.m_MK);
        widgetRotation = static_cast<int>(field.m_MK->m_R) * 90;
    }
    Tokenizer& tokenizer = *pPage->PageTokenizer;
    tokenizer.bHasFormFields = true;
    const unsigned int pageRotation = pPage->GetPageRotation();

    if (method == Options::FormConversionAppearance) {
        ADP::Stream_XObject_FormPtr stream = NormalAppearance(field.m_AP, field.m_AS);
        const ADP::Stream_XObject_FormPtr made = GeneratedAppearance(widget, stream);
        if (!made.IsEmpty())
            stream = made;
        if (stream.IsEmpty())
            return;
        ADP::Memory::AutoLockPtr streamPin(stream);
        const DOD::Matrix& m = stream->matrix;
        const double streamRotation =
            std::round(agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f).rotation() * 180.0 / 3.14159265358979);
        int rotation = (static_cast<int>(streamRotation) + static_cast<int>(pageRotation)) % 360;
        if (rotation < 0)
            rotation += 360;

        const DOD::DAL::Core::Ptr core = pPDFDocument->GetCore();
        const DOD::DAL::Content::Ptr content = core->GetContent(stream);
        if (!content)
            return;
        const ADP::Dictionary_ResourcePtr resources = stream->resources.IsEmpty() ? formResources : stream->resources;
        DOD::DAL::Rendering::RenderingOptions options;
        options.Clipping = pDocument->ConvOptions.GetUseClippingPath();
        options.Spare = true;
        options.ImagePreReduction = false;

        // The picture at the background resolution, or at the largest
        // resolution within the background picture's bound.
        double scale = pDocument->ConvOptions.GetBackgroundImageSPI() / 72.0;
        double w = std::ceil(scale * width), h = std::ceil(scale * height);
        const double limit = static_cast<double>(kMaxBackgroundPixels);
        while (w * h > limit) {
            scale *= std::sqrt(limit / (w * h)) * 0.999;
            w = std::ceil(scale * width);
            h = std::ceil(scale * height);
        }
        if (!(w >= 1 && h >= 1))
            return;
        // The picture is of the widget as the page shows it: its width and
        // height are the displayed box's, whatever the turn.
        const std::uint32_t pw = static_cast<std::uint32_t>(w), ph = static_cast<std::uint32_t>(h);
        const std::uint64_t rowBytes = std::uint64_t(pw) * 3;
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * ph]);
        DOD::DAL::Rendering::PixArray array(pixels.get(), pw, ph, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {1.0, 1.0, 1.0},
                                            DOD::DAL::Rendering::PixArray::BPC_8,
                                            DOD::DAL::Rendering::PixArray::CCO_NATURAL,
                                            -static_cast<std::int32_t>(rowBytes));
        // The appearance's bounding box is what is mapped onto the widget's
        // rectangle (a stream drawn at ten times its size under /Matrix
        // [0.1 0 0 0.1 0 0], as Ghostscript writes them, has a box ten
        // times the rectangle); without a usable one, the rectangle's size
        // from the stream's origin.
        double bx0 = 0, by0 = 0;
        double bx1 = (rotation == 90 || rotation == 270) ? height : width;
        double by1 = (rotation == 90 || rotation == 270) ? width : height;
        if (!stream->bBox.IsEmpty()) {
            ADP::Memory::AutoLockPtr boxPin(stream->bBox);
            const ADP::Rectangle& box = *stream->bBox.operator->();
            const double x0 = box.LowerLeftX.GetAsDouble(), y0 = box.LowerLeftY.GetAsDouble();
            const double x1 = box.UpperRightX.GetAsDouble(), y1 = box.UpperRightY.GetAsDouble();
            if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 != x1 &&
                y0 != y1) {
                bx0 = std::min(x0, x1);
                bx1 = std::max(x0, x1);
                by0 = std::min(y0, y1);
                by1 = std::max(y0, y1);
            }
        }
        DOD::DAL::Rendering::Renderer renderer(core, resources, content->GetOperators(), options);
        renderer.Render(array, bx0, bx1, by0, by1, bx0, bx1, by0, by1, rotation, DOD::DAL::BA_OUTWARD, nullptr, 1000);

        auto image =
            std::make_shared<Image>(pPDFDocument, pixels.get(), static_cast<unsigned long>(rowBytes * ph), pw, ph, 8);
        pixels.reset();
        if (bCountImages)
            pPage->ImageCount = pPage->ImageCount < 0 ? 1 : pPage->ImageCount + 1;
        tokenizer.AddNewGlyph(80, static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(width),
                              static_cast<float>(height), 0xFF000000u, nullptr, true, image, 0xFF000000u, 0, false,
                              false, false, false, iZOrder, nullptr, -1, 0, false, 0);
        ++iZOrder;
        return;
    }

    if (method != Options::FormConversionControlTokens || (widgetRotation + static_cast<int>(pageRotation)) % 360 != 0)
        return;
    Field::FT type = Field::FT_NOT_SET;
    long long flags = 0;
    FieldTypeAndFlags(widget, type, flags);
    const auto bit = [flags](int n) { return (flags >> (n - 1)) & 1; };

    std::unique_ptr<ControlToken> token;
    const float l = static_cast<float>(left), b = static_cast<float>(bottom), r = static_cast<float>(right),
                t = static_cast<float>(top);
    switch (type) {
    case Field::FT_BTN:
        if (bit(17)) {
            token.reset(new ControlToken(ControlToken::CT_BUTTON, 1, l, b, r, t));
            std::wstring caption, alternate;
            if (!field.m_MK.IsEmpty()) {
                ADP::Memory::AutoLockPtr mk(field.m_MK);
                caption = Wide(field.m_MK->m_CA);
                alternate = Wide(field.m_MK->m_AC);
            }
            token->Texts = {caption, alternate};
        } else {
            token.reset(new ControlToken(ControlToken::CT_BUTTON, bit(16) && bit(15) ? 4 : 2, l, b, r, t));
            std::wstring state;
            if (!field.m_AS.IsEmpty())
                for (unsigned char c : field.m_AS->Value)
                    state += static_cast<wchar_t>(c);
            token->Texts = {state};
            FieldPtr parent = field.m_Parent;
            if (!parent.IsEmpty()) {
                const void* key = parent.GetRef();
                auto found = std::find(parents.begin(), parents.end(), key);
                if (found == parents.end()) {
                    parents.push_back(key);
                    found = parents.end() - 1;
                }
                token->GroupNumber = static_cast<std::int32_t>(found - parents.begin()) + 1;
            }
        }
        break;
    case Field::FT_TX:
        token.reset(new ControlToken(ControlToken::CT_TEXT, bit(13) ? 2 : 0, l, b, r, t));
        break;
    case Field::FT_CH: {
        const unsigned char choiceFlags = static_cast<unsigned char>(bit(18) + 2 * bit(19) + 4 * bit(20));
        token.reset(new ControlToken(ControlToken::CT_CHOICE, choiceFlags, l, b, r, t));
        if (!field.m_Opt.IsEmpty()) {
            ADP::Memory::AutoLockPtr opt(field.m_Opt);
            for (const auto& item : *field.m_Opt.operator->()) {
                if (!item.Value1.IsEmpty()) {
                    token->Texts.push_back(Wide(item.Value1));
                } else if (!item.Value2.IsEmpty()) {
                    ADP::Memory::AutoLockPtr pair(item.Value2);
                    const auto& entries = *item.Value2.operator->();
                    token->Texts.push_back(entries.size() >= 2   ? Wide(entries[1])
                                           : entries.size() == 1 ? Wide(entries[0])
                                                                 : std::wstring());
                }
            }
        }
        break;
    }
    default:
        return;
    }
    token->iZOrder = iZOrder;
    ++iZOrder;
    tokenizer.AddControlToken(token.release());
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
