/*
 * Gives four kinds of annotation their look: a form holding drawing operators, put in place as the
 * normal appearance. DrawOwnAppearance measures /Rect and chooses by subtype; screens and movies
 * go to their own classes, sounds and carets are drawn here. Those two drawings start with
 * NewAppearanceOperators, append operators in the order a reader runs them, and end in PutOwnForm,
 * which writes the content, adds the form to the document and then attaches it. Coordinates start
 * at the form's own bottom left corner, so where the rectangle lies on the page plays no part.
 */
#include "DOD/DAL/OwnAppearance.h"

#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/COS/Compression.h"
#include "DOD/DAL/Caret.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/NormalAppearance.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/Sound.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using A = ADP::Dictionary_Annotation;

// Must agree with the cases of DrawOwnAppearance: a kind accepted here without a case there would
// be reported as drawn and yet never change.
bool OwnKind(A::Subtype subtype)
{
    return subtype == A::SUBTYPE_SCREEN || subtype == A::SUBTYPE_MOVIE || subtype == A::SUBTYPE_SOUND ||
           subtype == A::SUBTYPE_CARET;
}

namespace C = ADP::Content;

// Of a quarter ellipse drawn as one Bezier curve.
const double kKappa = 0.5523;

// The caret the application shows: a peak at the middle of the inner box's
// top, its sides quarter ellipses down to the box's bottom corners, filled
// in /C (black without one).
void DrawCaret(const ADP::Dictionary_AnnotationPtr& annotation, const ADP::Dictionary_PagePtr& page,
               const Core::Ptr& core, double width, double height)
{
    InnerIndent indent;
    try {
        indent = Caret(annotation, page, core).GetInnerIndent();
    } catch (const Error& caught) {
        // Whatever this throws again leaves the function; only the errors it lets pass count as a
        // missing indent.
        RethrowMachineFailure(caught);
        // An indent that does not fit the rectangle counts as none.
        indent = InnerIndent();
    }
    // Negative indents are raised to 0, so the caret cannot reach beyond the form's box. With a
    // width of 20 and indents of 2 and 3, w is 15 and the peak stands at x = 2 + 7.5 = 9.5.
    const double left = std::max(0.0, indent.left), right = std::max(0.0, indent.right);
    const double bottom = std::max(0.0, indent.bottom), top = std::max(0.0, indent.top);
    const double w = width - left - right, h = height - bottom - top;
    // The negated tests also catch NaN. Returning here leaves the present appearance in place.
    if (!(w > 0) || !(h > 0))
        return;
    const double a = w / 2;
    const double x0 = left, y0 = bottom, yTop = bottom + h;
    auto operators = NewAppearanceOperators(*core);
    auto& list = operators->GetOperators();
    AppendDeviceColour(list, annotation->m_C, false);
    list.push_back(new C::Operator_m(x0 + a, yTop));
    // Leaves the peak straight down and meets the bottom edge level. With a = 10 and h = 20 the
    // control points lie 11.046 below the peak and 5.523 to the right of the corner.
    list.push_back(new C::Operator_c(x0 + a, yTop - kKappa * h, x0 + kKappa * a, y0, x0, y0));
    list.push_back(new C::Operator_l(x0 + w, y0));
    // The mirrored curve ends at the peak where the path began, so the fill covers a closed shape.
    list.push_back(new C::Operator_c(x0 + w - kKappa * a, y0, x0 + a, yTop - kKappa * h, x0 + a, yTop));
    list.push_back(new C::Operator_f());
    PutOwnForm(*core, annotation, width, height, operators);
}

