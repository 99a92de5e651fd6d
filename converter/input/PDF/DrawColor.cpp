// The colour operators of the content interpreter: colour spaces of the two
// sides and their colours, reduced to 0xAARRGGBB through the document core's
// colour conversion.

#include "converter/Error.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/DAL/Colors.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace DC = DOD::ADP::Content;
using DOD::ADP::ColorSpace;
using DOD::ADP::ColorSpacePtr;

namespace {

// A component in 0..1 as a byte, truncated; NaN counts as 0.
Color Byte(double v)
{
    // The test is negated so that NaN, for which every comparison is false, ends here and never
    // reaches the integer cast.
    if (!(v > 0))
        return 0;
    // Returning before the multiplication keeps infinity and very large values out of the cast to
    // int, which is undefined for values out of range.
    if (v >= 1)
        return 255;
    // Truncation makes 0.5 (127.5 after scaling) 127; only values of 1 and above give 255.
    return static_cast<Color>(static_cast<int>(v * 255));
}

ColorSpacePtr DeviceSpace(ColorSpace::Type type)
{
    return ColorSpacePtr(new ColorSpace(type));
}

bool IsPattern(const ColorSpacePtr& space)
{
    // The emptiness test has to come first, as the type is read through the pointer.
    return !space.IsEmpty() && space->type == ColorSpace::TYPE_PATTERN;
}

// The top byte is zero here; SetStroke and SetFill put the current alpha there.
const Color kPatternColour = 0x808080;

} // namespace

// Replaces the top byte in the caller's variable and also returns the result: 0xFF102030 with
// alpha 0.5 becomes 0x7F102030.
Color Draw::ApplyAlpha(Color& colour, double alpha)
{
    colour = (Byte(alpha) << 24) | (colour & 0x00FFFFFF);
    return colour;
}

// Gives an opaque colour: RGB 1, 0.5, 0 becomes 0xFFFF7F00. An empty space is read as device gray.
// A failed conversion, or one giving fewer than three components, throws, so callers convert
// before they change any state.
Color Draw::ConvertComponents(ColorSpacePtr space, const std::vector<double>& components) const
{
    if (space.IsEmpty())
        space = DeviceSpace(ColorSpace::TYPE_DEVICE_GRAY);
    std::vector<double> rgb;
    if (!pPDFDocument->GetCore()->Colors.ConvertColor(space, components, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, rgb,
                                                      DOD::ADP::FunctionPtr(), DOD::ADP::FunctionPtr()) ||
        rgb.size() < 3)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Clamped before scaling: an overshooting conversion never reaches the
    // neighbouring byte.
    return 0xFF000000u | Byte(rgb[0]) << 16 | Byte(rgb[1]) << 8 | Byte(rgb[2]);
}

Color Draw::GetColor(ColorSpacePtr space, const std::vector<double>& components) const
{
    return ConvertComponents(space, components);
}

Color Draw::GetDefaultColor(ColorSpacePtr space) const
{
    // The fallback is needed here as well as in ConvertComponents, because the initial components
    // are looked up from the space first.
    if (space.IsEmpty())
        space = DeviceSpace(ColorSpace::TYPE_DEVICE_GRAY);
    std::vector<double> initial;
    DOD::DAL::Colors::GetDefaultColor(space, initial);
    return ConvertComponents(space, initial);
}

Color Draw::GetStrokeColor(const std::vector<double>& components) const
{
    return GetColor(pState->StrokeColorSpace, components);
}

Color Draw::GetFillColor(const std::vector<double>& components) const
{
    return GetColor(pState->FillColorSpace, components);
}

Color Draw::GetDefaultStrokeColor() const
{
    return GetDefaultColor(pState->StrokeColorSpace);
}

Color Draw::GetDefaultFillColor() const
{
    return GetDefaultColor(pState->FillColorSpace);
}

