#pragma once
// The bytes of Little CMS's built-in sRGB profile, as an ICC stream of a test
// file holds them.

#include <lcms2.h>

#include <string>

namespace CorvantaTest {

inline std::string SRGBProfileBytes()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, &bytes[0], &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace CorvantaTest
