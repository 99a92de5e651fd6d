// Conversion of colours between PDF colour spaces and the layer's output
// colour spaces.

#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_ICC_Profile.h"
#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// --- Row transforms: the trial of an optimised transform ------------------------------------------

// The colours of the trial of an optimised transform, `channels` (1 or 3)
// 8-bit samples each: every level of each channel alone (the others at 0
// and at 255) and of the grays, and for three channels a lattice dense in
// the shadows, where output curves are steepest.
std::vector<std::uint8_t> TrialColours(unsigned channels)
{
    // One channel gives 256 colours. Three give 256 grays, then 3 x 2 x 256 = 1536 single-channel
    // ramps, then 19^3 = 6859 lattice points: 8651 colours, 25953 bytes.
    std::vector<std::uint8_t> colours;
    // With one channel these 256 levels are the whole input space, so the trial of a gray input is
    // exhaustive and the function can return right after the loop.
    for (unsigned v = 0; v <= 255; ++v)
        colours.insert(colours.end(), channels, static_cast<std::uint8_t>(v));
    if (channels == 1)
        return colours;
    for (unsigned c = 0; c < channels; ++c) {
        for (unsigned others : {0u, 255u}) {
            for (unsigned v = 0; v <= 255; ++v) {
                for (unsigned k = 0; k < channels; ++k)
                    colours.push_back(static_cast<std::uint8_t>(k == c ? v : others));
            }
        }
    }
    // The steps grow from 1 in the shadows to about 32 in the lights. The length enters the trial
    // cubed: one more level would add 20^3 - 19^3 = 1141 colours to the trial of each new RGB
    // transform.
    static const std::uint8_t lattice[] = {0, 1, 2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64, 90, 128, 160, 192, 224, 255};
    for (std::uint8_t r : lattice)
        for (std::uint8_t g : lattice)
            for (std::uint8_t b : lattice)
                colours.insert(colours.end(), {r, g, b});
    return colours;
}

// Whether `fast` (8-bit gray or RGB samples of `inputFormat` into 8-bit
// gray or RGB of `outputFormat`) gives the trial's colours within one level
// of the same colours converted in doubles, clamped and rounded.
bool KeepsToDoubles(cmsHTRANSFORM fast, cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                    cmsUInt32Number outputFormat, cmsUInt32Number intent)
{
    // The same colours run through the candidate and through a throwaway double transform, and the
    // results are compared sample by sample. The buffers are packed, n samples per pixel in and m
    // out, so the formats handed in must describe pixels without padding or extra channels.
    const Util::Liblcms2& lcms = Util::GetLiblcms2();
    const unsigned n = T_CHANNELS(inputFormat), m = T_CHANNELS(outputFormat);
    const std::vector<std::uint8_t> colours = TrialColours(n);
    const std::size_t pixels = colours.size() / n;

    // A byte count left at 0 together with the float flag is how Little CMS spells a double
    // sample. Colour space and channel count are taken over from the integer format, so both
    // transforms see the same pixel layout.
    const cmsUInt32Number doubleIn = FLOAT_SH(1) | COLORSPACE_SH(T_COLORSPACE(inputFormat)) | CHANNELS_SH(n);
    const cmsUInt32Number doubleOut = FLOAT_SH(1) | COLORSPACE_SH(T_COLORSPACE(outputFormat)) | CHANNELS_SH(m);
    cmsHTRANSFORM exact = lcms.CreateTransform(input, doubleIn, output, doubleOut, intent, 0);
    // Without a reference nothing can be vouched for, so the candidate is rejected and
    // MakeRowTransform goes on to the unoptimised transform.
    if (!exact)
        return false;
    std::vector<double> values(colours.size()), expected(pixels * m);
    for (std::size_t i = 0; i < colours.size(); ++i)
        values[i] = colours[i] / 255.0;
    lcms.DoTransform(exact, values.data(), expected.data(), static_cast<cmsUInt32Number>(pixels));
    lcms.DeleteTransform(exact);

    std::vector<std::uint8_t> got(pixels * m);
    lcms.DoTransform(fast, colours.data(), got.data(), static_cast<cmsUInt32Number>(pixels));
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The reference is rounded to the nearest level: 0.5 gives 127.5 + 0.5 = 128, so 127, 128
        // and 129 are accepted from the fast transform. Clamping comes first because double
        // results may lie outside 0 to 1, while 8-bit ones cannot.
        const int level = static_cast<int>(std::floor(std::clamp(expected[i], 0.0, 1.0) * 255 + 0.5));
        if (std::abs(level - int(got[i])) > 1)
            return false;
    }
    return true;
}

// Tries the optimised transform where the trial can judge it and falls back to the unoptimised
// one. The result belongs to the caller and is null when Little CMS cannot join the profiles,
// which the fallback call decides.
cmsHTRANSFORM MakeRowTransform(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                               cmsUInt32Number outputFormat, cmsUInt32Number intent, bool optimise)
{
    const Util::Liblcms2& lcms = Util::GetLiblcms2();
    const auto grayOrRGB = [](cmsUInt32Number format) {
        return T_COLORSPACE(format) == PT_GRAY || T_COLORSPACE(format) == PT_RGB;
    };
    // The tests on the formats come first and cost nothing; the profiles are looked at when those
    // pass. CMYK, Lab and 16-bit rows skip the trial, as TrialColours covers one or three 8-bit
    // channels.
    if (optimise && T_BYTES(inputFormat) == 1 && T_BYTES(outputFormat) == 1 && grayOrRGB(inputFormat) &&
        grayOrRGB(outputFormat) && lcms.IsMatrixShaper(input) && lcms.IsMatrixShaper(output)) {
        cmsHTRANSFORM fast = lcms.CreateTransform(input, inputFormat, output, outputFormat, intent, 0);
        if (fast && KeepsToDoubles(fast, input, inputFormat, output, outputFormat, intent))
            return fast;
        // A candidate that failed the trial is deleted here, because nothing else holds it and the
        // fallback makes a new transform.
        if (fast)
            lcms.DeleteTransform(fast);
    }
    return lcms.CreateTransform(input, inputFormat, output, outputFormat, intent, cmsFLAGS_NOOPTIMIZE);
}

} // namespace

