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

#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/PushButton.h"
#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/DAL/Text.h"
#include "DOD/IO/ConstStringBuffer.h"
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

using DOD::DAL::Rendering::NormalAppearance;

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

// The scale and shift that fit `box` (x1, y1, x2, y2 in form space), under
// `matrix`, onto `rect` (ordered, in the page's default space): the box's
// corners through the matrix, bounded, fill the rectangle. False for an
// empty or unusable box or rectangle.
bool FitOntoRect(const double box[4], const agg::trans_affine& matrix, const double rect[4], agg::trans_affine& fit)
{
    const double m[6] = {matrix.sx, matrix.shy, matrix.shx, matrix.sy, matrix.tx, matrix.ty};
    double f[6];
    if (!DOD::DAL::Rendering::FitAppearance(box, m, rect, f))
        return false;
    fit = agg::trans_affine(f[0], f[1], f[2], f[3], f[4], f[5]);
    return true;
}

// Where a widget's appearance lands on the page.
struct WidgetPlacement {
    // The widget's rectangle, ordered (x1, y1, x2, y2), in the page's
    // default space.
    double rect[4] = {0, 0, 0, 0};
    // The appearance's box, ordered, in form space.
    double box[4] = {0, 0, 0, 0};
    // Form space onto the page: the stream's /Matrix, then the fit of the
    // box under it onto the rectangle.
    agg::trans_affine matrix;
};

// The placement of `stream` on `field`'s rectangle. A stream without a
// usable box has the rectangle's size from its origin (sides exchanged
// when its matrix turns it a quarter). False when the widget has no usable
// rectangle or the matrix collapses the box.
bool PlaceWidget(const Field& field, const ADP::Stream_XObject_FormPtr& stream, WidgetPlacement& out)
{
    if (field.m_Rect.IsEmpty())
        return false;
    {
        ADP::Memory::AutoLockPtr rectPin(field.m_Rect);
        const ADP::Rectangle& r = *field.m_Rect.operator->();
        const double x1 = r.LowerLeftX.GetAsDouble(), y1 = r.LowerLeftY.GetAsDouble();
        const double x2 = r.UpperRightX.GetAsDouble(), y2 = r.UpperRightY.GetAsDouble();
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || x1 == x2 ||
            y1 == y2)
            return false;
        out.rect[0] = std::min(x1, x2);
        out.rect[1] = std::min(y1, y2);
        out.rect[2] = std::max(x1, x2);
        out.rect[3] = std::max(y1, y2);
    }
    agg::trans_affine own;
    bool haveBox = false;
    if (!stream.IsEmpty()) {
        ADP::Memory::AutoLockPtr streamPin(stream);
        const DOD::Matrix& m = stream->matrix;
        own = agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f);
        if (!stream->bBox.IsEmpty()) {
            ADP::Memory::AutoLockPtr boxPin(stream->bBox);
            const ADP::Rectangle& b = *stream->bBox.operator->();
            const double x0 = b.LowerLeftX.GetAsDouble(), y0 = b.LowerLeftY.GetAsDouble();
            const double x1 = b.UpperRightX.GetAsDouble(), y1 = b.UpperRightY.GetAsDouble();
            if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 != x1 &&
                y0 != y1) {
                out.box[0] = std::min(x0, x1);
                out.box[1] = std::min(y0, y1);
                out.box[2] = std::max(x0, x1);
                out.box[3] = std::max(y0, y1);
                haveBox = true;
            }
        }
    }
    if (!haveBox) {
        const bool quarter = std::fabs(own.shy) + std::fabs(own.shx) > std::fabs(own.sx) + std::fabs(own.sy);
        const double w = out.rect[2] - out.rect[0], h = out.rect[3] - out.rect[1];
        out.box[0] = out.box[1] = 0;
        out.box[2] = quarter ? h : w;
        out.box[3] = quarter ? w : h;
    }
    agg::trans_affine fit;
    if (!FitOntoRect(out.box, own, out.rect, fit))
        return false;
    out.matrix = own;
    out.matrix.multiply(fit);
    const agg::trans_affine& m = out.matrix;
    const double det = m.sx * m.sy - m.shx * m.shy;
    return std::isfinite(det) && det != 0.0 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

