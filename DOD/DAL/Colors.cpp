/*
 * Builds the Little CMS profiles behind the output colour spaces and answers what the layer needs
 * to know of a PDF colour space: its number of components, its initial colour, and an object
 * standing for an output space. The constructor gives the profile slots maker functions, which
 * Profile::Get runs at first use. Gray and RGB makers compute their profiles from gamma curves,
 * white point and primaries; the CMYK maker opens the bytes of a resource file in place. Those
 * bytes sit in a process-wide cache behind one mutex, which CreateColorSpace also reads when it
 * embeds the profile in a document.
 */
#include "DOD/DAL/Colors.h"

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Stream_ICC_Profile.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/File.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

const char kICCFolder[] = "ICCs";
const char kCMYKProfileName[] = "ISOcoated_v2_bas.ICC";

// 6504 K is inside the range of temperatures lcms accepts, so the call's result is not looked at.
cmsCIExyY D65()
{
    cmsCIExyY white;
    Util::GetLiblcms2().WhitePointFromTemp(&white, 6504);
    return white;
}

// Null when lcms fails; Profile::Get turns that into ERR_UNKNOWN.
cmsHPROFILE MakeGrayProfile(double gamma)
{
    const cmsCIExyY white = D65();
    cmsToneCurve* curve = Util::GetLiblcms2().BuildGamma(nullptr, gamma);
    if (!curve)
        return nullptr;
    cmsHPROFILE profile = Util::GetLiblcms2().CreateGrayProfile(&white, curve);
    // The profile holds its own copy of the curve, so the curve is freed here whether or not the
    // profile was made.
    Util::GetLiblcms2().FreeToneCurve(curve);
    return profile;
}

// A maker is called without arguments, so each gamma has a function of its own.
cmsHPROFILE MakeGray18Profile()
{
    return MakeGrayProfile(1.8);
}

cmsHPROFILE MakeGray22Profile()
{
    return MakeGrayProfile(2.2);
}

cmsHPROFILE MakeSRGBProfile()
{
    return Util::GetLiblcms2().Create_sRGBProfile();
}

// Serves both the fixed RGB spaces and CalRGB. Returns null on failure and leaves the choice of
// error to the caller.
cmsHPROFILE MakeRGBProfile(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries, const double gamma[3])
{
    cmsToneCurve* curves[3] = {Util::GetLiblcms2().BuildGamma(nullptr, gamma[0]),
                               Util::GetLiblcms2().BuildGamma(nullptr, gamma[1]),
                               Util::GetLiblcms2().BuildGamma(nullptr, gamma[2])};
    cmsHPROFILE profile = nullptr;
    // One missing curve leaves the profile null; the loop below then frees just the curves that
    // were built.
    if (curves[0] && curves[1] && curves[2])
        profile = Util::GetLiblcms2().CreateRGBProfile(&white, &primaries, curves);
    for (cmsToneCurve* curve : curves) {
        if (curve)
            Util::GetLiblcms2().FreeToneCurve(curve);
    }
    return profile;
}

cmsHPROFILE MakeAdobeRGBProfile()
{
    // Each triple is x, y and Y of red, green and blue; the three Y values add up to about 1, the
    // luminance of white.
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 0.297361}, {0.21, 0.71, 0.627355}, {0.15, 0.06, 0.075285}};
    // 2.19921875 is 563/256, a gamma that eight fractional bits hold exactly.
    const double gamma[3] = {2.19921875, 2.19921875, 2.19921875};
    return MakeRGBProfile(D65(), primaries, gamma);
}

cmsHPROFILE MakeAppleRGBProfile()
{
    const cmsCIExyYTRIPLE primaries = {{0.625, 0.34, 0.244634}, {0.28, 0.595, 0.672034}, {0.155, 0.07, 0.083332}};
    const double gamma[3] = {1.8, 1.8, 1.8};
    return MakeRGBProfile(D65(), primaries, gamma);
}

// Divides X and Y by X + Y + Z and keeps Y. The white 0.9505, 1.0, 1.089 has the sum 3.0395 and
// becomes x 0.3127, y 0.3290, Y 1.
cmsCIExyY ToxyY(const double xyz[3])
{
    const cmsCIEXYZ point = {xyz[0], xyz[1], xyz[2]};
    cmsCIExyY result;
    Util::GetLiblcms2().XYZ2xyY(&result, &point);
    return result;
}