// --- Transforms ------------------------------------------------------------------------------------

Colors::TransformCache::~TransformCache()
{
    // No lock is taken: by the time the cache is destroyed, no thread may still be asking for or
    // using one of its transforms.
    for (auto& entry : m_transforms)
        Util::GetLiblcms2().DeleteTransform(entry.second);
    for (auto& entry : m_rowTransforms)
        Util::GetLiblcms2().DeleteTransform(entry.second);
}

// Looks the transform up and makes it under the same lock, so two threads asking for the same key
// cannot both create one; the second would fail to enter the map and would have no owner.
cmsHTRANSFORM Colors::TransformCache::Get(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                                          cmsUInt32Number outputFormat, cmsUInt32Number intent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The key holds the profile handles as bare pointers. A profile must therefore stay open as
    // long as the cache: were it closed and its address used again by another profile, this lookup
    // would return the transform of the old one. Colors::CacheFor enforces this.
    const Key key(input, inputFormat, output, outputFormat, intent);
    auto found = m_transforms.find(key);
    if (found != m_transforms.end())
        return found->second;
    cmsHTRANSFORM transform = Util::GetLiblcms2().CreateTransform(input, inputFormat, output, outputFormat, intent, 0);
    // A failed creation is not remembered. The caller gets null, and the next request for the same
    // key tries again.
    if (transform)
        m_transforms.emplace(key, transform);
    return transform;
}

// Works like Get but with a map of its own, since the same key stands here for a transform made by
// MakeRowTransform with other flags. The lock is held through the trial as well, so other requests
// to this cache wait until it is over.
cmsHTRANSFORM Colors::TransformCache::GetRows(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                                              cmsUInt32Number outputFormat, cmsUInt32Number intent, bool optimise)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // `optimise` is not part of the key. The first successful request for a key decides how its
    // transform is made, and later ones get that transform whichever value they pass.
    const Key key(input, inputFormat, output, outputFormat, intent);
    auto found = m_rowTransforms.find(key);
    if (found != m_rowTransforms.end())
        return found->second;
    cmsHTRANSFORM transform = MakeRowTransform(input, inputFormat, output, outputFormat, intent, optimise);
    if (transform)
        m_rowTransforms.emplace(key, transform);
    return transform;
}