// A copy of a 24-bit page picture (rows of 3-byte pixels, no padding) and
// the pixel array that draws into it; Picture() hands the copy on as a
// picture of its own.
struct PictureCopy {
    std::uint32_t width, height;
    std::size_t rowBytes;
    std::shared_ptr<unsigned char[]> pixels;
    DOD::DAL::Rendering::PixArray array;

    explicit PictureCopy(const ImageConverter& picture)
        : width(picture.GetWidth()), height(picture.GetHeight()), rowBytes(std::size_t(width) * 3),
          pixels(Copied(picture, rowBytes)),
          array(pixels.get(), width, height, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {1.0, 1.0, 1.0},
                DOD::DAL::Rendering::PixArray::BPC_8, DOD::DAL::Rendering::PixArray::CCO_NATURAL,
                -static_cast<std::int32_t>(rowBytes))
    {
    }

    ImageConverter::Ptr Picture()
    {
        auto image = std::make_shared<ImageConverter>();
        image->Adopt(std::move(pixels), width, height, 24);
        return image;
    }

private:
    static std::shared_ptr<unsigned char[]> Copied(const ImageConverter& picture, std::size_t rowBytes)
    {
        const std::uint32_t height = picture.GetHeight();
        const std::uint64_t size = std::uint64_t(rowBytes) * height;
        std::shared_ptr<unsigned char[]> pixels(new unsigned char[static_cast<std::size_t>(size)]);
        for (std::uint32_t row = 0; row < height; ++row)
            std::memcpy(pixels.get() + row * rowBytes, picture.GetPixels() + row * picture.GetRowLength(), rowBytes);
        return pixels;
    }
};

// Renders `stream` placed by `placement` into `array`, whose whole area is
// the page box (x1, x2, y1, y2) turned by `rotation`: the stream is drawn
// as a form of a content of its own, so that its whole matrix (turns and
// shears included) and its box clip apply as on the page. Only the widget's
// rectangle is drawn.
void RenderPlaced(const DOD::DAL::Core::Ptr& core, const ADP::Stream_XObject_FormPtr& stream,
                  const ADP::Dictionary_ResourcePtr& formResources, const WidgetPlacement& placement,
                  DOD::DAL::Rendering::PixArray array, const double page[4], std::int32_t rotation,
                  const DOD::DAL::Rendering::RenderingOptions& options)
{
    // The stream's own matrix is applied by the Do; the content sets the
    // fit before it.
    agg::trans_affine fit;
    {
        ADP::Memory::AutoLockPtr streamPin(stream);
        const DOD::Matrix& m = stream->matrix;
        agg::trans_affine own(m.a, m.b, m.c, m.d, m.e, m.f);
        own.invert();
        fit = own;
        fit.multiply(placement.matrix);
    }
    // A stream without resources takes the form's, as on the page.
    ADP::Dictionary_ResourcePtr resources;
    if (formResources.IsEmpty()) {
        resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    } else {
        ADP::Memory::AutoLockPtr formPin(formResources);
        resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource(*formResources.operator->()));
    }
    static const char kName[] = "CorvWidget";
    resources->m_XObject.Entries1.erase(kName);
    resources->m_XObject.Entries2.erase(kName);
    resources->m_XObject.Entries3[kName] = stream;
    ADP::Content::Operators operators(DOD::PDF_VERSION_1_7, DOD::COS::Compression(), false);
    operators.GetOperators().push_back(
        new ADP::Content::Operator_cm(DOD::Matrix(fit.sx, fit.shy, fit.shx, fit.sy, fit.tx, fit.ty)));
    operators.GetOperators().push_back(new ADP::Content::Operator_Do(kName));
    DOD::DAL::Rendering::Renderer renderer(core, resources, operators, options);
    renderer.Render(array, page[0], page[2], page[1], page[3], placement.rect[0], placement.rect[2], placement.rect[1],
                    placement.rect[3], rotation, DOD::DAL::BA_OUTWARD, nullptr, 1000);
}