// Being local to the function, the mutex is made at the first call, so it does not depend on the
// order in which static objects of other sources are set up. ResourceCache follows the same
// pattern.
std::mutex& ResourceCacheLock()
{
    static std::mutex lock;
    return lock;
}

// Guarded by ResourceCacheLock.
std::map<Util::U8String, std::shared_ptr<const std::string>>& ResourceCache()
{
    static std::map<Util::U8String, std::shared_ptr<const std::string>> cache;
    return cache;
}

// The bytes of a resource file, read once per process and shared by every
// document (each profile handle is still made per document).
std::shared_ptr<const std::string> ReadResourceOnce(const Util::U8String& path)
{
    // Held while the file is read as well: a second thread asking for the same path waits and then
    // finds the entry instead of reading again.
    std::lock_guard<std::mutex> guard(ResourceCacheLock());
    auto& cache = ResourceCache();
    auto found = cache.find(path);
    if (found != cache.end())
        return found->second;
    auto bytes = std::make_shared<std::string>();
    {
        IO::File file(path, false, true);
        const IO::int64 length = file.GetLength();
        // An empty file is cached as an empty string; CreateProfile_CMYKISOcoated_v2_bas reports
        // that as damaged.
        if (length > 0)
            file.GetChars(0, static_cast<std::size_t>(length), *bytes);
    }
    // Reached only after a complete read. When opening or reading throws, nothing is stored and
    // the next call tries the file again.
    cache.emplace(path, bytes);
    return bytes;
}

// The first `count` bytes (fewer when the file is shorter) of a resource
// file: from ReadResourceOnce's copy once there is one, else read from the
// file, which stays unread beyond them.
std::string ReadResourceHead(const Util::U8String& path, std::size_t count)
{
    {
        // The lock covers the look-up only and is released before the file is opened.
        std::lock_guard<std::mutex> guard(ResourceCacheLock());
        auto found = ResourceCache().find(path);
        if (found != ResourceCache().end())
            return found->second->substr(0, count);
    }
    // The head is not put into the cache: ReadResourceOnce would later take those few bytes for
    // the whole file.
    std::string head;
    IO::File file(path, false, true);
    const IO::int64 length = file.GetLength();
    if (length > 0)
        file.GetChars(0, static_cast<std::size_t>(std::min<IO::int64>(length, static_cast<IO::int64>(count))), head);
    return head;
}

// A profile read from `bytes` where they lie: cmsOpenProfileFromMem would
// copy them first. The stream keeps the bytes alive and answers as lcms's
// own memory stream does; closing the profile frees it.
struct SharedBytesStream {
    std::shared_ptr<const std::string> bytes;
    // Offset of the next read. Each opened profile has its own, so several handles can read the
    // same shared bytes independently.
    cmsUInt32Number pointer = 0;
};

SharedBytesStream& StreamOf(cmsIOHANDLER* io)
{
    return *static_cast<SharedBytesStream*>(io->stream);
}

// Returns the number of items, not of bytes, and 0 for a failure. A read is all or nothing: with
// 10 bytes left, 3 items of 4 bytes are refused, the error is signalled and the position stays.
cmsUInt32Number SharedBytesRead(cmsIOHANDLER* io, void* buffer, cmsUInt32Number size, cmsUInt32Number count)
{
    SharedBytesStream& s = StreamOf(io);
    const cmsUInt32Number length = size * count;
    const cmsUInt32Number total = static_cast<cmsUInt32Number>(s.bytes->size());
    if (s.pointer + length > total) {
        Util::GetLiblcms2().SignalError(io->ContextID, cmsERROR_READ,
                                        "Read from memory error. Got %d bytes, block should be of %d bytes",
                                        total - s.pointer, count * size);
        return 0;
    }
    std::memmove(buffer, s.bytes->data() + s.pointer, length);
    s.pointer += length;
    return count;
}

cmsBool SharedBytesSeek(cmsIOHANDLER* io, cmsUInt32Number offset)
{
    SharedBytesStream& s = StreamOf(io);
    // The end itself is a valid position: in 100 bytes an offset of 100 is accepted and 101
    // refused.
    if (offset > s.bytes->size()) {
        Util::GetLiblcms2().SignalError(io->ContextID, cmsERROR_SEEK, "Too few data; probably corrupted profile");
        return FALSE;
    }
    s.pointer = offset;
    return TRUE;
}