void Draw::SetStroke(Color colour)
{
    // The alpha byte of the incoming colour is dropped: the stored colour takes the state's stroke
    // alpha as it is at this call.
    pState->StrokeColor = colour;
    ApplyAlpha(pState->StrokeColor, pState->StrokeAlpha);
}

void Draw::SetFill(Color colour)
{
    pState->FillColor = colour;
    ApplyAlpha(pState->FillColor, pState->FillAlpha);
}

void Draw::SetColorSpace(const std::string& name, bool stroke)
{
    // Without resources a name is looked up as in resources that lack it.
    const std::shared_ptr<Resource> resources = CurrentResources();
    ColorSpacePtr space;
    // The resources are asked first, so a space they define under a name such as DeviceRGB wins
    // over the built-in meaning below.
    if (resources && !resources->GetDictionary().IsEmpty())
        space = resources->GetObjectNamedColorSpace(name.c_str());
    if (space.IsEmpty()) {
        if (name == "DeviceRGB" || name == "RGB")
            space = DeviceSpace(ColorSpace::TYPE_DEVICE_RGB);
        else if (name == "DeviceCMYK" || name == "CMYK" || name == "CalCMYK")
            space = DeviceSpace(ColorSpace::TYPE_DEVICE_CMYK);
        else if (name == "Pattern")
            space = DeviceSpace(ColorSpace::TYPE_PATTERN);
        else
            space = DeviceSpace(ColorSpace::TYPE_DEVICE_GRAY);
    }
    // For a space other than a pattern this lookup can throw; the state and page flags are written
    // only after it.
    Color colour;
    if (IsPattern(space)) {
        colour = kPatternColour;
    } else {
        colour = GetDefaultColor(space);
    }
    // Nothing changes before the colour is known.
    if (IsPattern(space)) {
        bPatternColor = true;
        // The page flags are only raised here, not lowered: selecting a pattern space is enough to
        // mark the page, whether or not something is painted with it.
        if (pDocument->ConvOptions.GetShadingTilingOn() && pPage) {
            pPage->NeedsBackgroundImage = true;
            pPage->HasShadingOrPattern = true;
        }
    } else {
        bPatternColor = false;
    }
    if (stroke) {
        pState->StrokeColorSpace = space;
        SetStroke(colour);
    } else {
        pState->FillColorSpace = space;
        SetFill(colour);
    }
}

void Draw::DrawOperator_CS(const DC::Operator_CS& op)
{
    SetColorSpace(op.name, true);
}

void Draw::DrawOperator_cs(const DC::Operator_cs& op)
{
    SetColorSpace(op.name, false);
}

void Draw::DrawOperator_SC(const DC::Operator_SC& op)
{
    // At most four operands are passed on, however large the count is.
    SetStroke(GetStrokeColor(std::vector<double>(op.components, op.components + std::min<int>(op.count, 4))));
}

void Draw::DrawOperator_sc(const DC::Operator_sc& op)
{
    SetFill(GetFillColor(std::vector<double>(op.components, op.components + std::min<int>(op.count, 4))));
}

void Draw::DrawOperator_SCN(const DC::Operator_SCN& op)
{
    // In a pattern space the operands are ignored and the placeholder colour set by SetColorSpace
    // stays.
    if (IsPattern(pState->StrokeColorSpace))
        return;
    // Unlike SC, all operands are passed on, since spaces such as DeviceN may have more than four
    // components.
    SetStroke(GetStrokeColor(op.components));
}

void Draw::DrawOperator_scn(const DC::Operator_scn& op)
{
    if (IsPattern(pState->FillColorSpace))
        return;
    SetFill(GetFillColor(op.components));
}

ColorSpacePtr Draw::DeviceColorSpace(ColorSpace::Type type)
{
    // Slot 0 serves gray and any type not named here, so callers should pass only the three device
    // types.
    const int slot = type == ColorSpace::TYPE_DEVICE_RGB ? 1 : type == ColorSpace::TYPE_DEVICE_CMYK ? 2 : 0;
    // Each space is made on first use and then shared, which spares an allocation per colour
    // operator.
    if (m_deviceSpaces[slot].IsEmpty())
        m_deviceSpaces[slot] = DeviceSpace(type);
    return m_deviceSpaces[slot];
}

