#pragma once
// Little CMS, loaded on first use. The document access layer's colour
// conversions call it through these entry points; a program that converts
// no colour through a profile never maps it.
//
// The entry points are looked up once, under a lock, by the first caller;
// when the library or an entry point cannot be found that answer stays for
// the process. A profile or transform handle exists only once Little CMS is
// loaded, so code holding one may call GetLiblcms2 without a failure path of
// its own.

#include "DOD/Util/Error.h"

// The plugin header declares cmsSignalError, which a profile stream of our
// own reports through; it brings lcms2.h.
#include <lcms2_plugin.h>

#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

// Each member is the Little CMS function of that name with "cms" before it.
struct Liblcms2 {
    decltype(&::cmsBuildGamma) BuildGamma;
    decltype(&::cmsChannelsOf) ChannelsOf;
    decltype(&::cmsCloseProfile) CloseProfile;
    decltype(&::cmsCreateGrayProfile) CreateGrayProfile;
    decltype(&::cmsCreateLab4Profile) CreateLab4Profile;
    decltype(&::cmsCreateRGBProfile) CreateRGBProfile;
    decltype(&::cmsCreateTransform) CreateTransform;
    decltype(&::cmsCreate_sRGBProfile) Create_sRGBProfile;
    decltype(&::cmsDeleteTransform) DeleteTransform;
    decltype(&::cmsDoTransform) DoTransform;
    decltype(&::cmsFreeToneCurve) FreeToneCurve;
    decltype(&::cmsGetColorSpace) GetColorSpace;
    decltype(&::cmsGetDeviceClass) GetDeviceClass;
    decltype(&::cmsIsMatrixShaper) IsMatrixShaper;
    decltype(&::cmsOpenProfileFromIOhandlerTHR) OpenProfileFromIOhandlerTHR;
    decltype(&::cmsOpenProfileFromMem) OpenProfileFromMem;
    decltype(&::cmsSignalError) SignalError;
    decltype(&::cmsWhitePointFromTemp) WhitePointFromTemp;
    decltype(&::cmsXYZ2xyY) XYZ2xyY;
};

// The entry points; null when Little CMS cannot be loaded, with the loader's
// reason in `why` (when given).
const Liblcms2* FindLiblcms2(std::string* why = nullptr);

// As FindLiblcms2; ERR_MISSING_RESOURCE with the reason when it cannot be
// loaded.
const Liblcms2& GetLiblcms2();

} // namespace Util
} // namespace DOD
} // namespace Corvanta