// The sound's icon, in /C (black without one) on a white ground with a
// frame, as a shape of its name: a speaker with its sound waves, a
// microphone on its stand, or an ear (any other name: the speaker).
void DrawSound(const ADP::Dictionary_AnnotationPtr& annotation, const ADP::Dictionary_PagePtr& page,
               const Core::Ptr& core, double width, double height)
{
    Std::String icon;
    try {
        icon = Sound(annotation, page, core).GetIcon();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // No name matches neither "Mic" nor "Ear", so an icon that cannot be read becomes the
        // speaker.
        icon.clear();
    }
    auto operators = NewAppearanceOperators(*core);
    auto& list = operators->GetOperators();
    // The icon is a square of 20 units, fitted to the shorter side and centred along the longer.
    // In a rectangle of 40 by 20, u is 1 and x is 10, so it spans 10 to 30.
    const double u = std::min(width, height) / 20; // a twentieth of the icon
    const double x = (width - 20 * u) / 2, y = (height - 20 * u) / 2;
    auto X = [&](double v) { return x + v * u; };
    auto Y = [&](double v) { return y + v * u; };
    // The ground and frame.
    list.push_back(new C::Operator_g(1));
    // Set in by half a unit because the frame stroked on this same rectangle is one unit wide: its
    // outer edge then falls on the 20-unit square and is not cut off.
    list.push_back(new C::Operator_re(X(0.5), Y(0.5), 19 * u, 19 * u));
    list.push_back(new C::Operator_f());
    AppendDeviceColour(list, annotation->m_C, true);
    AppendDeviceColour(list, annotation->m_C, false);
    list.push_back(new C::Operator_w(u));
    list.push_back(new C::Operator_re(X(0.5), Y(0.5), 19 * u, 19 * u));
    list.push_back(new C::Operator_S());
    // Set only after the frame is stroked, so the wider line and round ends apply to the icon
    // alone.
    list.push_back(new C::Operator_w(1.5 * u));
    list.push_back(new C::Operator_J(1));
    if (icon == "Mic") {
        // Capsule, cradle, stand and foot.
        list.push_back(new C::Operator_re(X(7.5), Y(9), 5 * u, 8 * u));
        // Painting ends the current path, so the capsule is filled before the open lines begin;
        // one stroke at the end then draws all of those.
        list.push_back(new C::Operator_f());
        list.push_back(new C::Operator_m(X(5.5), Y(11)));
        list.push_back(new C::Operator_c(X(5.5), Y(5.5), X(14.5), Y(5.5), X(14.5), Y(11)));
        // Starts at 6.9 because the cradle's curve is lowest there: a quarter of 11 plus three
        // quarters of 5.5 is 6.875.
        list.push_back(new C::Operator_m(X(10), Y(6.9)));
        list.push_back(new C::Operator_l(X(10), Y(3.5)));
        list.push_back(new C::Operator_m(X(6.5), Y(3.5)));
        list.push_back(new C::Operator_l(X(13.5), Y(3.5)));
        list.push_back(new C::Operator_S());
    } else if (icon == "Ear") {
        // The outer rim, open at the bottom left, and the inner fold.
        list.push_back(new C::Operator_m(X(6), Y(12)));
        list.push_back(new C::Operator_c(X(6), Y(19), X(15), Y(19), X(15), Y(12)));
        list.push_back(new C::Operator_c(X(15), Y(8), X(11), Y(8), X(11), Y(5)));
        list.push_back(new C::Operator_c(X(11), Y(2.5), X(7.5), Y(2.5), X(7), Y(4.5)));
        list.push_back(new C::Operator_m(X(9), Y(12)));
        list.push_back(new C::Operator_c(X(9), Y(15.5), X(12.5), Y(15.5), X(12.5), Y(12)));
        list.push_back(new C::Operator_c(X(12.5), Y(10), X(10.5), Y(10), X(10.5), Y(8.5)));
        list.push_back(new C::Operator_S());
    } else {
        // Box, cone and two waves.
        list.push_back(new C::Operator_m(X(3), Y(7.5)));
        list.push_back(new C::Operator_l(X(6.5), Y(7.5)));
        list.push_back(new C::Operator_l(X(11), Y(3.5)));
        list.push_back(new C::Operator_l(X(11), Y(16.5)));
        list.push_back(new C::Operator_l(X(6.5), Y(12.5)));
        list.push_back(new C::Operator_l(X(3), Y(12.5)));
        // The fill closes the outline itself, from (3, 12.5) back to (3, 7.5).
        list.push_back(new C::Operator_f());
        list.push_back(new C::Operator_m(X(13.5), Y(7.5)));
        list.push_back(new C::Operator_c(X(15), Y(9), X(15), Y(11), X(13.5), Y(12.5)));
        list.push_back(new C::Operator_m(X(15.5), Y(5)));
        // The control points lie at 18.3, but the curve reaches only 17.6; with half the line
        // width, 0.75, it stays clear of the frame's inner edge at 19.
        list.push_back(new C::Operator_c(X(18.3), Y(8), X(18.3), Y(12), X(15.5), Y(15)));
        list.push_back(new C::Operator_S());
    }
    PutOwnForm(*core, annotation, width, height, operators);
}

} // namespace