// A direct-mapped cache in front of ConvertComponents: the hash of type and components picks one
// slot, which either matches or is overwritten. The count must not exceed 4, the size of the key.
Color Draw::DeviceColor(ColorSpace::Type type, const double* components, int count)
{
    // Components are matched bit for bit, so a kept colour is exactly the
    // one the conversion gives.
    std::uint64_t bits[4] = {};
    std::uint64_t hash = static_cast<std::uint64_t>(type) * 0x9E3779B97F4A7C15ull;
    // Components beyond the count stay zero in the key, so the comparison of all four words below
    // is well defined for gray and RGB too.
    for (int i = 0; i < count; ++i) {
        std::memcpy(&bits[i], &components[i], sizeof bits[i]);
        hash = (hash ^ bits[i]) * 0x100000001B3ull;
        // Multiplication carries differences only upwards; the shift folds high bits back into the
        // low ones, which matter for the modulo.
        hash ^= hash >> 29;
    }
    // The table must have its size before the modulo below, which would otherwise divide by zero.
    if (m_deviceColors.empty())
        m_deviceColors.resize(kDeviceColors);
    ConvertedDeviceColor& kept = m_deviceColors[hash % m_deviceColors.size()];
    // The type is compared too, as gray 0 and RGB 0 0 0 have identical component bits.
    if (kept.type == static_cast<int>(type) && std::memcmp(kept.bits, bits, sizeof bits) == 0)
        return kept.colour;
    // Converting before the slot is touched means that a throw leaves its old key and colour
    // paired.
    const Color colour =
        ConvertComponents(DeviceColorSpace(type), std::vector<double>(components, components + count));
    kept.type = static_cast<int>(type);
    std::memcpy(kept.bits, bits, sizeof bits);
    kept.colour = colour;
    return colour;
}

void Draw::SetDeviceColor(ColorSpace::Type type, const double* components, int count, bool stroke)
{
    // The colour comes first, so a failed conversion leaves both the space and the colour of the
    // state unchanged.
    const Color colour = DeviceColor(type, components, count);
    if (stroke) {
        pState->StrokeColorSpace = DeviceColorSpace(type);
        SetStroke(colour);
    } else {
        pState->FillColorSpace = DeviceColorSpace(type);
        SetFill(colour);
    }
}

void Draw::DrawOperator_G(const DC::Operator_G& op)
{
    SetDeviceColor(ColorSpace::TYPE_DEVICE_GRAY, &op.gray, 1, true);
}

void Draw::DrawOperator_g(const DC::Operator_g& op)
{
    SetDeviceColor(ColorSpace::TYPE_DEVICE_GRAY, &op.gray, 1, false);
}

void Draw::DrawOperator_RG(const DC::Operator_RG& op)
{
    const double rgb[] = {op.red, op.green, op.blue};
    SetDeviceColor(ColorSpace::TYPE_DEVICE_RGB, rgb, 3, true);
}

void Draw::DrawOperator_rg(const DC::Operator_rg& op)
{
    const double rgb[] = {op.red, op.green, op.blue};
    SetDeviceColor(ColorSpace::TYPE_DEVICE_RGB, rgb, 3, false);
}

void Draw::DrawOperator_K(const DC::Operator_K& op)
{
    const double cmyk[] = {op.cyan, op.magenta, op.yellow, op.black};
    SetDeviceColor(ColorSpace::TYPE_DEVICE_CMYK, cmyk, 4, true);
}

void Draw::DrawOperator_k(const DC::Operator_k& op)
{
    const double cmyk[] = {op.cyan, op.magenta, op.yellow, op.black};
    SetDeviceColor(ColorSpace::TYPE_DEVICE_CMYK, cmyk, 4, false);
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