cmsUInt32Number SharedBytesTell(cmsIOHANDLER* io)
{
    return StreamOf(io).pointer;
}

// Refuses all writes, because the bytes are const and shared with the cache and other profiles.
cmsBool SharedBytesWrite(cmsIOHANDLER*, cmsUInt32Number, const void*)
{
    return FALSE;
}

cmsBool SharedBytesClose(cmsIOHANDLER* io)
{
    // Gives up this profile's share of the bytes. Stream and handler both come from `new` in
    // OpenProfileInPlace, so both go by `delete` here and not through lcms's own allocator.
    delete static_cast<SharedBytesStream*>(io->stream);
    delete io;
    return TRUE;
}

// Null, as cmsOpenProfileFromMem, when lcms does not take the bytes.
cmsHPROFILE OpenProfileInPlace(const std::shared_ptr<const std::string>& bytes)
{
    // The braces zero the handler, so members not assigned below start out as zero or null.
    auto* io = new cmsIOHANDLER{};
    io->stream = new SharedBytesStream{bytes, 0};
    io->ContextID = nullptr;
    // lcms compares the size written in the profile header with this and goes no further than the
    // smaller one.
    io->ReportedSize = static_cast<cmsUInt32Number>(bytes->size());
    io->Read = SharedBytesRead;
    io->Seek = SharedBytesSeek;
    io->Close = SharedBytesClose;
    io->Tell = SharedBytesTell;
    io->Write = SharedBytesWrite;
    // The profile owns the stream from here on, also when it is refused.
    return Util::GetLiblcms2().OpenProfileFromIOhandlerTHR(nullptr, io);
}

Util::U8String CMYKProfileResourceName()
{
    return Util::U8String(kICCFolder) + g_DirDelimiterU8 + kCMYKProfileName;
}

} // namespace

// --- Colors::Profile --------------------------------------------------------------------------------

void Colors::Profile::Set(cmsHPROFILE handle)
{
    // Frees the previous handle and also drops any maker, so that the slot owns one handle at a
    // time and Get returns just this one.
    Close();
    m_handle.store(handle, std::memory_order_release);
}

void Colors::Profile::SetMaker(Maker make)
{
    // Must come before the assignment: Close clears m_make and would wipe out the new maker. A
    // handle built by the old maker is closed too, so the next Get builds afresh.
    Close();
    m_make = make;
}

// Builds the profile at the first call and returns the same handle from then on; the slot keeps
// owning it, so callers don't close it. A slot with neither handle nor maker gives null. The maker
// is read before the lock is taken, so Set, SetMaker and Close must not run alongside Get.
cmsHPROFILE Colors::Profile::Get() const
{
    // Pairs with the release stores: a thread that sees the handle also sees the finished profile
    // behind it, and pays for no lock.
    cmsHPROFILE handle = m_handle.load(std::memory_order_acquire);
    if (handle || !m_make)
        return handle;
    std::lock_guard<std::mutex> guard(m_making);
    // Looked at again under the lock, since another thread may have built the profile while this
    // one waited; without it the second handle would replace the first, which would then never be
    // closed.
    handle = m_handle.load(std::memory_order_acquire);
    if (!handle) {
        handle = m_make();
        // Nothing is stored on a failure and the maker stays, so a later Get tries again. The same
        // holds when the maker itself throws.
        if (!handle)
            throw Error(ERR_UNKNOWN, CORVANTA_HERE);
        m_handle.store(handle, std::memory_order_release);
    }
    return handle;
}

cmsBool Colors::Profile::Close()
{
    // Forgetting the maker as well leaves the slot empty, so Get cannot bring the profile back.
    m_make = nullptr;
    // The exchange takes the handle out in one step, so a second Close finds null and returns 0
    // instead of closing it twice. A maker that never ran also gives 0.
    cmsHPROFILE handle = m_handle.exchange(nullptr);
    if (!handle)
        return 0;
    return Util::GetLiblcms2().CloseProfile(handle);
}

// --- Profile builders -----------------------------------------------------------------------------

