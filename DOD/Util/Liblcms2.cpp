/*
 * Fills a table of Little CMS entry points from the shared library at run time. FindLiblcms2
 * answers the table or null, and GetLiblcms2 builds on it, throwing where there is no table.
 */
#include "DOD/Util/Liblcms2.h"

#include "DOD/Util/LoadedLibraries.h"

#include "platform/System/SharedLibrary.h"

// The header's ABI: Little CMS 2 is soname 2.
#if LCMS_VERSION < 2000 || LCMS_VERSION >= 3000
#error "Little CMS 2 is needed"
#endif

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

// All or nothing: functions that make profiles, curves and transforms are bound together with
// those that free them, so whoever obtained a handle through the table can also release it through
// the table.
bool Bind(Platform::SharedLibrary& l, Liblcms2& e)
{
    return l.Bind("cmsBuildGamma", e.BuildGamma) && l.Bind("cmsChannelsOf", e.ChannelsOf) &&
           l.Bind("cmsCloseProfile", e.CloseProfile) && l.Bind("cmsCreateGrayProfile", e.CreateGrayProfile) &&
           l.Bind("cmsCreateLab4Profile", e.CreateLab4Profile) && l.Bind("cmsCreateRGBProfile", e.CreateRGBProfile) &&
           l.Bind("cmsCreateTransform", e.CreateTransform) && l.Bind("cmsCreate_sRGBProfile", e.Create_sRGBProfile) &&
           l.Bind("cmsDeleteTransform", e.DeleteTransform) && l.Bind("cmsDoTransform", e.DoTransform) &&
           l.Bind("cmsFreeToneCurve", e.FreeToneCurve) && l.Bind("cmsGetColorSpace", e.GetColorSpace) &&
           l.Bind("cmsGetDeviceClass", e.GetDeviceClass) && l.Bind("cmsIsMatrixShaper", e.IsMatrixShaper) &&
           l.Bind("cmsOpenProfileFromIOhandlerTHR", e.OpenProfileFromIOhandlerTHR) &&
           l.Bind("cmsOpenProfileFromMem", e.OpenProfileFromMem) && l.Bind("cmsSignalError", e.SignalError) &&
           l.Bind("cmsWhitePointFromTemp", e.WhitePointFromTemp) && l.Bind("cmsXYZ2xyY", e.XYZ2xyY);
}

} // namespace

const Liblcms2* FindLiblcms2(std::string* why)
{
    // A failed load is kept as well, so installing the library later helps only a new process. The
    // soname's 2 goes with the accepted LCMS_VERSION range, 2000 to 2999.
    static const Platform::LoadedLibrary<Liblcms2> loaded("liblcms2.so.2", Bind);
    return loaded.Find(why);
}

const Liblcms2& GetLiblcms2()
{
    return RequireEntries(FindLiblcms2, CORVANTA_HERE);
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