namespace {

const double kDefaultLabRange[4] = {-128, 127, -128, 127};

// The bounds are inclusive. A NaN fails both comparisons and comes back unchanged.
double Clamp(double value, double low, double high)
{
    return value < low ? low : value > high ? high : value;
}

// The result of a transform made for one call, or taken from a cache.
class TransformHandle {
public:
    TransformHandle(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output, cmsUInt32Number outputFormat,
                    cmsUInt32Number intent, Colors::TransformCache* cache)
    {
        if (cache) {
            // m_owned stays false on this path: the cache deletes its transforms itself, and
            // deleting one here would leave a dangling entry in its map.
            m_transform = cache->Get(input, inputFormat, output, outputFormat, intent);
        } else {
            m_transform = Util::GetLiblcms2().CreateTransform(input, inputFormat, output, outputFormat, intent, 0);
            m_owned = true;
        }
    }
    ~TransformHandle()
    {
        if (m_owned && m_transform)
            Util::GetLiblcms2().DeleteTransform(m_transform);
    }
    // A copy would delete an owned transform a second time.
    TransformHandle(const TransformHandle&) = delete;
    TransformHandle& operator=(const TransformHandle&) = delete;
    // Null when Little CMS could not make the transform. The constructor does not throw for that,
    // so users have to test the handle first.
    cmsHTRANSFORM Get() const { return m_transform; }

private:
    cmsHTRANSFORM m_transform = nullptr;
    bool m_owned = false;
};

// Brings transform results of `format` into their ranges: gray and RGB to
// [0, 1], CMYK from per cent to [0, 1], Lab to L* 0-100 and a*, b* within
// `labRange`.
void FinishValues(cmsUInt32Number format, double* values, std::size_t pixels, const double* labRange)
{
    // The channel count is read from the format, so `values` must hold pixels x channels numbers
    // of exactly that format: 2 CMYK pixels are 8 values.
    const unsigned channels = T_CHANNELS(format);
    const std::size_t total = pixels * channels;
    switch (T_COLORSPACE(format)) {
    case PT_Lab: {
        const double* range = labRange ? labRange : kDefaultLabRange;
        // Steps by whole L*, a*, b* triples, since L* and the two colour axes have different
        // limits.
        for (std::size_t i = 0; i < total; i += 3) {
            values[i] = Clamp(values[i], 0, 100);
            values[i + 1] = Clamp(values[i + 1], range[0], range[1]);
            values[i + 2] = Clamp(values[i + 2], range[2], range[3]);
        }
        return;
    }
    // Little CMS gives CMYK doubles as 0 to 100 per ink, the callers work with 0 to 1. The
    // division has to come before the clamp: 35 becomes 0.35, whereas clamping first would turn it
    // into 1 and then 0.01.
    case PT_CMYK:
        for (std::size_t i = 0; i < total; ++i)
            values[i] = Clamp(values[i] / 100, 0, 1);
        return;
    default:
        for (std::size_t i = 0; i < total; ++i)
            values[i] = Clamp(values[i], 0, 1);
        return;
    }
}

// One transform of `pixels` pixels; errors carry the caller's place.
void Transform(const char* function, unsigned line, cmsHPROFILE input, const double* values, cmsHPROFILE output,
               cmsUInt32Number outputFormat, double* out, std::size_t pixels, cmsUInt32Number intent,
               Colors::TransformCache* cache, const double* labRange)
{
    if (!input || !values || !output || !out)
        throw Error(ERR_WRONG_PARAM, function, line);
    // The input format follows from the profile, so `values` must already be in Little CMS's units
    // for it: CMYK in per cent, Lab as L*, a*, b*. Scaling of inputs is left to the callers;
    // scaling of results is done by FinishValues below.
    const cmsUInt32Number inputFormat = GetFormat(input);
    TransformHandle transform(input, inputFormat, output, outputFormat, intent, cache);
    if (!transform.Get())
        throw Error(ERR_WRONG_PARAM, function, line);
    // `out` needs room for pixels x the output format's channels, which is not checked here. With
    // no pixels the library is not called, but the profiles must still be joinable.
    if (pixels)
        Util::GetLiblcms2().DoTransform(transform.Get(), values, out, static_cast<cmsUInt32Number>(pixels));
    FinishValues(outputFormat, out, pixels, labRange);
}

// Sizes `out` for one pixel of the output format and runs Transform on it. The function and line
// handed in are those of the public wrapper, so its errors name that wrapper.
void OneColour(const char* function, unsigned line, cmsHPROFILE input, const double* values, cmsHPROFILE output,
               cmsUInt32Number outputFormat, std::vector<double>& out, cmsUInt32Number intent,
               Colors::TransformCache* cache, const double* labRange = nullptr)
{
    if (!input || !values || !output)
        throw Error(ERR_WRONG_PARAM, function, line);
    // Overwrites `out` before `values` is read, so `values` must not point into the same vector.
    // The null checks come before this, so when they fail `out` keeps its old content.
    out.assign(T_CHANNELS(outputFormat), 0.0);
    Transform(function, line, input, values, output, outputFormat, out.data(), 1, intent, cache, labRange);
}

// The profile of an ICC stream's bytes, or null unless the bytes are a
// profile of `n` channels that a colour can be converted from or into (gray,
// RGB, CMYK or Lab data; no device link, abstract or named-colour profile).
cmsHPROFILE OpenICCProfile(const Std::String& bytes, unsigned n)
{
    // The library takes the length as 32 bits; a longer stream would be cut by the cast below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<cmsUInt32Number>::max())
        return nullptr;
    cmsHPROFILE profile =
        Util::GetLiblcms2().OpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (!profile)
        return nullptr;
    const cmsColorSpaceSignature data = Util::GetLiblcms2().GetColorSpace(profile);
    const cmsProfileClassSignature kind = Util::GetLiblcms2().GetDeviceClass(profile);
    // The channel count must equal n because callers hand over n doubles per colour, while the
    // transform reads as many as the profile has channels: an RGB profile under n = 1 would be
    // read past the end of the components.
    const bool usable =
        (data == cmsSigGrayData || data == cmsSigRgbData || data == cmsSigCmykData || data == cmsSigLabData) &&
        Util::GetLiblcms2().ChannelsOf(data) == n && kind != cmsSigLinkClass && kind != cmsSigAbstractClass &&
        kind != cmsSigNamedColorClass;
    if (!usable) {
        // The refused profile is closed here, as the caller gets null and could not do it.
        Util::GetLiblcms2().CloseProfile(profile);
        return nullptr;
    }
    return profile;
}

// FNV-1a, 64 bits.
std::uint64_t Hash(const Std::String& bytes)
{
    // The multiplication wraps modulo 2^64, as the hash intends. Equal hashes do not prove equal
    // bytes, so SourceProfile compares the bytes themselves after a match.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Appends the raw bytes of the doubles, so two keys match when the numbers are bit for bit the
// same. 0.0 and -0.0 count as different, which costs a second profile but gives no wrong one.
void AppendDoubles(std::string& key, const double* values, std::size_t count)
{
    key.append(reinterpret_cast<const char*>(values), count * sizeof(double));
}

// The components of an ICC-based colour brought into the stream's /Range
// (left as they are when the stream has no usable range).
void BringIntoRange(const std::vector<double>& range, double* values, std::size_t count, unsigned n)
{
    // The range holds a minimum and a maximum per component. Any other length, an empty one
    // included, leaves the values alone; testing n here also keeps the modulo below from dividing
    // by zero.
    if (n == 0 || range.size() != 2u * n)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        // Position within the colour: with n = 3, value 4 is component 1 of the second colour and
        // is held between range[2] and range[3].
        const unsigned k = static_cast<unsigned>(i % n);
        values[i] = Clamp(values[i], range[2 * k], range[2 * k + 1]);
    }
}

// Clamps a* and b* of packed Lab colours and leaves L* as given. `range` holds amin, amax, bmin,
// bmax. The test on i + 2 skips an incomplete last triple.
void BringLabIntoRange(const double* range, double* values, std::size_t count)
{
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        values[i + 1] = Clamp(values[i + 1], range[0], range[1]);
        values[i + 2] = Clamp(values[i + 2], range[2], range[3]);
    }
}

// An empty list counts as all None too, because all_of is true for no elements.
bool AllNone(const std::vector<Std::String>& names)
{
    return std::all_of(names.begin(), names.end(), [](const Std::String& name) { return name == "None"; });
}

// The device space an ICC-based colour falls back to when its profile cannot
// be used and it names no alternate. ERR_WRONG_PARAM for other counts.
ADP::ColorSpacePtr DeviceFallback(unsigned n, const char* function, unsigned line)
{
    using CS = ADP::ColorSpace;
    // The count alone decides, so three components are read as RGB even if the stream's data were
    // meant as Lab. The result is a device family, which ConvertColor handles without falling back
    // again.
    switch (n) {
    case 1:
        return ADP::ColorSpacePtr(new CS(CS::TYPE_DEVICE_GRAY));
    case 3:
        return ADP::ColorSpacePtr(new CS(CS::TYPE_DEVICE_RGB));
    case 4:
        return ADP::ColorSpacePtr(new CS(CS::TYPE_DEVICE_CMYK));
    default:
        throw Error(ERR_WRONG_PARAM, function, line, n);
    }
}