namespace {

// Reads the CMYK profile's file through `read`: a file that cannot be opened
// is a missing resource.
template <typename Read> auto ReadCMYKProfile(Read&& read) -> decltype(read(Util::U8String()))
{
    try {
        return read(GetResourceFullPath(CMYKProfileResourceName(), false));
    } catch (Error& error) {
        // Caught by reference, so `throw;` passes on this same error with the added entry. Errors
        // with another code go on unchanged.
        if (error.Code() == ERR_FILE_OPEN)
            error.Push(Error(ERR_MISSING_RESOURCE, CORVANTA_HERE));
        throw;
    }
}

// What Little CMS looks at first in a profile, and what this one must be: a
// header of 128 bytes with the profile signature at 36 and the CMYK data
// colour space at 16. A file without it is refused as damaged when a
// document opens, before Little CMS is loaded; one that has it is read whole
// when the first CMYK colour is converted.
void CheckCMYKProfileHead()
{
    constexpr std::size_t kHeaderSize = 128;
    const std::string head =
        ReadCMYKProfile([](const Util::U8String& path) { return ReadResourceHead(path, kHeaderSize); });
    // The length has to be tested first: std::string::compare throws std::out_of_range when its
    // start lies beyond the end.
    if (head.size() < kHeaderSize || head.compare(36, 4, "acsp") != 0 || head.compare(16, 4, "CMYK") != 0)
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
}

} // namespace

// Opens a new handle at each call, while the bytes behind it are shared. The caller owns the
// handle. Throws instead of returning null, so a slot using this as its maker reports
// ERR_RESOURCE_DAMAGED and not ERR_UNKNOWN.
cmsHPROFILE CreateProfile_CMYKISOcoated_v2_bas()
{
    const std::shared_ptr<const std::string> bytes = ReadCMYKProfile(ReadResourceOnce);
    cmsHPROFILE profile = bytes->empty() ? nullptr : OpenProfileInPlace(bytes);
    if (!profile)
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    // Another kind of profile under this name would make every CMYK
    // conversion fail later: it is as good as damaged.
    if (Util::GetLiblcms2().GetColorSpace(profile) != cmsSigCmykData) {
        // Closed before throwing, as nobody else knows the handle; this also frees its stream.
        Util::GetLiblcms2().CloseProfile(profile);
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    }
    return profile;
}

// Reads the calGray members without testing the type, so `space` has to be a CalGray space. What
// lcms cannot build from its numbers is answered with ERR_WRONG_PARAM, and the handle returned
// belongs to the caller.
cmsHPROFILE CreateProfile_CalGray(const ADP::ColorSpacePtr space)
{
    const ADP::ColorSpace& cs = *space.operator->();
    const cmsCIExyY white = ToxyY(cs.calGray.whitePoint);
    cmsToneCurve* curve = Util::GetLiblcms2().BuildGamma(nullptr, cs.calGray.gamma);
    cmsHPROFILE profile = curve ? Util::GetLiblcms2().CreateGrayProfile(&white, curve) : nullptr;
    if (curve)
        Util::GetLiblcms2().FreeToneCurve(curve);
    if (!profile)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return profile;
}

cmsHPROFILE CreateProfile_CalRGB(const ADP::ColorSpacePtr space)
{
    const ADP::ColorSpace& cs = *space.operator->();
    const double* matrix = cs.calRGB.matrix;
    // The matrix holds X, Y, Z of the first component, then of the second and the third, hence the
    // steps of 3. A first triple of 0.4124564, 0.2126729, 0.0193339 adds up to 0.6444632 and gives
    // x 0.64, y 0.33, the red of sRGB.
    const cmsCIExyYTRIPLE primaries = {ToxyY(matrix), ToxyY(matrix + 3), ToxyY(matrix + 6)};
    cmsHPROFILE profile = MakeRGBProfile(ToxyY(cs.calRGB.whitePoint), primaries, cs.calRGB.gamma);
    if (!profile)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return profile;
}

// Only the white point goes into the profile; the range of a* and b* plays no part in it.
cmsHPROFILE CreateProfile_CalLab(const ADP::ColorSpacePtr space)
{
    const ADP::ColorSpace& cs = *space.operator->();
    const cmsCIExyY white = ToxyY(cs.lab.whitePoint);
    cmsHPROFILE profile = Util::GetLiblcms2().CreateLab4Profile(&white);
    if (!profile)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return profile;
}

// --- Colors ----------------------------------------------------------------------------------------

