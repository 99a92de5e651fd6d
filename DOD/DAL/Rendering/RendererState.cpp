// The graphics-state operators: q, Q, cm, the line parameters and gs.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/DAL/Rendering/RenderState.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

namespace {

// The colour-space name Q gives a side whose space it changes.
std::string FamilyName(const ADP::ColorSpacePtr& space)
{
    // An empty handle and any type not listed below both give an empty name, so a caller cannot
    // tell the two apart by the result.
    if (space.IsEmpty())
        return std::string();
    switch (space->type) {
    case ADP::ColorSpace::TYPE_DEVICE_GRAY:
        return "DeviceGray";
    case ADP::ColorSpace::TYPE_DEVICE_RGB:
        return "DeviceRGB";
    case ADP::ColorSpace::TYPE_DEVICE_CMYK:
        return "DeviceCMYK";
    case ADP::ColorSpace::TYPE_PATTERN:
        return "Pattern";
    default:
        return std::string();
    }
}

// Gate shared by the operators below: while a path is under construction or a clip is pending they
// are dropped, not postponed, so a value given then is lost and the old one stays in force.
bool Blocked(const RenderState& st)
{
    return st.pathOpen || st.pendingClip;
}

} // namespace

// Saves a copy of st.gs only. What RenderState holds beside it, such as the text matrices and the
// colour-space names, is not on the stack, so Q has to refresh whatever depends on the restored
// parameters.
void Renderer::Operator_q(const Operator*)
{
    RenderState& st = *m_state;
    if (Blocked(st))
        return;
    // Past the limit a save is only counted, so that its Q can be paired with it. With the stack
    // full, two more q set the count to 2; the next two Q bring it back to 0 and only the third
    // pops an entry.
    if (st.saved.size() >= kMaxSavedStates) {
        ++st.uncountedSaves;
        return;
    }
    st.saved.push_back(st.gs);
}

void Renderer::Operator_Q(const Operator*)
{
    RenderState& st = *m_state;
    if (Blocked(st))
        return;
    // Uncounted saves are the innermost ones, so they are used up before any real entry is popped.
    if (st.uncountedSaves > 0) {
        --st.uncountedSaves;
        return;
    }
    // Entries up to stackFloor are out of reach: a surplus Q at that depth does nothing and raises
    // no error.
    if (st.saved.size() <= st.stackFloor)
        return;
    // The comparisons need both the saved and the current state, so they must come before the move
    // below overwrites st.gs. They go by object identity; where the space is the same object, its
    // name is left as it stands.
    GraphicsStateParams& s = st.saved.back();
    if (s.strokeColorSpace.GetRef() != st.gs.strokeColorSpace.GetRef())
        st.strokeCSName = FamilyName(s.strokeColorSpace);
    if (s.fillColorSpace.GetRef() != st.gs.fillColorSpace.GetRef())
        st.fillCSName = FamilyName(s.fillColorSpace);
    // Cached conversions depend on these two functions, so the cache survives a Q that restores
    // the same ones.
    if (s.blackGeneration.GetRef() != st.gs.blackGeneration.GetRef() ||
        s.undercolorRemoval.GetRef() != st.gs.undercolorRemoval.GetRef())
        st.colorCache.clear();
    // s refers into the stack and has been moved from; it must not be used after the pop.
    st.gs = std::move(s);
    st.saved.pop_back();
    // Inside an uncoloured pattern the colour values in gs are restored, but they are not loaded
    // as the paint colours.
    if (!st.uncolouredPattern) {
        st.LoadStrokeColor(st.gs.strokeColor);
        st.LoadFillColor(st.gs.fillColor);
    }
}

void Renderer::Operator_cm(const Operator* op)
{
    RenderState& st = *m_state;
    if (Blocked(st))
        return;
    const Matrix& m = static_cast<const ADP::Content::Operator_cm*>(op)->matrix;
    // The new matrix goes on the left, so it acts on points before the old CTM. With a CTM that
    // scales by 2, a cm moving by (10, 0) takes the point (1, 0) to (11, 0) and then to (22, 0);
    // the other order would give (12, 0).
    agg::trans_affine t(m.a, m.b, m.c, m.d, m.e, m.f);
    t *= st.gs.ctm;
    st.gs.ctm = t;
}

void Renderer::Operator_w(const Operator* op)
{
    if (!Blocked(*m_state))
        m_state->gs.lineWidth = static_cast<const ADP::Content::Operator_w*>(op)->lineWidth;
}