// `rect` (x1, y1, x2, y2 ordered, the page's default space) cut to the part
// that `ctm` maps into the page of `width` x `length`; false when nothing
// of it lies there.
bool ClipToPage(const agg::trans_affine& ctm, double width, double length, double rect[4])
{
    agg::trans_affine back = ctm;
    back.invert();
    if (!std::isfinite(back.sx) || !std::isfinite(back.shy) || !std::isfinite(back.shx) || !std::isfinite(back.sy) ||
        !std::isfinite(back.tx) || !std::isfinite(back.ty))
        return false;
    double px[4] = {0, width, 0, width}, py[4] = {0, 0, length, length};
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i < 4; ++i) {
        back.transform(&px[i], &py[i]);
        lo[0] = std::min(lo[0], px[i]), hi[0] = std::max(hi[0], px[i]);
        lo[1] = std::min(lo[1], py[i]), hi[1] = std::max(hi[1], py[i]);
    }
    rect[0] = std::max(rect[0], lo[0]);
    rect[1] = std::max(rect[1], lo[1]);
    rect[2] = std::min(rect[2], hi[0]);
    rect[3] = std::min(rect[3], hi[1]);
    return rect[0] < rect[2] && rect[1] < rect[3];
}

// Whether an annotation with the flags "F" shows on the page.
bool Shown(std::uint32_t flags)
{
    return DOD::DAL::Rendering::AnnotationDrawn(flags, DOD::DAL::Rendering::OptionalContent::Usage::View);
}

} // namespace

void Draw::DrawAnnotationAppearances(Options::FormConversionMethod method, const DOD::DAL::Rendering::PixArray* into)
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
                if (field.m_Rect.IsEmpty() || !Shown(field.m_F) ||
                    !m_OptionalContent.Shows(field.m_OCGroup, field.m_OCMembership))
                    continue;
                const ADP::Rectangle& r = *field.m_Rect.operator->();
                rect[0] = r.LowerLeftX.GetAsDouble();
                rect[1] = r.LowerLeftY.GetAsDouble();
                rect[2] = r.UpperRightX.GetAsDouble();
                rect[3] = r.UpperRightY.GetAsDouble();
                stream = ShownAppearance(item.Value1);
            } else if (!item.Value2.IsEmpty()) {
                ADP::Memory::AutoLockPtr annotation(item.Value2);
                const ADP::Dictionary_Annotation& a = *item.Value2.operator->();
                if (!Shown(a.m_F) || !m_OptionalContent.Shows(a.m_OCGroup, a.m_OCMembership))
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
                    // No form resources: appearances go with their own, and one
                    // that fails to draw is recorded below.
                }
            }
            bAnnotationPass = true;
            DrawAppearance(stream, rect, formResources, into);
            bAnnotationPass = false;
        } catch (...) {
            bAnnotationPass = false;
            RecordHandledFailure(kAnnotationError);
        }
    }
}