// The colour-table entry of an Indexed colour: its first byte's offset.
// ERR_PDF_STRUCTURE (the index as extra value) for an index that is not a
// number, negative or past the table.
std::size_t IndexedOffset(double index, std::size_t baseComponents, std::size_t tableSize, const char* function,
                          unsigned line)
{
    // This must come first: a NaN would fail both comparisons below and reach the integer cast,
    // whose result is then undefined.
    if (!std::isfinite(index))
        throw Error(ERR_PDF_STRUCTURE, function, line);
    // A coarse bound that makes the cast below well defined; the exact test follows it. The limits
    // of 9.2e18 keep the extra value of the error inside the 64-bit range for huge indices.
    if (index < 0 || index >= static_cast<double>(tableSize))
        throw Error(ERR_PDF_STRUCTURE, function, line,
                    index < 0 ? static_cast<std::int64_t>(std::max(index, -9.2e18))
                              : static_cast<std::int64_t>(std::min(index, 9.2e18)));
    // A fractional index is cut, not rounded: 2.9 means entry 2.
    const std::uint64_t entry = static_cast<std::uint64_t>(index);
    // The whole entry must lie in the table. With 3 components and a table of 8 bytes, index 2
    // passes the coarse bound but needs (2 + 1) x 3 = 9 bytes and is refused; with 9 bytes the
    // offset is 6.
    if ((entry + 1) * baseComponents > tableSize)
        throw Error(ERR_PDF_STRUCTURE, function, line, static_cast<std::int64_t>(entry));
    return static_cast<std::size_t>(entry * baseComponents);
}

// The stream takes precedence when the space has one. The result is a reference into the space or
// its stream, so both must stay alive and unchanged while it is used.
const Std::String& LookupTable(const ADP::ColorSpace& cs)
{
    if (!cs.indexed.lookupStream.IsEmpty())
        return cs.indexed.lookupStream->Data;
    return cs.indexed.lookupString;
}

} // namespace

// The channel count inside the returned format (4, 1, 3 or 3) is what callers use to count pixels
// and to size results, so a colour space added here reaches them as well.
cmsUInt32Number GetFormat(const cmsHPROFILE profile)
{
    if (!profile)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    switch (Util::GetLiblcms2().GetColorSpace(profile)) {
    case cmsSigCmykData:
        return TYPE_CMYK_DBL;
    case cmsSigGrayData:
        return TYPE_GRAY_DBL;
    case cmsSigLabData:
        return TYPE_Lab_DBL;
    case cmsSigRgbData:
        return TYPE_RGB_DBL;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
}

// The output format is fixed by the function and not taken from `output`. Little CMS refuses a
// format that does not suit the profile, so a profile that is not gray ends in ERR_WRONG_PARAM
// instead of in misread numbers.
void GetGrayColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                  cmsUInt32Number intent, Colors::TransformCache* cache)
{
    OneColour(CORVANTA_HERE, input, values, output, TYPE_GRAY_DBL, out, intent, cache);
}

void GetRGBColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                 cmsUInt32Number intent, Colors::TransformCache* cache)
{
    OneColour(CORVANTA_HERE, input, values, output, TYPE_RGB_DBL, out, intent, cache);
}

// Results are 0 to 1, but the input side is not scaled: if `input` is itself a CMYK profile,
// `values` must be in per cent.
void GetCMYKColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                  cmsUInt32Number intent, Colors::TransformCache* cache)
{
    OneColour(CORVANTA_HERE, input, values, output, TYPE_CMYK_DBL, out, intent, cache);
}

void GetLABColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                 cmsUInt32Number intent, const double* labRange, Colors::TransformCache* cache)
{
    OneColour(CORVANTA_HERE, input, values, output, TYPE_Lab_DBL, out, intent, cache, labRange);
}

void GetIccColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                 int n, cmsUInt32Number intent, Colors::TransformCache* cache)
{
    if (!input || !values || !output || n <= 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const cmsUInt32Number format = GetFormat(output);
    // The output is sized by n: a profile of another channel count would
    // write past it.
    if (T_CHANNELS(format) != static_cast<unsigned>(n))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, n);
    // No Lab range is handed on, so for a Lab profile a* and b* are held to the default -128 to
    // 127.
    OneColour(CORVANTA_HERE, input, values, output, format, out, intent, cache);
}

void GetColorArray(const std::uint32_t count, const cmsHPROFILE input, const double* values, const cmsHPROFILE output,
                   double* out, cmsUInt32Number intent, Colors::TransformCache* cache)
{
    if (!input || !values || !output || !out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // `count` counts numbers, not pixels, and a rest is dropped: 7 values for an RGB input are 2
    // pixels, the last value unread. `out` must hold 2 x the output's channels.
    const std::size_t pixels = count / T_CHANNELS(GetFormat(input));
    Transform(CORVANTA_HERE, input, values, output, GetFormat(output), out, pixels, intent, cache, nullptr);
}

double GetTint(const ColorModel model, const double tint)
{
    switch (model) {
    case CM_GRAY:
    case CM_RGB:
        return 1 - tint;
    case CM_CMYK:
        return tint;
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(model));
}

// Equals GetTint at a tint of 0: white in gray and RGB, no ink in CMYK.
double GetNone(const ColorModel model)
{
    switch (model) {
    case CM_GRAY:
    case CM_RGB:
        return 1;
    case CM_CMYK:
        return 0;
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(model));
}

// --- Colors: conversions --------------------------------------------------------------------------

Colors::~Colors() = default;

// The handle belongs to one of the object's own slots, so callers must not close it. Get makes the
// profile on first use, which is why ConvertColor asks for it late.
cmsHPROFILE Colors::OutputProfile(ColorSpace space) const
{
    switch (space) {
    case CS_GRAY_GAMMA_1_8:
        return Gray18Profile.Get();
    case CS_GRAY_GAMMA_2_2:
        return Gray22Profile.Get();
    case CS_SRGB:
        return SRGBProfile.Get();
    case CS_ADOBE_RGB_1998:
        return AdobeRGBProfile.Get();
    case CS_APPLE_RGB:
        return AppleRGBProfile.Get();
    case CS_ISO_COATED_V2:
        return ISOCoatedProfile.Get();
    }
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(space));
}

