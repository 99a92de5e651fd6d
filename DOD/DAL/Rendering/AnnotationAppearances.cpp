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
#include "DOD/DAL/Rendering/Renderer.h"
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

// What one annotation of the page draws: its appearance and where.
struct Placed {
    ADP::Stream_XObject_FormPtr stream;
    double rect[4] = {0, 0, 0, 0};
};

// The annotation's appearance and rectangle when it is shown for `usage`.
bool Shown(const ADP::Dictionary_Page::Annotations::Ptr& annots, std::size_t index, OptionalContent& shown,
           OptionalContent::Usage usage, Placed& out)
{
    const auto& item = (*annots.operator->())[index];
    if (!item.Value1.IsEmpty()) {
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
    } else if (!item.Value2.IsEmpty()) {
        {
            ADP::Memory::AutoLockPtr pin(item.Value2);
            const ADP::Dictionary_Annotation& annotation = *item.Value2.operator->();
            if (!AnnotationDrawn(annotation.m_F, usage))
                return false;
            std::copy(annotation.m_Rect.begin(), annotation.m_Rect.end(), out.rect);
            out.stream = NormalAppearance(annotation.m_AP, annotation.m_AS);
        }
        if (!shown.ShowsAnnotation(item.Value2))
            return false;
    } else {
        return false;
    }
    if (out.stream.IsEmpty())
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
                               OptionalContent::Usage usage)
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
    {
        ADP::Memory::AutoLockPtr pin(annots);
        const std::size_t count = annots->size();
        for (std::size_t i = 0; i < count; ++i) {
            Placed placed;
            double fit[6];
            // One annotation that cannot be read costs only itself.
            try {
                if (!Shown(annots, i, shown, usage, placed) || !Fit(placed.stream, placed.rect, fit))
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
    if (list.empty())
        return;
    options.ClearTarget = false;
    options.PrintUsage = usage == OptionalContent::Usage::Print;
    Renderer renderer(core, resources, operators, options);
    renderer.Render(array, pageX1, pageX2, pageY1, pageY2, renderX1, renderX2, renderY1, renderY2, rotation, adjustment,
                    abortEvent, 10);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
