/*
 * Sorts colour spaces by their type tag and picks an output model and space for them. The two
 * predicates are a single test on the tag. The match is a switch that answers true for the three
 * device families and false for those it only approximates; for Indexed the loop moves on to the
 * base and asks again.
 */
#include "DOD/DAL/ColorSpaceMatch.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

bool IsDeviceColorSpace(ADP::ColorSpacePtr space)
{
    if (space.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::ColorSpace::Type type = space->type;
    return type == ADP::ColorSpace::TYPE_DEVICE_GRAY || type == ADP::ColorSpace::TYPE_DEVICE_RGB ||
           type == ADP::ColorSpace::TYPE_DEVICE_CMYK;
}

bool IsSpecialColorSpace(const ADP::ColorSpacePtr space)
{
    if (space.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::ColorSpace::Type type = space->type;
    return type == ADP::ColorSpace::TYPE_INDEXED || type == ADP::ColorSpace::TYPE_PATTERN ||
           type == ADP::ColorSpace::TYPE_SEPARATION || type == ADP::ColorSpace::TYPE_DEVICE_N;
}

bool GetBestCSMatch(ADP::ColorSpacePtr space, ColorModel& model, ColorSpace& outputSpace)
{
    using CS = ADP::ColorSpace;
    // An Indexed base is never Indexed again for long: the typed layer bounds
    // the nesting, and this walk follows it only as far.
    for (unsigned depth = 0; depth < 32; ++depth) {
        if (space.IsEmpty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        ADP::Memory::AutoLockPtr pin(space);
        const CS::Type type = space->type;
        switch (type) {
        case CS::TYPE_DEVICE_GRAY:
            model = CM_GRAY;
            outputSpace = GetDefaultGrayCS();
            return true;
        case CS::TYPE_DEVICE_RGB:
            model = CM_RGB;
            outputSpace = GetDefaultRGBCS();
            return true;
        case CS::TYPE_DEVICE_CMYK:
            model = CM_CMYK;
            outputSpace = GetDefaultCMYKCS();
            return true;
        case CS::TYPE_CAL_GRAY:
            model = CM_GRAY;
            outputSpace = CS_GRAY_GAMMA_1_8;
            return false;
        // An ICCBased space ends here whatever its number of components, so one with four also
        // answers RGB and sRGB.
        case CS::TYPE_CAL_RGB:
        case CS::TYPE_LAB:
        case CS::TYPE_ICCBASED:
        case CS::TYPE_SEPARATION:
        case CS::TYPE_DEVICE_N:
            model = CM_RGB;
            outputSpace = CS_SRGB;
            return false;
        case CS::TYPE_INDEXED: {
            // Copied before `space` is overwritten, because the reference is read out of the
            // object `space` refers to. Indexed over Lab takes two rounds and ends with CM_RGB,
            // CS_SRGB and false; over Pattern it throws in the second round, with the outputs
            // still untouched.
            const ADP::ColorSpacePtr base = space->indexed.base;
            space = base;
            continue;
        }
        case CS::TYPE_PATTERN:
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        }
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(type));
    }
    // Reached after 32 Indexed steps in a row, as with a space that is its own base.
    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