// Returns the cache when both profiles live as long as this object, otherwise null, on which
// GetColorArray and its siblings make a transform for the one call.
Colors::TransformCache* Colors::CacheFor(cmsHPROFILE input, cmsHPROFILE output) const
{
    auto own = [this](cmsHPROFILE profile) {
        for (const Profile* slot :
             {&DefaultGrayProfile, &Gray18Profile, &Gray22Profile, &DefaultRGBProfile, &SRGBProfile, &AdobeRGBProfile,
              &AppleRGBProfile, &DefaultCMYKProfile, &ISOCoatedProfile}) {
            // Peek and not Get: comparing must not build the profiles of slots that nobody has
            // used yet. A handle that came from a slot is already made, so Peek finds it.
            if (slot->Peek() == profile)
                return true;
        }
        // The mutex is not recursive, so CacheFor must not be called with m_keptLock held.
        // SourceProfile has released it by the time it returns.
        std::lock_guard<std::mutex> guard(m_keptLock);
        for (const auto& kept : m_keptProfiles) {
            if (kept.second.first->Get() == profile)
                return true;
        }
        return false;
    };
    // One short-lived profile is enough to rule out the cache: its handle is closed after the
    // call, and the address could later belong to another profile under the same key.
    return own(input) && own(output) ? m_transforms.get() : nullptr;
}

// Builds a key and a maker for the space's family, then finds, keeps or makes the profile. The
// ProfileHandle returned closes a profile made for this call alone and leaves a kept one open.
Colors::ProfileHandle Colors::SourceProfile(const ADP::ColorSpacePtr& space) const
{
    // At most this many kept profiles, and this many bytes of ICC streams
    // kept as their keys; beyond, profiles are made for each call.
    constexpr std::size_t kMaxKept = 64;
    constexpr std::size_t kMaxKeptBytes = 16u << 20;

    const ADP::ColorSpace& cs = *space.operator->();
    std::string key;
    std::function<cmsHPROFILE()> make;
    const Std::String* iccBytes = nullptr;
    switch (cs.type) {
    case ADP::ColorSpace::TYPE_CAL_GRAY:
        // The leading letter separates the families, and each has a fixed number of doubles behind
        // it (4 for gray, 15 for RGB, 3 for Lab), so keys of different spaces cannot run into each
        // other. A parameter that comes to shape a profile must be added to its key.
        key = "G";
        AppendDoubles(key, cs.calGray.whitePoint, 3);
        AppendDoubles(key, &cs.calGray.gamma, 1);
        // Captures `space` by reference, which holds because the maker runs before this function
        // returns.
        make = [&space] { return CreateProfile_CalGray(space); };
        break;
    case ADP::ColorSpace::TYPE_CAL_RGB:
        key = "R";
        AppendDoubles(key, cs.calRGB.whitePoint, 3);
        AppendDoubles(key, cs.calRGB.gamma, 3);
        AppendDoubles(key, cs.calRGB.matrix, 9);
        make = [&space] { return CreateProfile_CalRGB(space); };
        break;
    case ADP::ColorSpace::TYPE_LAB:
        // The Range is left out of the key: it does not shape the profile, and ConvertColor
        // applies it to the components. Lab spaces that differ in Range alone share one profile.
        key = "L";
        AppendDoubles(key, cs.lab.whitePoint, 3);
        make = [&space] { return CreateProfile_CalLab(space); };
        break;
    case ADP::ColorSpace::TYPE_ICCBASED: {
        const ADP::Stream_ICC_ProfilePtr& stream = cs.iccBased.profile;
        const unsigned n = stream->n;
        iccBytes = &stream->Data;
        // n belongs to the key because OpenICCProfile judges the bytes against it: the same bytes
        // can be usable with n = 3 and unusable with n = 4. The blanks keep the numbers apart.
        key = "I" + std::to_string(n) + " " + std::to_string(iccBytes->size()) + " " + std::to_string(Hash(*iccBytes));
        make = [iccBytes, n] { return OpenICCProfile(*iccBytes, n); };
        break;
    }
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(cs.type));
    }

    // Held while the profile is made, so two threads cannot build and enter the same one. The
    // makers must therefore not call back into anything that takes this lock.
    std::lock_guard<std::mutex> guard(m_keptLock);
    auto found = m_keptProfiles.find(key);
    if (found != m_keptProfiles.end()) {
        // Streams of one hash but other bytes get profiles of their own.
        if (!iccBytes || found->second.second == *iccBytes)
            return ProfileHandle(found->second.first->Get(), false);
        return ProfileHandle(make(), true);
    }
    // Cal and Lab profiles add no bytes, but they do count towards the 64 entries.
    const std::size_t size = iccBytes ? iccBytes->size() : 0;
    // Nothing is evicted to make room, since cached transforms are keyed by the handles of kept
    // profiles. With 10 MiB kept, a stream of 7 MiB passes the 16 MiB limit and is opened anew for
    // each call.
    if (m_keptProfiles.size() >= kMaxKept || m_keptBytes + size > kMaxKeptBytes)
        return ProfileHandle(make(), true);
    auto kept = std::make_unique<Profile>();
    // A null result is kept as well, so an unusable ICC stream is not parsed again for each
    // colour. If the maker throws, neither the map nor the byte count has changed yet.
    kept->Set(make());
    // Taken before `kept` is moved into the map, after which the local pointer is empty.
    const cmsHPROFILE handle = kept->Get();
    m_keptBytes += size;
    m_keptProfiles.emplace(std::move(key), std::make_pair(std::move(kept), iccBytes ? *iccBytes : std::string()));
    return ProfileHandle(handle, false);
}

