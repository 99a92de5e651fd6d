#include "DOD/DAL/Rendering/AnnotationAppearances.h"

#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/DAL/ValueLooks.h"
#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

bool AnnotationDrawn(std::uint32_t flags, OptionalContent::Usage usage)
{
    using A = ADP::Dictionary_Annotation;
    if (flags & A::F_HIDDEN)
        return false;
    if (usage == OptionalContent::Usage::Print)
        return (flags & A::F_PRINT) != 0;
    return (flags & A::F_NO_VIEW) == 0;
}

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

bool FitAppearance(const double box[4], const double matrix[6], const double rect[4], double fit[6])
{
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int corner = 0; corner < 4; ++corner) {
        const double bx = box[corner & 1 ? 2 : 0], by = box[corner & 2 ? 3 : 1];
        const double x = matrix[0] * bx + matrix[2] * by + matrix[4];
        const double y = matrix[1] * bx + matrix[3] * by + matrix[5];
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const double left = rect[0], bottom = rect[1], right = rect[2], top = rect[3];
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0) || !(right > left) ||
        !(top > bottom) || !std::isfinite(right - left) || !std::isfinite(top - bottom))
        return false;
    const double sx = (right - left) / (x1 - x0), sy = (top - bottom) / (y1 - y0);
    fit[0] = sx;
    fit[1] = 0;
    fit[2] = 0;
    fit[3] = sy;
    fit[4] = left - x0 * sx;
    fit[5] = bottom - y0 * sy;
    return std::isfinite(fit[4]) && std::isfinite(fit[5]);
}

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;

// What one annotation of the page draws: its appearance and where; for a
// widget, the widget and its field.
struct Placed {
    ADP::Stream_XObject_FormPtr stream;
    double rect[4] = {0, 0, 0, 0};
    ADP::Dictionary_InteractiveForm_FieldPtr widget;
};

// The terminal field of a widget: the widget itself when it is a field too
// (merged, or with a name of its own), else its parent.
ADP::Dictionary_InteractiveForm_FieldPtr TerminalField(const ADP::Dictionary_InteractiveForm_FieldPtr& widget)
{
    ADP::Memory::AutoLockPtr pin(widget);
    const ADP::Dictionary_InteractiveForm_FieldPtr parent = widget->m_Parent;
    if (parent.IsEmpty() || !widget->m_T.IsEmpty() || widget->m_FT != Field::FT_NOT_SET)
        return widget;
    return parent;
}

// The part of `array` (whole pixels around the page rectangle `rect`) in
// which a widget is drawn, and the box of the widget's own space that
// covers it exactly; false when nothing of it is in the array. Only for an
// unturned array of the page box.
bool WidgetArray(const PixArray& array, double pageX1, double pageX2, double pageY1, double pageY2,
                 const double rect[4], PixArray& part, double box[4])
{
    const double sx = array.width / (pageX2 - pageX1), sy = array.height / (pageY2 - pageY1);
    const auto clamp = [](double v, std::uint32_t most) {
        return std::uint32_t(std::min<double>(most, std::max(0.0, v)));
    };
    const std::uint32_t c0 = clamp(std::floor((rect[0] - pageX1) * sx), array.width),
                        c1 = clamp(std::ceil((rect[2] - pageX1) * sx), array.width);
    const std::uint32_t r0 = clamp(std::floor((rect[1] - pageY1) * sy), array.height),
                        r1 = clamp(std::ceil((rect[3] - pageY1) * sy), array.height);
    if (c0 >= c1 || r0 >= r1)
        return false;
    part = array;
    part.width = c1 - c0;
    part.height = r1 - r0;
    // Device row r1 - 1 of the array is the part's top row.
    part.buffer = array.Row(array.stride < 0 ? r1 - 1 : r0) + std::size_t(c0) * array.BytesPerPixel();
    box[0] = pageX1 + c0 / sx - rect[0];
    box[1] = pageX1 + c1 / sx - rect[0];
    box[2] = pageY1 + r0 / sy - rect[1];
    box[3] = pageY1 + r1 / sy - rect[1];
    return true;
}