void Renderer::Operator_J(const Operator* op)
{
    if (!Blocked(*m_state))
        m_state->gs.lineCap = static_cast<const ADP::Content::Operator_J*>(op)->lineCap;
}

void Renderer::Operator_j(const Operator* op)
{
    if (!Blocked(*m_state))
        m_state->gs.lineJoin = static_cast<const ADP::Content::Operator_j*>(op)->lineJoin;
}

void Renderer::Operator_M(const Operator* op)
{
    if (!Blocked(*m_state))
        m_state->gs.miterLimit = static_cast<const ADP::Content::Operator_M*>(op)->miterLimit;
}

void Renderer::Operator_d(const Operator* op)
{
    if (Blocked(*m_state))
        return;
    // Array and phase are replaced together, since the phase is an offset into that array.
    const auto* d = static_cast<const ADP::Content::Operator_d*>(op);
    m_state->gs.dashArray = d->dashArray;
    m_state->gs.dashPhase = d->dashPhase;
}

void Renderer::Operator_ri(const Operator* op)
{
    if (!Blocked(*m_state))
        m_state->gs.renderingIntent = static_cast<const ADP::Content::Operator_ri*>(op)->intent;
}

void Renderer::Operator_i(const Operator* op)
{
    if (!Blocked(*m_state))
        m_state->gs.flatness = static_cast<const ADP::Content::Operator_i*>(op)->flatness;
}