ADP::Stream_XObject_FormPtr Draw::ShownAppearance(const FieldPtr& widget)
{
    const Field& field = *widget.operator->();
    const ADP::Stream_XObject_FormPtr stored = NormalAppearance(field.m_AP, field.m_AS);
    const ADP::Stream_XObject_FormPtr made = GeneratedAppearance(widget, stored);
    return made.IsEmpty() ? stored : made;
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
                          const ADP::Dictionary_ResourcePtr& formResources, const DOD::DAL::Rendering::PixArray* into)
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
    const double ordered[4] = {std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]),
                               std::max(rect[1], rect[3])};
    agg::trans_affine fit;
    if (!FitOntoRect(box, matrix, ordered, fit))
        return;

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
    if (!into) {
        for (const Operator* op : form->GetContent()->GetOperatorList())
            if (op)
                DrawOperator(*op);
        return;
    }

    // Into the page picture: the renderer draws the stream's operators
    // after its own placement (the matrix and the box's clip, which the
    // interpreter has from EnterForm already), asking this object about
    // each of the stream's operators as the page content's.
    ADP::Content::Operators operators(DOD::PDF_VERSION_1_7, DOD::COS::Compression(), false);
    ADP::Dictionary_ResourcePtr resources = formResources;
    {
        ADP::Memory::AutoLockPtr streamPin(stream);
        operators.Load(std::make_shared<DOD::IO::ConstStringBuffer>(stream->Data));
        if (!stream->resources.IsEmpty())
            resources = stream->resources;
    }
    agg::trans_affine placed = matrix;
    placed.multiply(fit);
    auto& list = operators.GetOperators();
    const double x0 = std::min(box[0], box[2]), y0 = std::min(box[1], box[3]);
    list.push_front(new ADP::Content::Operator_n());
    list.push_front(new ADP::Content::Operator_W());
    list.push_front(new ADP::Content::Operator_re(x0, y0, std::fabs(box[2] - box[0]), std::fabs(box[3] - box[1])));
    list.push_front(
        new ADP::Content::Operator_cm(DOD::Matrix(placed.sx, placed.shy, placed.shx, placed.sy, placed.tx, placed.ty)));
    struct Placed : DOD::DAL::Rendering::Monitor {
        Draw& draw;
        int placement = 4;
        explicit Placed(Draw& d) : draw(d) {}
        bool BeforeOperatorProcessing(const Operator& op) override
        {
            if (placement > 0) {
                --placement;
                return true;
            }
            return draw.BeforeOperatorProcessing(op);
        }
        void EnteringXObjectForm(const std::string& name) override { draw.EnteringXObjectForm(name); }
        void ExitingXObjectForm(const std::string& name) override { draw.ExitingXObjectForm(name); }
        bool Abort() override { return draw.Abort(); }
        // What the appearance's picture lacks is recorded as the page's.
        void OperatorFailed(const DOD::DAL::Rendering::RenderError& error) override
        {
            try {
                if (draw.pDocument && draw.pPage)
                    Page::RecordUnreadResource(*draw.pDocument, draw.pPage->GetPageNo(), error, draw.iZOrder);
            } catch (...) {
                // Only an allocation can fail here: the item is not listed.
            }
        }
    } monitor(*this);
    DOD::DAL::Rendering::RenderingOptions options;
    options.Clipping = pDocument->ConvOptions.GetUseClippingPath();
    options.Spare = true;
    options.ImagePreReduction = false;
    options.ClearTarget = false;
    const double* page = pPDFPage->GetPageBox();
    const auto rotation = static_cast<std::int32_t>(pPDFPage->GetPageRotation());
    DOD::DAL::Rendering::Renderer renderer(pPDFDocument->GetCore(), resources, operators, options);
    struct Rendering {
        Draw& draw;
        ~Rendering() { draw.m_Rendering = false; }
    } rendering{*this};
    m_Rendering = true;
    renderer.Render(*into, std::min(page[0], page[2]), std::max(page[0], page[2]), std::min(page[1], page[3]),
                    std::max(page[1], page[3]), ordered[0], ordered[2], ordered[1], ordered[3], rotation,
                    DOD::DAL::BA_OUTWARD, &monitor, 1000);
}