// The single place where the forward conversions fix the rendering intent and choose between cache
// and one-off transform. `count` is the number of components, not of colours.
void Colors::ArrayToModel(std::uint32_t count, cmsHPROFILE input, const double* values, cmsHPROFILE output,
                          double* out) const
{
    GetColorArray(count, input, values, output, out, INTENT_RELATIVE_COLORIMETRIC, CacheFor(input, output));
}

bool Colors::ConvertColor(ADP::ColorSpacePtr source, const std::vector<double>& components, ColorModel model,
                          ColorSpace space, std::vector<double>& out, ADP::FunctionPtr function1,
                          ADP::FunctionPtr function2)
{
    // Cleared before the checks, so a failed call leaves `out` empty. `components` must for the
    // same reason be a different vector.
    out.clear();
    if (source.IsEmpty() || components.empty() || !IsCompatibleColorSpace(model, space))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const unsigned n = GetNumberOfComponents(source);
    if (components.size() != n)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(components.size()));
    // One colour is an array of one: both forms give the same numbers.
    std::vector<double> result(GetNumberOfComponents(model));
    ConvertColor(source, components.data(), n, model, space, result.data(), static_cast<std::uint32_t>(result.size()),
                 function1, function2);
    // The result replaces `out` after the conversion has succeeded, so no half-converted colour
    // shows.
    out.swap(result);
    return true;
}

bool Colors::ConvertColor(ADP::ColorSpacePtr source, const double* components, const std::uint32_t count,
                          ColorModel model, ColorSpace space, double* out, const std::uint32_t outCapacity,
                          ADP::FunctionPtr function1, ADP::FunctionPtr function2)
{
    using CS = ADP::ColorSpace;
    if (source.IsEmpty() || !components || !IsCompatibleColorSpace(model, space) || !out)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const unsigned n = GetNumberOfComponents(source);
    const unsigned m = GetNumberOfComponents(model);
    // Guards the division below, for instance against a DeviceN space without names.
    if (n == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Zero passes the modulo test, so the quotient is tested too. For a CMYK source, 12 values are
    // 3 colours and 10 are refused.
    if (count % n != 0 || count / n == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(count));
    const std::uint32_t colours = count / n;
    // Multiplied in 64 bits, as the product can pass 32. Three colours into RGB need a capacity of
    // 9.
    if (outCapacity < std::uint64_t(colours) * m)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(outCapacity));

    ADP::Memory::AutoLockPtr pinSource(source);
    const CS& cs = *source.operator->();
    // CMYK is excluded because its black is not made of zeros, and the default gray space because
    // the copy below needs no profile either. One value other than 0 sends the whole array through
    // the transform.
    if (cs.type == CS::TYPE_DEVICE_GRAY && model != CM_CMYK && !(model == CM_GRAY && space == m_defaultGrayCS) &&
        std::all_of(components, components + count, [](double v) { return v == 0; })) {
        // Black, the initial colour of every page, without making profiles
        // or the transform: the default gray curve takes 0 to Y = 0, and the
        // gray and RGB output profiles (matrices and gamma or sRGB curves)
        // take that black to exactly 0 under the relative intent.
        std::fill(out, out + std::size_t(colours) * m, 0.0);
        return true;
    }
    // The output profile is made only for the conversions that use it.
    const auto target = [this, space] { return OutputProfile(space); };
    switch (cs.type) {
    case CS::TYPE_DEVICE_GRAY:
        // The copy is not clamped: 1.2 stays 1.2 here, while the transform path ends within 0 to
        // 1.
        if (model == CM_GRAY && space == m_defaultGrayCS)
            std::copy(components, components + count, out);
        else
            ArrayToModel(count, DefaultGrayProfile.Get(), components, target(), out);
        return true;
    case CS::TYPE_DEVICE_RGB:
        if (model == CM_RGB && space == m_defaultRGBCS)
            std::copy(components, components + count, out);
        else
            ArrayToModel(count, DefaultRGBProfile.Get(), components, target(), out);
        return true;
    case CS::TYPE_DEVICE_CMYK: {
        // Unlike gray and RGB, no output space is compared: the inks are handed through for
        // whatever space has been accepted for the CMYK model.
        if (model == CM_CMYK) {
            std::copy(components, components + count, out);
            return true;
        }
        // A copy, since the caller's array is const and Little CMS wants per cent: 0.35 becomes
        // 35.
        std::vector<double> work(components, components + count);
        for (double& value : work)
            value *= 100;
        ArrayToModel(count, DefaultCMYKProfile.Get(), work.data(), target(), out);
        return true;
    }
    case CS::TYPE_CAL_GRAY: {
        // The handle is named so that it lives until the conversion is done; a profile made for
        // this call is closed when it goes out of scope.
        const ProfileHandle profile = SourceProfile(source);
        ArrayToModel(count, profile.Get(), components, target(), out);
        return true;
    }
    case CS::TYPE_CAL_RGB: {
        const ProfileHandle profile = SourceProfile(source);
        ArrayToModel(count, profile.Get(), components, target(), out);
        return true;
    }
    case CS::TYPE_LAB: {
        std::vector<double> work(components, components + count);
        // a* and b* are held to the space's Range before the conversion. There is no scaling as
        // for CMYK, because Little CMS takes Lab doubles in their own units.
        BringLabIntoRange(cs.lab.range, work.data(), work.size());
        const ProfileHandle profile = SourceProfile(source);
        ArrayToModel(count, profile.Get(), work.data(), target(), out);
        return true;
    }
    case CS::TYPE_ICCBASED:
        ConvertICCBased(source, components, count, model, space, out, outCapacity, function1, function2);
        return true;
    case CS::TYPE_INDEXED: {
        ADP::Memory::AutoLockPtr pinTable(cs.indexed.lookupStream);
        const ADP::ColorSpacePtr& base = cs.indexed.base;
        const unsigned baseComponents = GetNumberOfComponents(base);
        // Each index grows into one colour of the base space, so 2 indices over an RGB base become
        // 6 components. The count handed to the nested call has 32 bits, hence the limit below.
        const std::uint64_t total = std::uint64_t(colours) * baseComponents;
        if (total > UINT32_MAX)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(count));
        const Std::String& table = LookupTable(cs);
        std::vector<double> work(static_cast<std::size_t>(total));
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::size_t offset = IndexedOffset(components[i], baseComponents, table.size(), CORVANTA_HERE);
            // The cast matters where plain char is signed: a byte of 200 would otherwise be read
            // as -56.
            for (unsigned j = 0; j < baseComponents; ++j)
                work[std::size_t(i) * baseComponents + j] = static_cast<unsigned char>(table[offset + j]) / 255.0;
        }
        // The number of colours has not changed, so the caller's buffer and capacity serve the
        // nested call as they are.
        return ConvertColor(base, work.data(), static_cast<std::uint32_t>(total), model, space, out, outCapacity,
                            function1, function2);
    }
    case CS::TYPE_SEPARATION:
    case CS::TYPE_DEVICE_N:
        // Takes the number of colours, whereas ConvertICCBased takes the number of components.
        ConvertTinted(source, components, colours, model, space, out, outCapacity, function1, function2);
        return true;
    default:
        break;
    }
    // Pattern and unknown families have already been refused by GetNumberOfComponents, so this
    // catches a family that gains a component count there but no case here.
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