// The annotation's appearance and rectangle when it is shown for `usage`.
bool Shown(const ADP::Dictionary_Page::Annotations::Ptr& annots, std::size_t index, OptionalContent& shown,
           OptionalContent::Usage usage, const AnnotationChoice& choice, Placed& out)
{
    const auto& item = (*annots.operator->())[index];
    if (!item.Value1.IsEmpty()) {
        if (choice && !choice(index, true, ADP::Dictionary_Annotation::SUBTYPE_UNKNOWN))
            return false;
        ADP::Memory::AutoLockPtr pin(item.Value1);
        const Field& widget = *item.Value1.operator->();
        if (widget.m_Rect.IsEmpty() || !AnnotationDrawn(widget.m_F, usage) ||
            !shown.Shows(widget.m_OCGroup, widget.m_OCMembership))
            return false;
        ADP::Memory::AutoLockPtr rectPin(widget.m_Rect);
        const ADP::Rectangle& r = *widget.m_Rect.operator->();
        out.rect[0] = r.LowerLeftX.GetAsDouble();
        out.rect[1] = r.LowerLeftY.GetAsDouble();
        out.rect[2] = r.UpperRightX.GetAsDouble();
        out.rect[3] = r.UpperRightY.GetAsDouble();
        out.stream = NormalAppearance(widget.m_AP, widget.m_AS);
        out.widget = item.Value1;
    } else if (!item.Value2.IsEmpty()) {
        {
            ADP::Memory::AutoLockPtr pin(item.Value2);
            const ADP::Dictionary_Annotation& annotation = *item.Value2.operator->();
            if (!AnnotationDrawn(annotation.m_F, usage) || (choice && !choice(index, false, annotation.m_Subtype)))
                return false;
            std::copy(annotation.m_Rect.begin(), annotation.m_Rect.end(), out.rect);
            out.stream = NormalAppearance(annotation.m_AP, annotation.m_AS);
        }
        if (!shown.ShowsAnnotation(item.Value2))
            return false;
    } else {
        return false;
    }
    if (out.stream.IsEmpty() && out.widget.IsEmpty())
        return false;
    for (double& v : out.rect)
        if (!std::isfinite(v))
            return false;
    if (out.rect[0] > out.rect[2])
        std::swap(out.rect[0], out.rect[2]);
    if (out.rect[1] > out.rect[3])
        std::swap(out.rect[1], out.rect[3]);
    return true;
}

// The fit of a form's box and matrix onto the rectangle; false when the
// form cannot be placed.
bool Fit(const ADP::Stream_XObject_FormPtr& stream, const double rect[4], double fit[6])
{
    ADP::Memory::AutoLockPtr pin(stream);
    const ADP::Stream_XObject_Form& form = *stream.operator->();
    if (form.bBox.IsEmpty())
        return false;
    double box[4];
    {
        ADP::Memory::AutoLockPtr boxPin(form.bBox);
        const ADP::Rectangle& b = *form.bBox.operator->();
        box[0] = b.LowerLeftX.GetAsDouble();
        box[1] = b.LowerLeftY.GetAsDouble();
        box[2] = b.UpperRightX.GetAsDouble();
        box[3] = b.UpperRightY.GetAsDouble();
    }
    const Matrix& m = form.matrix;
    const double matrix[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    return FitAppearance(box, matrix, rect, fit);
}

// The resources an appearance without resources of its own draws with:
// the interactive form's default resources, as readers take them.
ADP::Dictionary_ResourcePtr DefaultResources(Core& core)
{
    try {
        if (core.Catalog.IsEmpty())
            return ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
        ADP::Memory::AutoLockPtr catalog(core.Catalog);
        const ADP::Dictionary_InteractiveFormPtr form = core.Catalog->m_AcroForm;
        if (!form.IsEmpty()) {
            ADP::Memory::AutoLockPtr formPin(form);
            const ADP::Dictionary_ResourcePtr dr = form->m_DR;
            if (!dr.IsEmpty()) {
                ADP::Memory::AutoLockPtr drPin(dr);
                return ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource(*dr.operator->()));
            }
        }
    } catch (const Error& error) {
        if (error.Code() == ERR_ABORTED || error.Code() == ERR_NOT_ENOUGH_MEMORY)
            throw;
    }
    return ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
}

bool Contained(const Error& error)
{
    return error.Code() != ERR_ABORTED && error.Code() != ERR_NOT_ENOUGH_MEMORY && error.Code() != ERR_INCONSISTENCY;
}

} // namespace