// Looks the name up in the current resources and applies the entries present, leaving parameters
// without an entry untouched. A missing resource dictionary or name throws out of the operator,
// whereas a bad single entry is handled by apply.
void Renderer::Operator_gs(const Operator* op)
{
    RenderState& st = *m_state;
    if (Blocked(st))
        return;
    if (st.resources.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const std::string& name = static_cast<const ADP::Content::Operator_gs*>(op)->name;
    const auto& states = st.resources->m_ExtGState.Entries;
    const auto found = states.find(name);
    if (found == states.end() || found->second.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    auto params = found->second;
    const ADP::Dictionary_GraphicsStateParameter& p = *params.operator->();
    GraphicsStateParams& gs = st.gs;

    // Each entry on its own: a refused one is recorded and the rest apply.
    auto apply = [&](auto&& step) {
        try {
            step();
        } catch (const Error& error) {
            // An abort has to reach the caller; recorded like other errors, it would let the
            // render carry on.
            if (error.Code() == ERR_ABORTED)
                throw;
            RecordError(error);
        }
    };
    if (!p.lineWidth.IsEmpty())
        apply([&] { gs.lineWidth = p.lineWidth->GetAsDouble(); });
    if (!p.lineCap.IsEmpty())
        apply([&] {
            // The range is tested on the wide value, before narrowing: 4294967297 would otherwise
            // become 1 and pass as a valid cap.
            const long long v = p.lineCap->Value;
            if (v < 0 || v > 2)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, v);
            gs.lineCap = std::int32_t(v);
        });
    if (!p.lineJoin.IsEmpty())
        apply([&] {
            const long long v = p.lineJoin->Value;
            if (v < 0 || v > 2)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, v);
            gs.lineJoin = std::int32_t(v);
        });
    if (!p.miterLimit.IsEmpty())
        apply([&] { gs.miterLimit = p.miterLimit->GetAsDouble(); });
    if (!p.dashPattern.IsEmpty())
        apply([&] {
            // The entry must be exactly one pair of array and phase: [[3 2] 1] gives the dashes 3,
            // 2 and the phase 1. An empty inner array is accepted and gives an empty dashArray.
            const auto& pair = *p.dashPattern.operator->();
            if (pair.size() != 1 || pair.Trailing || pair[0].Value1.IsEmpty() || pair[0].Value2.IsEmpty())
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            // Everything that can be refused is read into locals first, so a bad number leaves the
            // old array and phase both in place.
            std::vector<double> dashes;
            for (const auto& number : *pair[0].Value1.operator->()) {
                if (number.IsEmpty())
                    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                dashes.push_back(number->GetAsDouble());
            }
            const double phase = pair[0].Value2->GetAsDouble();
            gs.dashArray = std::move(dashes);
            gs.dashPhase = phase;
        });
    if (!p.renderingIntent.IsEmpty())
        apply([&] {
            // The position in this table is the value stored, so "Saturation" gives 2. The ri
            // operator writes the same field, so the order must match its numbering.
            static const char* const names[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation",
                                                "Perceptual"};
            const std::string& v = p.renderingIntent->Value;
            for (int i = 0; i < 4; ++i)
                if (v == names[i]) {
                    gs.renderingIntent = i;
                    return;
                }
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        });
    // Sets both flags, and must run before overprintOther, which then replaces the fill flag
    // alone. True here with false there ends as stroke on, fill off; without the second entry both
    // are on.
    if (!p.overprintStroke.IsEmpty())
        apply([&] { gs.strokeOverprint = gs.fillOverprint = p.overprintStroke->Get(); });
    if (!p.overprintOther.IsEmpty())
        apply([&] { gs.fillOverprint = p.overprintOther->Get(); });
    if (!p.overprintMode.IsEmpty())
        apply([&] {
            const long long v = p.overprintMode->Value;
            if (v != 0 && v != 1)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, v);
            gs.overprintMode = std::uint8_t(v);
        });
    if (!p.font.IsEmpty())
        apply([&] {
            // The pair holds the font itself and its size, so unlike Tf no font name is looked up
            // in the resources.
            const auto& pair = *p.font.operator->();
            if (pair.size() != 1 || pair.Trailing || pair[0].Value1.IsEmpty() || pair[0].Value2.IsEmpty())
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            gs.font = pair[0].Value1;
            gs.fontSize = pair[0].Value2->GetAsDouble();
        });

    // Black generation and undercolour removal: a new function empties the
    // colour cache, whose entries were converted with the old one.
    auto setFunction = [&](ADP::FunctionPtr& slot, bool& isDefault, const ADP::FunctionPtr& function) {
        // Compared by identity: setting the same function object again keeps the cache, while an
        // equal but separate object empties it.
        if (function.GetRef() != slot.GetRef())
            st.colorCache.clear();
        slot = function;
        isDefault = false;
    };
    auto setDefault = [&](ADP::FunctionPtr& slot, bool& isDefault, const ADP::NamePtr& name) {
        // The name is checked before anything changes, so any other name leaves slot, flag and
        // cache as they were.
        if (name->Value != "Default")
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        if (!slot.IsEmpty())
            st.colorCache.clear();
        slot = ADP::FunctionPtr();
        isDefault = true;
    };
    if (!p.blackGeneration.IsEmpty())
        apply([&] { setFunction(gs.blackGeneration, gs.blackGenerationDefault, p.blackGeneration); });
    // Runs after blackGeneration so that it wins when both are present. The name form is looked at
    // only when this entry holds no function.
    if (!p.blackGeneration2.IsEmpty())
        apply([&] { setFunction(gs.blackGeneration, gs.blackGenerationDefault, p.blackGeneration2); });
    else if (!p.blackGeneration2Name.IsEmpty())
        apply([&] { setDefault(gs.blackGeneration, gs.blackGenerationDefault, p.blackGeneration2Name); });
    // Same precedence as for black generation: the second entry overrides the first.
    if (!p.undercolorRemoval.IsEmpty())
        apply([&] { setFunction(gs.undercolorRemoval, gs.undercolorRemovalDefault, p.undercolorRemoval); });
    if (!p.undercolorRemoval2.IsEmpty())
        apply([&] { setFunction(gs.undercolorRemoval, gs.undercolorRemovalDefault, p.undercolorRemoval2); });
    else if (!p.undercolorRemoval2Name.IsEmpty())
        apply([&] { setDefault(gs.undercolorRemoval, gs.undercolorRemovalDefault, p.undercolorRemoval2Name); });

    // Transparency: constant opacities and the soft mask. Blend modes are
    // not applied (every paint is composited as Normal).
    if (!p.strokeAlpha.IsEmpty())
        apply([&] { gs.strokeAlpha = std::clamp(p.strokeAlpha->GetAsDouble(), 0.0, 1.0); });
    // Out-of-range opacities are clamped rather than refused: 1.5 becomes 1.0.
    if (!p.nonStrokeAlpha.IsEmpty())
        apply([&] { gs.fillAlpha = std::clamp(p.nonStrokeAlpha->GetAsDouble(), 0.0, 1.0); });
    // If building the mask throws, the assignment never happens and the previous mask stays in
    // force.
    if (!p.softMask.IsEmpty())
        apply([&] { gs.softMask = MakeSoftMask(p.softMask); });
    else if (!p.softMaskName.IsEmpty())
        apply([&] {
            // The only name accepted is "None", which removes the mask; another name is recorded
            // as an error and keeps it.
            if (p.softMaskName->Value != "None")
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            gs.softMask.reset();
        });
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