void Colors::ConvertICCBased(const ADP::ColorSpacePtr& source, const double* components, std::uint32_t count,
                             ColorModel model, ColorSpace space, double* out, std::uint32_t outCapacity,
                             ADP::FunctionPtr& function1, ADP::FunctionPtr& function2)
{
    const ADP::Stream_ICC_ProfilePtr& stream = source->iccBased.profile;
    ADP::Memory::AutoLockPtr pin(stream);
    const unsigned n = stream->n;
    std::vector<double> work(components, components + count);
    // Comes before the scaling below, because the stream's range is in the units of the components
    // and not in per cent.
    BringIntoRange(stream->range, work.data(), work.size(), n);
    const ProfileHandle profile = SourceProfile(source);
    if (profile.Get()) {
        // Four channels mean CMYK here, as OpenICCProfile accepts no other four-channel data. RGB
        // and Lab values, both with n = 3, go in unscaled.
        if (n == 4) {
            for (double& value : work)
                value *= 100;
        }
        ArrayToModel(count, profile.Get(), work.data(), OutputProfile(space), out);
        return;
    }
    ADP::ColorSpacePtr fallback = stream->alternate;
    if (fallback.IsEmpty())
        fallback = DeviceFallback(n, CORVANTA_HERE);
    // `work` has been clamped but not multiplied by 100, as that happens in the branch with a
    // profile. The nested call does its own scaling when the fallback is CMYK.
    ConvertColor(fallback, work.data(), count, model, space, out, outCapacity, function1, function2);
}

void Colors::ConvertTinted(const ADP::ColorSpacePtr& source, const double* components, std::uint32_t colours,
                           ColorModel model, ColorSpace space, double* out, std::uint32_t outCapacity,
                           ADP::FunctionPtr& function1, ADP::FunctionPtr& function2)
{
    const ADP::ColorSpace& cs = *source.operator->();
    const unsigned m = GetNumberOfComponents(model);
    const std::size_t outputs = std::size_t(colours) * m;
    ADP::ColorSpacePtr alternate;
    ADP::FunctionPtr transform;
    std::size_t n = 1;
    if (cs.type == ADP::ColorSpace::TYPE_SEPARATION) {
        if (cs.separation.name == "All") {
            // The alternate space and tint transform are not consulted: a tint of 0.3 fills the
            // RGB components of that colour with 0.7, or the four inks with 0.3.
            for (std::uint32_t i = 0; i < colours; ++i)
                std::fill(out + std::size_t(i) * m, out + std::size_t(i + 1) * m, GetTint(model, components[i]));
            return;
        }
        if (cs.separation.name == "None") {
            std::fill(out, out + outputs, GetNone(model));
            return;
        }
        alternate = cs.separation.alternate;
        transform = cs.separation.tintTransform;
    } else {
        n = cs.deviceN.names.size();
        std::vector<int> indices;
        // When the names are process inks over DeviceCMYK, the tints are the ink amounts and the
        // tint transform is not evaluated. GetCMYKColorants also fills `indices`, which the loop
        // below depends on.
        if (cs.deviceN.alternate->type == ADP::ColorSpace::TYPE_DEVICE_CMYK &&
            GetCMYKColorants(cs.deviceN.names, indices)) {
            std::vector<double> cmyk(std::size_t(colours) * 4, 0.0);
            for (std::uint32_t i = 0; i < colours; ++i) {
                // For the names Black and Cyan the indices are 3 and 0, so the tints 0.2 and 0.9
                // become C 0.9, M 0, Y 0, K 0.2. Inks not named stay at 0; of a name given twice
                // the later tint counts.
                for (std::size_t j = 0; j < n; ++j)
                    cmyk[std::size_t(i) * 4 + static_cast<std::size_t>(indices[j])] = components[i * n + j];
            }
            if (cmyk.size() > UINT32_MAX)
                throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
            ConvertColor(cs.deviceN.alternate, cmyk.data(), static_cast<std::uint32_t>(cmyk.size()), model, space, out,
                         outCapacity, function1, function2);
            return;
        }
        // Applies when no name paints. A mixture of None and other names goes on to the tint
        // transform, which gets a tint for each name, None included.
        if (AllNone(cs.deviceN.names)) {
            std::fill(out, out + outputs, GetNone(model));
            return;
        }
        alternate = cs.deviceN.alternate;
        transform = cs.deviceN.tintTransform;
    }
    std::vector<double> alternateColours;
    // n is 1 for Separation and the number of names for DeviceN, so `components` is read as
    // colours x n tints.
    EvaluateTint(alternate, transform, n, components, colours, alternateColours);
    if (alternateColours.size() > UINT32_MAX)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ConvertColor(alternate, alternateColours.data(), static_cast<std::uint32_t>(alternateColours.size()), model, space,
                 out, outCapacity, function1, function2);
}