void DrawAnnotationAppearances(const Core::Ptr& core, const ADP::Dictionary_PagePtr& page, PixArray array,
                               double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                               double renderX2, double renderY1, double renderY2, std::int32_t rotation,
                               BoxAdjustment adjustment, const Event::Ptr& abortEvent, RenderingOptions options,
                               OptionalContent::Usage usage, const AnnotationChoice& choice)
{
    if (!core || page.IsEmpty())
        return;
    ADP::Dictionary_Page::Annotations::Ptr annots;
    try {
        ADP::Memory::AutoLockPtr pin(page);
        annots = page->m_Annots;
    } catch (const Error& error) {
        if (!Contained(error))
            throw;
        return;
    }
    if (annots.IsEmpty())
        return;
    OptionalContent shown(*core, usage);
    ADP::Dictionary_ResourcePtr resources;
    ADP::Content::Operators operators(PDF_VERSION_1_7, COS::Compression(), false);
    auto& list = operators.GetOperators();
    // Widgets whose field holds a value the user gave and the document does
    // not hold yet (the core's form values) are drawn by their field from
    // that value, as the view draws them, over the rest.
    std::vector<Placed> pending;
    const bool unturned = rotation % 360 == 0;
    {
        ADP::Memory::AutoLockPtr pin(annots);
        const std::size_t count = annots->size();
        for (std::size_t i = 0; i < count; ++i) {
            Placed placed;
            double fit[6];
            // One annotation that cannot be read costs only itself.
            try {
                if (!Shown(annots, i, shown, usage, choice, placed))
                    continue;
                // So are those whose stored look leaves the value to the
                // reader (the form asks for appearances and the stream draws
                // nothing, or the stream's value block is empty): their
                // value drawn from /DA, as the view shows it.
                if (!placed.widget.IsEmpty() && unturned &&
                    (core->FindFormFieldValue(TerminalField(placed.widget)) ||
                     ValueLeftToReader(*core, TerminalField(placed.widget), placed.stream))) {
                    pending.push_back(placed);
                    continue;
                }
                if (placed.stream.IsEmpty() || !Fit(placed.stream, placed.rect, fit))
                    continue;
            } catch (const Error& error) {
                if (!Contained(error))
                    throw;
                continue;
            }
            if (resources.IsEmpty())
                resources = DefaultResources(*core);
            const std::string name = "CorvAnnot" + std::to_string(i);
            resources->m_XObject.Entries1.erase(name);
            resources->m_XObject.Entries2.erase(name);
            resources->m_XObject.Entries3[name] = placed.stream;
            // Each appearance starts from the page's initial state.
            list.push_back(new ADP::Content::Operator_q());
            list.push_back(new ADP::Content::Operator_cm(Matrix(fit[0], fit[1], fit[2], fit[3], fit[4], fit[5])));
            list.push_back(new ADP::Content::Operator_Do(name));
            list.push_back(new ADP::Content::Operator_Q());
        }
    }
    options.ClearTarget = false;
    options.PrintUsage = usage == OptionalContent::Usage::Print;
    if (!list.empty()) {
        Renderer renderer(core, resources, operators, options);
        renderer.Render(array, pageX1, pageX2, pageY1, pageY2, renderX1, renderX2, renderY1, renderY2, rotation,
                        adjustment, abortEvent, 10);
    }
    if (pending.empty())
        return;
    const Page handle(core, page);
    for (const Placed& placed : pending) {
        const double clipped[4] = {std::max(placed.rect[0], renderX1), std::max(placed.rect[1], renderY1),
                                   std::min(placed.rect[2], renderX2), std::min(placed.rect[3], renderY2)};
        PixArray part = array;
        double box[4];
        if (!(clipped[0] < clipped[2] && clipped[1] < clipped[3]) ||
            !WidgetArray(array, pageX1, pageX2, pageY1, pageY2, placed.rect, part, box))
            continue;
        try {
            const std::shared_ptr<FormField> field =
                handle.CreateConcreteFormField(TerminalField(placed.widget), placed.widget);
            if (field)
                field->Render(FormField::AppearanceNormal, part, box[0], box[1], box[2], box[3], 0, options);
        } catch (const Error& error) {
            if (!Contained(error))
                throw;
        }
        if (abortEvent && abortEvent->IsSignalled())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