// Tests only that an /AP is present, not who made it, so a look written by another program is also
// reported as one to draw again.
bool DrawsOwnAppearance(const ADP::Dictionary_AnnotationPtr& annotation)
{
    return OwnKind(annotation->m_Subtype) && !annotation->m_AP.IsEmpty();
}

void DrawOwnAppearance(const ADP::Dictionary_AnnotationPtr& annotation, const ADP::Dictionary_PagePtr& page,
                       const Core::Ptr& core)
{
    const std::array<double, 4> rect = annotation->m_Rect;
    if (rect[0] == rect[2] || rect[1] == rect[3])
        return;
    // The corners may come in either order: [100 50 40 80] measures 60 by 30.
    const double width = std::fabs(rect[2] - rect[0]), height = std::fabs(rect[3] - rect[1]);
    switch (annotation->m_Subtype) {
    case A::SUBTYPE_SCREEN:
        Screen(annotation, page, core).SaveAppearanceStream();
        break;
    case A::SUBTYPE_MOVIE:
        Movie(annotation, page, core).SaveAppearanceStream();
        break;
    case A::SUBTYPE_SOUND:
        DrawSound(annotation, page, core, width, height);
        break;
    case A::SUBTYPE_CARET:
        DrawCaret(annotation, page, core, width, height);
        break;
    default:
        break;
    }
}

ADP::Content::Operators::Ptr NewAppearanceOperators(const Core& core)
{
    return std::make_shared<ADP::Content::Operators>(core.TypedDocument.GetFormat().version, COS::Compression(), false);
}

// Both sizes are written even when the result is false, so callers must test the result before
// using them.
bool RectangleSize(const ADP::Dictionary_AnnotationPtr& annotation, double& width, double& height)
{
    const std::array<double, 4> rect = annotation->m_Rect;
    width = std::fabs(rect[2] - rect[0]);
    height = std::fabs(rect[3] - rect[1]);
    return width > 0 && height > 0;
}

void AppendDeviceColour(ADP::Content::Operators::OperatorList& list, const std::vector<double>& colour, bool stroke)
{
    namespace C = ADP::Content;
    if (colour.size() == 1) {
        // The casts give both branches the common base type, which the conditional operator needs.
        list.push_back(stroke ? static_cast<C::Operator*>(new C::Operator_G(colour[0]))
                              : static_cast<C::Operator*>(new C::Operator_g(colour[0])));
    } else if (colour.size() == 3) {
        list.push_back(stroke ? static_cast<C::Operator*>(new C::Operator_RG(colour[0], colour[1], colour[2]))
                              : static_cast<C::Operator*>(new C::Operator_rg(colour[0], colour[1], colour[2])));
    } else if (colour.size() == 4) {
        list.push_back(stroke
                           ? static_cast<C::Operator*>(new C::Operator_K(colour[0], colour[1], colour[2], colour[3]))
                           : static_cast<C::Operator*>(new C::Operator_k(colour[0], colour[1], colour[2], colour[3])));
    } else {
        list.push_back(stroke ? static_cast<C::Operator*>(new C::Operator_G(0))
                              : static_cast<C::Operator*>(new C::Operator_g(0)));
    }
}

void PutOwnForm(Core& core, ADP::Dictionary_AnnotationPtr annotation, double width, double height,
                const ADP::Content::Operators::Ptr& operators, ADP::Dictionary_ResourcePtr resources)
{
    ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
    // A reader fits the form's box to /Rect; with equal sizes the drawing is not scaled.
    form->bBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, width, height));
    if (!resources.IsEmpty())
        form->resources = resources;
    // The buffer wraps the form's own data, so saving fills the stream in place. Done before the
    // form is added, so an error while writing leaves the annotation as it was.
    operators->Save(std::make_shared<IO::StringBuffer>(form->Data));
    // A PDF stream has to be an indirect object, so the form joins the document before the
    // annotation refers to it.
    core.TypedDocument.AddNewObject(form);
    ReplaceNormalAppearance(core, annotation, form);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
