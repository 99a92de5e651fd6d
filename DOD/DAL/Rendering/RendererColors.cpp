// The colour operators: colour spaces chosen by name, colours converted
// into the render's model when they are set (through a cache of converted
// colours), and the pattern selected in a Pattern space.

#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/DAL/Rendering/RenderState.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

namespace {

// The limit is tested before an insert and with >, so the cache can reach 10001 entries; the next
// miss after that empties it and starts again with one entry.
constexpr std::size_t kMaxCachedColors = 10000;

// The stroke or fill half of the render state, gathered so that one set of functions serves both
// halves. Every member except stroke is a reference, so a Side passed by value still writes
// straight into the RenderState, and it must not outlive that state.
struct Side {
    ADP::ColorSpacePtr& space;
    std::vector<double>& color;
    ADP::Stream_Pattern_Type1Ptr& tiling;
    ADP::Dictionary_Pattern_Type2Ptr& shading;
    std::string& name;
    std::vector<double>& patternColor;
    std::vector<double>& otherPatternColor;
    bool stroke;
};

// The values follow the declaration order of Side's members. Several members share a type, so
// swapping two of them, such as color and patternColor, would still compile and write to the wrong
// place.
Side StrokeSide(RenderState& st)
{
    return Side{st.gs.strokeColorSpace, st.gs.strokeColor,     st.gs.strokeTilingPattern, st.gs.strokeShadingPattern,
                st.strokeCSName,        st.strokePatternColor, st.fillPatternColor,       true};
}

Side FillSide(RenderState& st)
{
    return Side{st.gs.fillColorSpace, st.gs.fillColor,     st.gs.fillTilingPattern, st.gs.fillShadingPattern,
                st.fillCSName,        st.fillPatternColor, st.strokePatternColor,   false};
}

// Each call makes a new object, so putting the result into a side replaces that side's handle and
// leaves a space taken from the resources untouched.
ADP::ColorSpacePtr NewSpace(ADP::ColorSpace::Type family)
{
    ADP::ColorSpacePtr space;
    space.Reset(new ADP::ColorSpace(family));
    return space;
}

// While this is true, colour operators are dropped without an error: space, colour and pattern
// stay as they were. The operator handlers and SetDeviceColor ask it; SetColor and SetColorSpace
// do not, so a new caller of those must ask first.
bool Gated(const RenderState& st)
{
    return st.pendingClip || st.uncolouredGlyph;
}

// The core operation of one side.
void SetColor(RenderState& st, Side side, const std::vector<double>& components, const std::string& patternName)
{
    // In a Pattern space the operand that counts is the name. This branch returns before the
    // ordinary colour is converted or loaded, so side.color keeps its earlier value.
    if (!side.space.IsEmpty() && side.space->type == ADP::ColorSpace::TYPE_PATTERN) {
        if (patternName.empty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        if (st.resources.IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        const auto& patterns = st.resources->m_Pattern;
        const auto tiling = patterns.Entries1.find(patternName);
        // A tiling pattern wins when both maps hold the name. Choosing one kind empties the handle
        // of the other, so at most one of the two is set after this step.
        if (tiling != patterns.Entries1.end() && !tiling->second.IsEmpty()) {
            side.tiling = tiling->second;
            side.shading = ADP::Dictionary_Pattern_Type2Ptr();
        } else {
            const auto shading = patterns.Entries2.find(patternName);
            if (shading == patterns.Entries2.end() || shading->second.IsEmpty())
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            side.shading = shading->second;
            side.tiling = ADP::Stream_Pattern_Type1Ptr();
        }
        // Components given with a tiling pattern are a colour in the Pattern space's base space,
        // converted here without the cache. With a shading pattern they are ignored.
        if (!components.empty() && !side.tiling.IsEmpty()) {
            std::vector<double> converted;
            st.colors->ConvertColor(side.space->pattern.base, components, st.colorModel, st.colorSpace, converted,
                                    st.gs.undercolorRemoval, st.gs.blackGeneration);
            side.patternColor = converted;
            side.otherPatternColor = converted;
        }
        return;
    }
    if (components.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The number of components overrules a space it does not fit. Three values while DeviceGray is
    // current switch the side to DeviceRGB, and the new space stays for later operators; two
    // values fit no device space and fail with the count in the error.
    if (side.space.IsEmpty() || components.size() != Colors::GetNumberOfComponents(side.space)) {
        switch (components.size()) {
        case 1:
            side.space = NewSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY);
            break;
        case 3:
            side.space = NewSpace(ADP::ColorSpace::TYPE_DEVICE_RGB);
            break;
        case 4:
            side.space = NewSpace(ADP::ColorSpace::TYPE_DEVICE_CMYK);
            break;
        default:
            throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, std::int64_t(components.size()));
        }
    }
    std::vector<double> converted;
    const auto key = std::make_pair(components, side.name);
    // A side without a space name bypasses the cache both ways: nothing is looked up here and
    // nothing is stored below.
    const auto hit = side.name.empty() ? st.colorCache.end() : st.colorCache.find(key);
    if (hit != st.colorCache.end()) {
        converted = hit->second;
    } else {
        st.colors->ConvertColor(side.space, components, st.colorModel, st.colorSpace, converted,
                                st.gs.undercolorRemoval, st.gs.blackGeneration);
        if (!side.name.empty()) {
            if (st.colorCache.size() > kMaxCachedColors)
                st.colorCache.clear();
            st.colorCache[key] = converted;
        }
    }
    // From here on only side.color holds the result, since converted has been moved from; the load
    // calls must therefore read side.color.
    side.color = std::move(converted);
    if (side.stroke)
        st.LoadStrokeColor(side.color);
    else
        st.LoadFillColor(side.color);
}

// The device names and Pattern are matched before the resources are consulted, so they work with
// empty resources and a resource entry of the same name is not used.
void SetColorSpace(RenderState& st, Side side, const std::string& name)
{
    ADP::ColorSpacePtr space;
    std::string spaceName;
    if (name == "DeviceGray") {
        space = NewSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY);
        spaceName = "DeviceGray";
    } else if (name == "DeviceRGB") {
        space = NewSpace(ADP::ColorSpace::TYPE_DEVICE_RGB);
        spaceName = "DeviceRGB";
    } else if (name == "DeviceCMYK" || name == "CalCMYK") {
        space = NewSpace(ADP::ColorSpace::TYPE_DEVICE_CMYK);
        // CalCMYK is recorded under the device name too, so its colours share cache entries with
        // those set by k and K.
        spaceName = "DeviceCMYK";
    } else if (name == "Pattern") {
        space = NewSpace(ADP::ColorSpace::TYPE_PATTERN);
        spaceName = "Pattern";
    } else {
        if (st.resources.IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        const auto& spaces = st.resources->m_ColorSpace.Entries;
        const auto found = spaces.find(name);
        if (found == spaces.end() || found->second.IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        space = found->second;
        spaceName = name;
    }
    // Space and name must be in place before SetColor runs, because it checks the component count
    // against the space and builds the cache key from the name.
    side.space = space;
    side.name = spaceName;
    // A Pattern space has no initial colour to convert; SetColor would reject the empty pattern
    // name.
    if (space->type != ADP::ColorSpace::TYPE_PATTERN) {
        std::vector<double> initial;
        Colors::GetDefaultColor(space, initial);
        SetColor(st, side, initial, std::string());
    }
    // No pattern carries over from the previous space. After "/Pattern cs" both handles are empty
    // until scn names a pattern.
    side.tiling = ADP::Stream_Pattern_Type1Ptr();
    side.shading = ADP::Dictionary_Pattern_Type2Ptr();
}

// Tests the gate itself, so the six device operators below call it directly. For "0.5 g" the cache
// key is ({0.5}, "DeviceGray"); the key does not include the side, so a later "0.5 G" finds the
// same converted colour.
void SetDeviceColor(RenderState& st, Side side, ADP::ColorSpace::Type family, const char* name,
                    const std::vector<double>& components)
{
    if (Gated(st))
        return;
    side.name = name;
    side.space = NewSpace(family);
    SetColor(st, side, components, std::string());
}

} // namespace

void Renderer::Operator_CS(const Operator* op)
{
    if (!Gated(*m_state))
        SetColorSpace(*m_state, StrokeSide(*m_state), static_cast<const ADP::Content::Operator_CS*>(op)->name);
}

void Renderer::Operator_cs(const Operator* op)
{
    if (!Gated(*m_state))
        SetColorSpace(*m_state, FillSide(*m_state), static_cast<const ADP::Content::Operator_cs*>(op)->name);
}

void Renderer::Operator_SC(const Operator* op)
{
    if (Gated(*m_state))
        return;
    const auto* sc = static_cast<const ADP::Content::Operator_SC*>(op);
    // At most four components are copied, and no pattern name is passed, so this operator fails in
    // a Pattern space.
    Operator_SC(std::vector<double>(sc->components, sc->components + std::min<int>(sc->count, 4)), std::string());
}

void Renderer::Operator_sc(const Operator* op)
{
    if (Gated(*m_state))
        return;
    const auto* sc = static_cast<const ADP::Content::Operator_sc*>(op);
    Operator_sc(std::vector<double>(sc->components, sc->components + std::min<int>(sc->count, 4)), std::string());
}

void Renderer::Operator_SCN(const Operator* op)
{
    if (Gated(*m_state))
        return;
    // Unlike SC, this passes on the whole component list, whatever its length, and the pattern
    // name, which SetColor reads only in a Pattern space.
    const auto* scn = static_cast<const ADP::Content::Operator_SCN*>(op);
    Operator_SC(scn->components, scn->patternName);
}

void Renderer::Operator_scn(const Operator* op)
{
    if (Gated(*m_state))
        return;
    const auto* scn = static_cast<const ADP::Content::Operator_scn*>(op);
    Operator_sc(scn->components, scn->patternName);
}

// This overload and its fill twin do not test the gate; the operator handlers above do so before
// calling.
void Renderer::Operator_SC(const std::vector<double>& components, const std::string& patternName)
{
    SetColor(*m_state, StrokeSide(*m_state), components, patternName);
}

void Renderer::Operator_sc(const std::vector<double>& components, const std::string& patternName)
{
    SetColor(*m_state, FillSide(*m_state), components, patternName);
}

void Renderer::Operator_G(const Operator* op)
{
    SetDeviceColor(*m_state, StrokeSide(*m_state), ADP::ColorSpace::TYPE_DEVICE_GRAY, "DeviceGray",
                   {static_cast<const ADP::Content::Operator_G*>(op)->gray});
}

void Renderer::Operator_g(const Operator* op)
{
    SetDeviceColor(*m_state, FillSide(*m_state), ADP::ColorSpace::TYPE_DEVICE_GRAY, "DeviceGray",
                   {static_cast<const ADP::Content::Operator_g*>(op)->gray});
}

void Renderer::Operator_RG(const Operator* op)
{
    const auto* c = static_cast<const ADP::Content::Operator_RG*>(op);
    SetDeviceColor(*m_state, StrokeSide(*m_state), ADP::ColorSpace::TYPE_DEVICE_RGB, "DeviceRGB",
                   {c->red, c->green, c->blue});
}

void Renderer::Operator_rg(const Operator* op)
{
    const auto* c = static_cast<const ADP::Content::Operator_rg*>(op);
    SetDeviceColor(*m_state, FillSide(*m_state), ADP::ColorSpace::TYPE_DEVICE_RGB, "DeviceRGB",
                   {c->red, c->green, c->blue});
}

void Renderer::Operator_K(const Operator* op)
{
    const auto* c = static_cast<const ADP::Content::Operator_K*>(op);
    SetDeviceColor(*m_state, StrokeSide(*m_state), ADP::ColorSpace::TYPE_DEVICE_CMYK, "DeviceCMYK",
                   {c->cyan, c->magenta, c->yellow, c->black});
}

void Renderer::Operator_k(const Operator* op)
{
    const auto* c = static_cast<const ADP::Content::Operator_k*>(op);
    SetDeviceColor(*m_state, FillSide(*m_state), ADP::ColorSpace::TYPE_DEVICE_CMYK, "DeviceCMYK",
                   {c->cyan, c->magenta, c->yellow, c->black});
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
