/*
 * Compares a name with the fixed colour-space and filter names. A shared helper checks the full
 * form and, when allowed, the short one, and the broader colour tests are built from the narrower
 * ones, so a change to a narrow test also changes the answers of the broader ones. No state is
 * kept between calls.
 */
#include "DOD/COS/Syntax.h"

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// A full name, or its inline-image abbreviation when those are admitted.
bool FullOrShort(const Std::String& name, const char* full, const char* shortName, bool abbreviations)
{
    // The full name matches whatever the flag says, while a short one such as "Fl" for FlateDecode
    // matches only with abbreviations on.
    return name == full || (abbreviations && name == shortName);
}

} // namespace

bool IsCSName(const Std::String& name, bool abbreviations)
{
    // Pattern is not in this list, so the answer for it is false and a caller that accepts
    // patterns has to test for that name separately.
    static const char* const full[] = {
        CS_NAME_DEVICE_GRAY, CS_NAME_DEVICE_RGB, CS_NAME_DEVICE_CMYK, CS_NAME_CAL_GRAY,
        CS_NAME_CAL_RGB,     CS_NAME_CAL_CMYK,   CS_NAME_LAB,         CS_NAME_ICCBASED,
        CS_NAME_INDEXED,     CS_NAME_SEPARATION, CS_NAME_DEVICE_N,
    };
    for (const char* n : full)
        if (name == n)
            return true;
    if (!abbreviations)
        return false;
    // "G", "RGB", "CMYK" and "I" count only from here on; the other listed names have no short
    // form.
    return name == CS_NAME_DEVICE_GRAY_SHORT || name == CS_NAME_DEVICE_RGB_SHORT || name == CS_NAME_DEVICE_CMYK_SHORT ||
           name == CS_NAME_INDEXED_SHORT;
}

bool IsCSNameDeviceGray(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_DEVICE_GRAY, CS_NAME_DEVICE_GRAY_SHORT, abbreviations);
}

bool IsCSNameDeviceRGB(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_DEVICE_RGB, CS_NAME_DEVICE_RGB_SHORT, abbreviations);
}

bool IsCSNameDeviceCMYK(const Std::String& name, bool abbreviations)
{
    // CalCMYK passes even with abbreviations off, and through this test it also passes
    // IsCSNameDevice and IsCSNameCMYK.
    return name == CS_NAME_CAL_CMYK || FullOrShort(name, CS_NAME_DEVICE_CMYK, CS_NAME_DEVICE_CMYK_SHORT, abbreviations);
}

// Because of the CMYK test, CalCMYK is accepted here while CalGray and CalRGB are not.
bool IsCSNameDevice(const Std::String& name, bool abbreviations)
{
    return IsCSNameDeviceGray(name, abbreviations) || IsCSNameDeviceRGB(name, abbreviations) ||
           IsCSNameDeviceCMYK(name, abbreviations);
}

bool IsCSNameGray(const Std::String& name, bool abbreviations)
{
    return name == CS_NAME_CAL_GRAY || IsCSNameDeviceGray(name, abbreviations);
}

bool IsCSNameRGB(const Std::String& name, bool abbreviations)
{
    return name == CS_NAME_CAL_RGB || IsCSNameDeviceRGB(name, abbreviations);
}

bool IsCSNameCMYK(const Std::String& name, bool abbreviations)
{
    // Unlike the gray and RGB tests, this needs no comparison of its own for the Cal name, since
    // the device test already includes it.
    return IsCSNameDeviceCMYK(name, abbreviations);
}

bool IsCSNameIndexed(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_INDEXED, CS_NAME_INDEXED_SHORT, abbreviations);
}

bool IsCSNameASCIIHex(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_ASCII_HEX, CS_NAME_ASCII_HEX_SHORT, abbreviations);
}

bool IsCSNameASCII85(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_ASCII_85, CS_NAME_ASCII_85_SHORT, abbreviations);
}

bool IsCSNameLZW(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_LZW, CS_NAME_LZW_SHORT, abbreviations);
}

bool IsCSNameFlate(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_FLATE, CS_NAME_FLATE_SHORT, abbreviations);
}

bool IsCSNameRunLength(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_RUN_LENGTH, CS_NAME_RUN_LENGTH_SHORT, abbreviations);
}

bool IsCSNameCCITTFax(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_CCITT_FAX, CS_NAME_CCITT_FAX_SHORT, abbreviations);
}

bool IsCSNameDCT(const Std::String& name, bool abbreviations)
{
    return FullOrShort(name, CS_NAME_DCT, CS_NAME_DCT_SHORT, abbreviations);
}

// This test and the two after it take no abbreviations flag because no short form is defined for
// their names.
bool IsCSNameJBIG2(const Std::String& name)
{
    return name == CS_NAME_JBIG2;
}

bool IsCSNameJPX(const Std::String& name)
{
    return name == CS_NAME_JPX;
}

bool IsCSNameCrypt(const Std::String& name)
{
    return name == CS_NAME_CRYPT;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