ImageConverter::Ptr Draw::DrawAnnotationsOnBackground(const ImageConverter::Ptr& background,
                                                      Options::FormConversionMethod method)
{
    if (!background || !background->IsLoaded() || background->GetBitsPerPixel() != 24 || !pPDFPage ||
        pPDFPage->GetAnnots().IsEmpty())
        return background;
    PictureCopy copy(*background);
    DrawAnnotationAppearances(method, &copy.array);
    return copy.Picture();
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
        // No form resources: widgets go with their own, and one that fails to
        // draw is recorded below.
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
    PictureCopy copy(*background);
    // The page box as the page picture was drawn from it.
    const double* box = pPDFPage->GetPageBox();
    const double page[4] = {std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
                            std::max(box[1], box[3])};
    const auto rotation = static_cast<std::int32_t>(pPDFPage->GetPageRotation());
    ADP::Dictionary_ResourcePtr formResources;
    try {
        formResources = pPDFDocument->GetAcroFormResources();
    } catch (const Error&) {
        // No form resources: appearances go with their own, and one that fails
        // to draw is recorded below.
    }
    const DOD::DAL::Core::Ptr core = pPDFDocument->GetCore();
    bool drawn = false;
    for (const FieldPtr& widget : widgets) {
        try {
            if (widget.IsEmpty())
                continue;
            ADP::Memory::AutoLockPtr pin(widget);
            const Field& field = *widget.operator->();
            if (!m_OptionalContent.Shows(field.m_OCGroup, field.m_OCMembership))
                continue;
            const ADP::Stream_XObject_FormPtr stream = ShownAppearance(widget);
            if (stream.IsEmpty())
                continue;
            // The appearance's box, through its whole matrix, fills the
            // widget's rectangle, in the page's own box and turn.
            WidgetPlacement placement;
            if (!PlaceWidget(field, stream, placement))
                continue;
            DOD::DAL::Rendering::RenderingOptions options;
            options.Clipping = pDocument->ConvOptions.GetUseClippingPath();
            options.Spare = true;
            options.ImagePreReduction = false;
            options.ClearTarget = false;
            RenderPlaced(core, stream, formResources, placement, copy.array, page, rotation, options);
            drawn = true;
        } catch (...) {
            RecordHandledFailure(0);
            ++uFailedWidgets;
        }
    }
    return drawn ? copy.Picture() : background;
}

void Draw::DrawWidget(const FieldPtr& widget, const agg::trans_affine& ctm,
                      const ADP::Dictionary_ResourcePtr& formResources, Options::FormConversionMethod method,
                      std::vector<const void*>& parents)
{
    if (widget.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(widget);
    const Field& field = *widget.operator->();
    if (!m_OptionalContent.Shows(field.m_OCGroup, field.m_OCMembership))
        return;
    ADP::Stream_XObject_FormPtr stream;
    if (method == Options::FormConversionAppearance) {
        stream = ShownAppearance(widget);
        if (stream.IsEmpty())
            return;
    }
    WidgetPlacement placement;
    if (!PlaceWidget(field, stream, placement))
        return;
    // What the page shows of the widget: a picture of it is made of that
    // part alone, so that a rectangle reaching far off the page (a corner
    // at -2^31) costs the page's pixels, not its own. A widget wholly off
    // the page is left out.
    double shown[4] = {placement.rect[0], placement.rect[1], placement.rect[2], placement.rect[3]};
    if (method == Options::FormConversionAppearance && !ClipToPage(ctm, dPageWidth, dPageLength, shown))
        return;
    double x1 = shown[0], y1 = shown[1], x2 = shown[2], y2 = shown[3];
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
        // height are the displayed box's, whatever the turn. The
        // appearance's box, through its whole matrix, fills the widget's
        // rectangle (a stream drawn at ten times its size under /Matrix
        // [0.1 0 0 0.1 0 0], as Ghostscript writes them, has a box ten
        // times the rectangle), and the page's turn turns the picture.
        const std::uint32_t pw = static_cast<std::uint32_t>(w), ph = static_cast<std::uint32_t>(h);
        const std::uint64_t rowBytes = std::uint64_t(pw) * 3;
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * ph]);
        DOD::DAL::Rendering::PixArray array(pixels.get(), pw, ph, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {1.0, 1.0, 1.0},
                                            DOD::DAL::Rendering::PixArray::BPC_8,
                                            DOD::DAL::Rendering::PixArray::CCO_NATURAL,
                                            -static_cast<std::int32_t>(rowBytes));
        RenderPlaced(pPDFDocument->GetCore(), stream, formResources, placement, array, shown,
                     static_cast<std::int32_t>(pageRotation % 360), options);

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