bool Colors::ConvertColor(ColorModel model, ColorSpace space, const std::vector<double>& components,
                          ADP::ColorSpacePtr target, std::vector<double>& out, ADP::FunctionPtr function1,
                          ADP::FunctionPtr function2)
{
    using CS = ADP::ColorSpace;
    // As in the forward direction, a failed call leaves `out` empty, and `components` must be
    // another vector.
    out.clear();
    if (!IsCompatibleColorSpace(model, space) || components.empty() || target.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pinTarget(target);
    const CS& cs = *target.operator->();
    // Going back into these families would mean searching a colour table or inverting a tint
    // transform, so they are turned away before a profile is fetched.
    if (cs.type == CS::TYPE_INDEXED || cs.type == CS::TYPE_PATTERN || cs.type == CS::TYPE_SEPARATION ||
        cs.type == CS::TYPE_DEVICE_N)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(cs.type));
    const unsigned m = GetNumberOfComponents(model);
    if (components.size() != m)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(components.size()));

    const cmsHPROFILE sourceProfile = OutputProfile(space);
    // Two versions are kept from here on: `work`, in per cent for CMYK, goes to Little CMS, and
    // `components`, still 0 to 1, goes to the plain copies and the fallback.
    std::vector<double> work = components;
    if (model == CM_CMYK) {
        for (double& value : work)
            value *= 100;
    }
    switch (cs.type) {
    case CS::TYPE_DEVICE_GRAY:
        // The same test as in the forward direction, so a gray value taken to the default output
        // space and back returns unchanged.
        if (model == CM_GRAY && space == m_defaultGrayCS)
            out = components;
        else
            GetGrayColor(sourceProfile, work.data(), DefaultGrayProfile.Get(), out, INTENT_RELATIVE_COLORIMETRIC,
                         CacheFor(sourceProfile, DefaultGrayProfile.Get()));
        return true;
    case CS::TYPE_DEVICE_RGB:
        if (model == CM_RGB && space == m_defaultRGBCS)
            out = components;
        else
            GetRGBColor(sourceProfile, work.data(), DefaultRGBProfile.Get(), out, INTENT_RELATIVE_COLORIMETRIC,
                        CacheFor(sourceProfile, DefaultRGBProfile.Get()));
        return true;
    case CS::TYPE_DEVICE_CMYK:
        if (model == CM_CMYK)
            out = components;
        else
            GetCMYKColor(sourceProfile, work.data(), DefaultCMYKProfile.Get(), out, INTENT_RELATIVE_COLORIMETRIC,
                         CacheFor(sourceProfile, DefaultCMYKProfile.Get()));
        return true;
    case CS::TYPE_CAL_GRAY: {
        const ProfileHandle profile = SourceProfile(target);
        GetGrayColor(sourceProfile, work.data(), profile.Get(), out, INTENT_RELATIVE_COLORIMETRIC,
                     CacheFor(sourceProfile, profile.Get()));
        return true;
    }
    case CS::TYPE_CAL_RGB: {
        const ProfileHandle profile = SourceProfile(target);
        GetRGBColor(sourceProfile, work.data(), profile.Get(), out, INTENT_RELATIVE_COLORIMETRIC,
                    CacheFor(sourceProfile, profile.Get()));
        return true;
    }
    case CS::TYPE_LAB: {
        const ProfileHandle profile = SourceProfile(target);
        // The target's Range limits a* and b* after the transform, in FinishValues; the forward
        // direction applies it before.
        GetLABColor(sourceProfile, work.data(), profile.Get(), out, INTENT_RELATIVE_COLORIMETRIC, cs.lab.range,
                    CacheFor(sourceProfile, profile.Get()));
        return true;
    }
    case CS::TYPE_ICCBASED: {
        const ADP::Stream_ICC_ProfilePtr& stream = cs.iccBased.profile;
        ADP::Memory::AutoLockPtr pin(stream);
        const unsigned n = stream->n;
        const ProfileHandle profile = SourceProfile(target);
        if (profile.Get()) {
            // A CMYK result comes back as 0 to 1, since FinishValues divides by 100. The count n
            // is checked once more against the profile's channels before `out` is sized.
            GetIccColor(sourceProfile, work.data(), profile.Get(), out, static_cast<int>(n),
                        INTENT_RELATIVE_COLORIMETRIC, CacheFor(sourceProfile, profile.Get()));
            return true;
        }
        ADP::ColorSpacePtr fallback = stream->alternate;
        if (fallback.IsEmpty())
            fallback = DeviceFallback(n, CORVANTA_HERE);
        // Hands on `components` and not `work`: the nested call scales CMYK itself, and an ink of
        // 0.5 would otherwise become 50 and then 5000. An alternate of a family refused above is
        // refused there too.
        return ConvertColor(model, space, components, fallback, out, function1, function2);
    }
    default:
        break;
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