Colors::Colors(ADP::Document& document, Functions& functions)
    : m_document(document), m_functions(functions), m_defaultGrayCS(GetDefaultGrayCS()),
      m_defaultRGBCS(GetDefaultRGBCS()), m_defaultCMYKCS(GetDefaultCMYKCS())
{
    // The gray and RGB profiles are built from their curves when first
    // used: most documents need one or two of them. The slots close what
    // they hold if construction stops half-way.
    if (m_defaultGrayCS == CS_GRAY_GAMMA_2_2)
        DefaultGrayProfile.SetMaker(MakeGray22Profile);
    else if (m_defaultGrayCS == CS_GRAY_GAMMA_1_8)
        DefaultGrayProfile.SetMaker(MakeGray18Profile);
    // These slots get handles of their own even when the default slot uses the same maker: each
    // slot closes what it holds, so a shared handle would be closed twice.
    Gray18Profile.SetMaker(MakeGray18Profile);
    Gray22Profile.SetMaker(MakeGray22Profile);
    // A default gray space other than the two above has left the slot without a maker; this stops
    // the construction instead of the first conversion.
    if (DefaultGrayProfile.IsEmpty())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);

    if (m_defaultRGBCS == CS_APPLE_RGB)
        DefaultRGBProfile.SetMaker(MakeAppleRGBProfile);
    else if (m_defaultRGBCS == CS_ADOBE_RGB_1998)
        DefaultRGBProfile.SetMaker(MakeAdobeRGBProfile);
    else if (m_defaultRGBCS == CS_SRGB)
        DefaultRGBProfile.SetMaker(MakeSRGBProfile);
    SRGBProfile.SetMaker(MakeSRGBProfile);
    AdobeRGBProfile.SetMaker(MakeAdobeRGBProfile);
    AppleRGBProfile.SetMaker(MakeAppleRGBProfile);
    if (DefaultRGBProfile.IsEmpty())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);

    if (m_defaultCMYKCS == CS_ISO_COATED_V2) {
        // Both handles are opened from the same bytes (read once per process)
        // when first used; a file that is not a CMYK profile stops the
        // construction here, as opening it would.
        CheckCMYKProfileHead();
        DefaultCMYKProfile.SetMaker(CreateProfile_CMYKISOcoated_v2_bas);
        ISOCoatedProfile.SetMaker(CreateProfile_CMYKISOcoated_v2_bas);
    } else {
        ISOCoatedProfile.Set(CreateProfile_CMYKISOcoated_v2_bas());
    }
    if (DefaultCMYKProfile.IsEmpty() || ISOCoatedProfile.IsEmpty())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);

    m_transforms = std::make_unique<TransformCache>();
}

// Counts the numbers that make up one colour in the space, not the colorants it leads to: Indexed
// has one, the index, even over a CMYK base. Pattern has no fixed count and is refused.
std::uint8_t Colors::GetNumberOfComponents(const ADP::ColorSpacePtr space)
{
    const ADP::ColorSpace& cs = *space.operator->();
    switch (cs.type) {
    case ADP::ColorSpace::TYPE_DEVICE_GRAY:
    case ADP::ColorSpace::TYPE_CAL_GRAY:
    case ADP::ColorSpace::TYPE_INDEXED:
    case ADP::ColorSpace::TYPE_SEPARATION:
        return 1;
    case ADP::ColorSpace::TYPE_DEVICE_RGB:
    case ADP::ColorSpace::TYPE_CAL_RGB:
    case ADP::ColorSpace::TYPE_LAB:
        return 3;
    case ADP::ColorSpace::TYPE_DEVICE_CMYK:
        return 4;
    case ADP::ColorSpace::TYPE_ICCBASED:
        return cs.iccBased.profile->n;
    case ADP::ColorSpace::TYPE_DEVICE_N:
        // The count is returned in 8 bits: 256 names would come out as 0 and 300 as 44.
        if (cs.deviceN.names.size() > 255)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(cs.deviceN.names.size()));
        return static_cast<std::uint8_t>(cs.deviceN.names.size());
    case ADP::ColorSpace::TYPE_PATTERN:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

std::uint8_t Colors::GetNumberOfComponents(ColorModel model)
{
    switch (model) {
    case CM_GRAY:
        return 1;
    case CM_RGB:
        return 3;
    case CM_CMYK:
        return 4;
    }
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(model));
}

// The fewest whole bytes that hold one row, with no padding to a larger unit: 10 pixels of one
// 1-bit component are 10 bits, (10 + 7) / 8 = 2 bytes.
std::uint32_t Colors::CalcMinStride(std::uint32_t width, std::uint8_t components, std::uint8_t bitsPerComponent)
{
    // Computed in 64 bits, where the largest product, of 32, 8 and 8 bits, takes 48 and cannot
    // overflow; only the final byte count has to fit in 32.
    const std::uint64_t bits = std::uint64_t(width) * components * bitsPerComponent;
    const std::uint64_t bytes = (bits + 7) / 8;
    if (bytes > UINT32_MAX)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(bytes));
    return static_cast<std::uint32_t>(bytes);
}

namespace {

// 0 brought into [low, high].
double ZeroInto(double low, double high)
{
    // [5, 10] gives 5, [-10, -5] gives -5 and [-100, 100] gives 0.
    if (low >= 0)
        return low;
    if (high <= 0)
        return high;
    return 0;
}

} // namespace

// Gives the colour that applies before any is set, one value per component. `out` is cleared first
// and filled only once the case is settled, so it is empty after an error.
void Colors::GetDefaultColor(ADP::ColorSpacePtr space, std::vector<double>& out)
{
    out.clear();
    if (space.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::ColorSpace& cs = *space.operator->();
    switch (cs.type) {
    case ADP::ColorSpace::TYPE_DEVICE_GRAY:
    case ADP::ColorSpace::TYPE_CAL_GRAY:
    case ADP::ColorSpace::TYPE_INDEXED:
        out.assign(1, 0.0);
        return;
    case ADP::ColorSpace::TYPE_DEVICE_RGB:
    case ADP::ColorSpace::TYPE_CAL_RGB:
        out.assign(3, 0.0);
        return;
    case ADP::ColorSpace::TYPE_DEVICE_CMYK:
        // Black: no cyan, magenta or yellow and full black, since four zeros would be white.
        out = {0.0, 0.0, 0.0, 1.0};
        return;
    case ADP::ColorSpace::TYPE_LAB:
        // L* starts at 0; a* and b* at the value nearest 0 that their limits allow. With a*
        // limited to 10 to 100 it starts at 10.
        out = {0.0, ZeroInto(cs.lab.range[0], cs.lab.range[1]), ZeroInto(cs.lab.range[2], cs.lab.range[3])};
        return;
    case ADP::ColorSpace::TYPE_ICCBASED: {
        const ADP::Stream_ICC_ProfilePtr& profile = cs.iccBased.profile;
        ADP::Memory::AutoLockPtr pin(profile);
        const unsigned n = profile->n;
        const std::vector<double>& range = profile->range;
        out.assign(n, 0.0);
        // The range counts only when it has a low and a high for each component, so 6 numbers for
        // n = 3; with another length the zeros stay.
        if (range.size() == 2u * n) {
            for (unsigned i = 0; i < n; ++i)
                out[i] = ZeroInto(range[2 * i], range[2 * i + 1]);
        }
        return;
    }
    case ADP::ColorSpace::TYPE_SEPARATION:
        // Tints work the other way round from gray or RGB: 1.0 is the full colorant and 0.0 none.
        // DeviceN below does the same for each name.
        out.assign(1, 1.0);
        return;
    case ADP::ColorSpace::TYPE_DEVICE_N:
        out.assign(GetNumberOfComponents(space), 1.0);
        return;
    case ADP::ColorSpace::TYPE_PATTERN:
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

// Returns a new object at each call. With matching on, the document's default space of a model
// becomes the plain device space: if the default is sRGB, CS_SRGB gives DeviceRGB while
// CS_ADOBE_RGB_1998 still gives CalRGB with its own matrix.
ADP::ColorSpacePtr Colors::CreateColorSpace(ColorSpace space) const
{
    using ADP::ColorSpace;
    // The XYZ of white, which the matrices have to agree with: in each, the first numbers of the
    // three triples add up to about 0.9505, for sRGB 0.4124564 + 0.3575761 + 0.1804375 = 0.95047.
    static const double kWhitePoint[3] = {0.9505, 1.0, 1.089};
    static const double kSRGBMatrix[9] = {0.4124564, 0.2126729, 0.0193339, 0.3575761, 0.7151522,
                                          0.119192,  0.1804375, 0.072175,  0.9503041};
    static const double kAdobeMatrix[9] = {0.5767309, 0.2973769, 0.0270343, 0.185554, 0.6273491,
                                           0.0706872, 0.1881852, 0.0752741, 0.9911085};
    static const double kAppleMatrix[9] = {0.4497288, 0.2446525, 0.0251848, 0.3162486, 0.6720283,
                                           0.1411824, 0.1844926, 0.0833192, 0.9224628};

    const bool match = MatchNewCSToDeviceCS();
    auto calGray = [](double gamma) {
        ColorSpace* cs = new ColorSpace(ColorSpace::TYPE_CAL_GRAY);
        // The reference takes hold of the object at once; `cs` only serves to fill it in.
        ADP::ColorSpacePtr result(cs);
        std::copy(kWhitePoint, kWhitePoint + 3, cs->calGray.whitePoint);
        cs->calGray.gamma = gamma;
        return result;
    };
    auto calRGB = [](const double(&matrix)[9]) {
        ColorSpace* cs = new ColorSpace(ColorSpace::TYPE_CAL_RGB);
        ADP::ColorSpacePtr result(cs);
        std::copy(kWhitePoint, kWhitePoint + 3, cs->calRGB.whitePoint);
        for (double& gamma : cs->calRGB.gamma)
            gamma = 2.2;
        std::copy(matrix, matrix + 9, cs->calRGB.matrix);
        return result;
    };

    switch (space) {
    case CS_GRAY_GAMMA_1_8:
    case CS_GRAY_GAMMA_2_2:
        if (match && m_defaultGrayCS == space)
            return ADP::ColorSpacePtr(new ColorSpace(ColorSpace::TYPE_DEVICE_GRAY));
        return calGray(space == CS_GRAY_GAMMA_1_8 ? 1.8 : 2.2);
    case CS_SRGB:
    case CS_ADOBE_RGB_1998:
    case CS_APPLE_RGB:
        if (match && m_defaultRGBCS == space)
            return ADP::ColorSpacePtr(new ColorSpace(ColorSpace::TYPE_DEVICE_RGB));
        return calRGB(space == CS_SRGB ? kSRGBMatrix : space == CS_ADOBE_RGB_1998 ? kAdobeMatrix : kAppleMatrix);
    case CS_ISO_COATED_V2: {
        if (match && m_defaultCMYKCS == space)
            return ADP::ColorSpacePtr(new ColorSpace(ColorSpace::TYPE_DEVICE_CMYK));
        std::shared_ptr<const std::string> bytes;
        try {
            bytes = ReadResourceOnce(GetResourceFullPath(CMYKProfileResourceName(), false));
        } catch (Error& error) {
            if (error.Code() == ERR_OBJECT_NOT_FOUND)
                error.Push(Error(ERR_MISSING_RESOURCE, CORVANTA_HERE, kCMYKProfileName));
            throw;
        }
        ADP::Stream_ICC_Profile* stream = new ADP::Stream_ICC_Profile();
        ADP::Stream_ICC_ProfilePtr streamPtr(stream);
        // The stream gets its own copy, so the cached bytes stay unchanged whatever the document
        // does with it.
        stream->Data = *bytes;
        stream->n = 4;
        // Tells a PDF reader that cannot use the profile to treat the four components as
        // DeviceCMYK.
        stream->alternate = ADP::ColorSpacePtr(new ColorSpace(ColorSpace::TYPE_DEVICE_CMYK));
        ColorSpace* cs = new ColorSpace(ColorSpace::TYPE_ICCBASED);
        ADP::ColorSpacePtr result(cs);
        cs->iccBased.profile = streamPtr;
        // Added once it is complete, so an error in the steps above leaves the document without a
        // half-filled stream.
        m_document.AddNewObject(streamPtr);
        return result;
    }
    }
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(space));
}

// Maps colorant names to their places in C, M, Y, K order, keeping the order of `names`: Black,
// Cyan gives 3, 0. A repeated name gives its index twice, and an empty list gives true with no
// indices.
bool GetCMYKColorants(const std::vector<Std::String>& names, std::vector<int>& indices)
{
    static const char* const kProcess[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    indices.clear();
    for (const Std::String& name : names) {
        int found = -1;
        for (int i = 0; i < 4; ++i) {
            if (name == kProcess[i])
                found = i;
        }
        if (found < 0) {
            // One name outside the four spoils the whole list, so the indices found before it are
            // dropped: Cyan followed by Orange gives false and an empty list.
            indices.clear();
            return false;
        }
        indices.push_back(found);
    }
    return true;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
