// Conversion of image samples from a PDF colour space into the layer's output
// colour spaces: by a change of depth, through a colour table of every
// possible pixel value, or row by row through a colour transform.

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_ICC_Profile.h"
#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/ImageSamples.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace DAL {

struct Colors::ImageJob {
    std::uint32_t width, height, x, count, y, rows;
    std::uint8_t bits;
    std::uint32_t sourceStride;
    const std::uint8_t* source;
    std::size_t sourceLength;
    ColorModel model;
    ColorSpace space;
    std::uint8_t targetBits;
    std::uint32_t destinationStride;
    std::uint8_t* destination;
    std::size_t destinationLength;
    ADP::FunctionPtr* function1;
    ADP::FunctionPtr* function2;
    ColorTable* table;
    const char* function; // of the public entry, for the errors raised here
    // The image's Decode array (empty: the default).
    const std::vector<double>* decode;

    // Source row r (of the image) and the bytes the data hold from it on.
    const std::uint8_t* SourceRow(std::uint64_t r, std::size_t& available) const
    {
        const std::uint64_t offset = std::min<std::uint64_t>(r * sourceStride, sourceLength);
        available = static_cast<std::size_t>(sourceLength - offset);
        return source + offset;
    }
    std::uint8_t* DestinationRow(std::uint32_t j) const { return destination + std::size_t(j) * destinationStride; }
};

namespace {

// A Decode array of (0, 1) pairs only means what no Decode array means.
std::vector<double> Significant(const std::vector<double>& decode)
{
    for (std::size_t k = 0; k + 1 < decode.size(); k += 2) {
        if (decode[k] != 0 || decode[k + 1] != 1)
            return decode;
    }
    return {};
}

std::vector<double> Scaled(std::vector<double> values, double factor)
{
    for (double& value : values)
        value *= factor;
    return values;
}

std::vector<double> UnitPairs(unsigned n)
{
    std::vector<double> pairs(2 * std::size_t(n));
    for (unsigned k = 0; k < n; ++k)
        pairs[2 * k + 1] = 1;
    return pairs;
}

// The range of an ICC stream's components: its /Range when that holds two
// numbers per component, else (0, 1) pairs.
std::vector<double> ICCRange(const ADP::Stream_ICC_Profile& stream, unsigned n)
{
    return stream.range.size() == 2u * n ? stream.range : UnitPairs(n);
}

// The colours of the tints met in one image (output pixels, or alternate
// colours), kept by the exact values of their tints: a tint transform (a
// PostScript calculator program, often) and the alternate space's
// conversion run once per distinct colour of the image, the colours new
// to a row in one batch, instead of once per pixel. Only what a batch gave
// without failing is kept, so a row that fails fails as it did.
template <class T> class TintCache {
public:
    TintCache(std::size_t inputs, std::size_t outputs) : m_inputs(inputs), m_outputs(outputs) {}

    // The `count` colours of `tints` (m_inputs each) into `outputs`
    // (m_outputs each); `evaluate(inputs, colours, outputs)` gives those
    // not kept yet.
    template <class Evaluate> void Run(const double* tints, std::size_t count, T* outputs, const Evaluate& evaluate)
    {
        // A batch adds at most `count` colours: past the bound the cache
        // starts again before it.
        if (m_count + count > kMaxKept)
            Clear();
        const std::size_t kept = m_count;
        m_waiting.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const double* tint = tints + i * m_inputs;
            const std::size_t entry = FindOrAdd(tint);
            if (entry < kept)
                std::copy_n(m_values.begin() + std::ptrdiff_t(entry * m_outputs), m_outputs, outputs + i * m_outputs);
            else
                m_waiting.emplace_back(i, entry);
        }
        if (m_count == kept)
            return;
        // The new colours, in the order met, evaluated at once.
        const std::size_t added = m_count - kept;
        m_values.resize(m_count * m_outputs, T());
        try {
            evaluate(m_keys.data() + kept * m_inputs, added, m_values.data() + kept * m_outputs);
        } catch (...) {
            // Colours that failed are not kept: they fail again when met.
            m_count = kept;
            m_keys.resize(kept * m_inputs);
            m_values.resize(kept * m_outputs);
            Rehash(m_slots.size());
            throw;
        }
        for (const auto& [at, entry] : m_waiting)
            std::copy_n(m_values.begin() + std::ptrdiff_t(entry * m_outputs), m_outputs, outputs + at * m_outputs);
    }

private:
    // Colours kept at most; beyond, the cache starts again.
    static constexpr std::size_t kMaxKept = std::size_t(1) << 16;

    void Clear()
    {
        m_count = 0;
        m_keys.clear();
        m_values.clear();
        std::fill(m_slots.begin(), m_slots.end(), 0u);
    }

    std::uint64_t Hash(const double* tint) const
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::size_t k = 0; k < m_inputs; ++k) {
            std::uint64_t bits;
            std::memcpy(&bits, tint + k, sizeof bits);
            h = (h ^ bits) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return h;
    }

    // The entry of the colour `tint` (its bytes compared), added after the
    // others when it is new.
    std::size_t FindOrAdd(const double* tint)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Rehash(std::max<std::size_t>(1024, m_slots.size() * 2));
        const std::size_t mask = m_slots.size() - 1;
        const std::size_t bytes = m_inputs * sizeof(double);
        for (std::size_t at = std::size_t(Hash(tint)) & mask;; at = (at + 1) & mask) {
            const std::uint32_t slot = m_slots[at];
            if (slot == 0) {
                m_slots[at] = std::uint32_t(m_count + 1);
                m_keys.insert(m_keys.end(), tint, tint + m_inputs);
                return m_count++;
            }
            if (std::memcmp(m_keys.data() + (slot - 1) * m_inputs, tint, bytes) == 0)
                return slot - 1;
        }
    }

    void Rehash(std::size_t slots)
    {
        m_slots.assign(slots, 0u);
        const std::size_t mask = slots - 1;
        for (std::size_t e = 0; e < m_count; ++e) {
            std::size_t at = std::size_t(Hash(m_keys.data() + e * m_inputs)) & mask;
            while (m_slots[at] != 0)
                at = (at + 1) & mask;
            m_slots[at] = std::uint32_t(e + 1);
        }
    }

    std::size_t m_inputs, m_outputs;
    // Open addressing over the kept colours: entry + 1 a slot, 0 empty;
    // each entry's tints and its outputs in the order kept.
    std::vector<std::uint32_t> m_slots;
    std::vector<double> m_keys;
    std::vector<T> m_values;
    std::size_t m_count = 0;
    // The pixels of one batch waiting for a new colour's outputs.
    std::vector<std::pair<std::size_t, std::size_t>> m_waiting;
};

const Std::String& LookupBytes(const ADP::ColorSpace& cs)
{
    if (!cs.indexed.lookupStream.IsEmpty())
        return cs.indexed.lookupStream->Data;
    return cs.indexed.lookupString;
}

// The range that the components of a tint transform's alternate space are
// written in, so that the alternate's own default Decode reads them back.
std::vector<double> AlternateRange(const ADP::ColorSpacePtr& alternate, unsigned n)
{
    const ADP::ColorSpace& cs = *alternate.operator->();
    switch (cs.type) {
    case ADP::ColorSpace::TYPE_LAB:
        return {0, 100, cs.lab.range[0], cs.lab.range[1], cs.lab.range[2], cs.lab.range[3]};
    case ADP::ColorSpace::TYPE_ICCBASED: {
        ADP::Memory::AutoLockPtr pin(cs.iccBased.profile);
        return ICCRange(*cs.iccBased.profile.operator->(), n);
    }
    default:
        return {};
    }
}

// The Little CMS pixel type of a profile's colour space; 0 for one that no
// source or output profile here has.
cmsUInt32Number PixelTypeOf(cmsColorSpaceSignature space)
{
    switch (space) {
    case cmsSigGrayData:
        return PT_GRAY;
    case cmsSigRgbData:
        return PT_RGB;
    case cmsSigCmykData:
        return PT_CMYK;
    case cmsSigLabData:
        return PT_Lab;
    default:
        return 0;
    }
}

// The values that the lowest and the highest integer code of component k
// stand for in Little CMS's integer formats of `type` (CMYK in per cent, Lab
// L* 0 to 100 and a*, b* -128 to 127, others 0 to 1).
std::pair<double, double> FormatSpan(cmsUInt32Number type, unsigned k)
{
    switch (type) {
    case PT_CMYK:
        return {0, 100};
    case PT_Lab:
        return k == 0 ? std::make_pair(0.0, 100.0) : std::make_pair(-128.0, 127.0);
    default:
        return {0, 1};
    }
}

// The integer pixel format of `channels` samples of `bytes` each; 16-bit
// samples high byte first (PDF's order) when `pdfOrder`, else the
// machine's own.
cmsUInt32Number IntegerFormat(cmsUInt32Number type, unsigned channels, unsigned bytes, bool pdfOrder)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    const bool swap = false;
#else
    const bool swap = pdfOrder && bytes == 2;
#endif
    return COLORSPACE_SH(type) | CHANNELS_SH(channels) | BYTES_SH(bytes) | ENDIAN16_SH(swap ? 1 : 0);
}

// For each of the n components, the 16-bit code of every sample value at
// `bits`: the value the Decode pairs map it to, clipped to `clip` (when
// given), within the span of the format's codes.
std::vector<std::uint16_t> CodeTables(cmsUInt32Number type, unsigned n, const std::vector<double>& pairs,
                                      const std::vector<double>& clip, std::uint8_t bits)
{
    const std::uint32_t samples = std::uint32_t(1) << bits;
    const double max = double(samples - 1);
    std::vector<std::uint16_t> tables(std::size_t(n) * samples);
    for (unsigned k = 0; k < n; ++k) {
        const std::pair<double, double> span = FormatSpan(type, k);
        for (std::uint32_t s = 0; s < samples; ++s) {
            double v = pairs[2 * k] + s * ((pairs[2 * k + 1] - pairs[2 * k]) / max);
            if (!clip.empty())
                v = std::min(std::max(v, clip[2 * k]), clip[2 * k + 1]);
            const double code = std::floor((v - span.first) / (span.second - span.first) * 65535 + 0.5);
            tables[(std::size_t(k) << bits) + s] =
                static_cast<std::uint16_t>(code > 0 ? (code < 65535 ? code : 65535) : 0);
        }
    }
    return tables;
}

// Runs the rows of a row loop, collecting the failure of each row so that
// the others are still converted; throws the collected error at the end.
template <typename Row> void EachRow(std::uint32_t rows, const char* function, unsigned line, Row&& row)
{
    std::mutex lock;
    Error collected;
    for (std::uint32_t j = 0; j < rows; ++j) {
        try {
            row(j, lock);
        } catch (const Error& error) {
            SaveExceptionDetails(lock, collected, function, static_cast<int>(line), error);
        } catch (const std::bad_alloc& error) {
            SaveExceptionDetails(lock, collected, function, static_cast<int>(line), error);
        } catch (...) {
            SaveExceptionDetails(lock, collected, function, static_cast<int>(line));
        }
    }
    if (!collected.IsEmpty())
        throw collected;
}

} // namespace

bool Colors::ConvertImage(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                          const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows,
                          ADP::ColorSpacePtr space, const std::vector<double>& decode, const std::uint8_t bits,
                          const std::uint32_t sourceStride, const std::uint8_t* source, const std::size_t sourceLength,
                          const ColorModel model, const ColorSpace outputSpace, const BitsPerComponent targetBits,
                          const std::uint32_t destinationStride, std::uint8_t* destination,
                          const std::size_t destinationLength, ADP::FunctionPtr function1, ADP::FunctionPtr function2,
                          ColorTable& table)
{
    if (space.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(space);
    const std::uint8_t n = GetNumberOfComponents(space);
    const std::uint8_t m = GetNumberOfComponents(model);
    if (!decode.empty() && decode.size() != 2u * n)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(decode.size()));
    if (!IsSampleDepth(bits))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bits);
    if (!source || width == 0 || height == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (count == 0 || std::uint64_t(x) + count > width)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (rows == 0 || std::uint64_t(y) + rows > height)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!IsCompatibleColorSpace(model, outputSpace))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!destination)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (targetBits != BPC_8 && targetBits != BPC_16)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(model));
    const std::uint64_t rowLength = (std::uint64_t(count) * m * targetBits + 7) / 8;
    const std::uint32_t stride = destinationStride ? destinationStride : static_cast<std::uint32_t>(rowLength);
    if (rows * rowLength > destinationLength || std::uint64_t(rows) * stride > destinationLength)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, static_cast<std::int64_t>(destinationLength));
    if (stride < rowLength)
        throw Error(ERR_SMALL_BUFFER, CORVANTA_HERE, stride);

    const ImageJob job = {width,
                          height,
                          x,
                          count,
                          y,
                          rows,
                          bits,
                          sourceStride ? sourceStride : CalcMinStride(width, n, bits),
                          source,
                          sourceLength,
                          model,
                          outputSpace,
                          static_cast<std::uint8_t>(targetBits),
                          stride,
                          destination,
                          destinationLength,
                          &function1,
                          &function2,
                          &table,
                          __PRETTY_FUNCTION__,
                          &decode};
    ConvertImageJob(job, space, decode);
    return true;
}

bool Colors::ConvertImage(const std::uint32_t width, const std::uint32_t height, ADP::ColorSpacePtr space,
                          const std::vector<double>& decode, const std::uint8_t bits, const std::uint32_t sourceStride,
                          const std::uint8_t* source, const std::size_t sourceLength, const ColorModel model,
                          const ColorSpace outputSpace, const BitsPerComponent targetBits,
                          const std::uint32_t destinationStride, std::uint8_t* destination,
                          const std::size_t destinationLength, ADP::FunctionPtr function1, ADP::FunctionPtr function2,
                          ColorTable& table)
{
    return ConvertImage(width, height, 0, width, 0, height, space, decode, bits, sourceStride, source, sourceLength,
                        model, outputSpace, targetBits, destinationStride, destination, destinationLength, function1,
                        function2, table);
}

bool Colors::ConvertImageRow(const std::uint32_t x, const std::uint32_t count, ADP::ColorSpacePtr space,
                             const std::vector<double>& decode, const std::uint8_t bits, const std::uint8_t* row,
                             const std::size_t rowLength, const ColorModel model, const ColorSpace outputSpace,
                             const BitsPerComponent targetBits, std::uint8_t* destination,
                             const std::size_t destinationLength, ADP::FunctionPtr function1,
                             ADP::FunctionPtr function2, ColorTable& table)
{
    if (space.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::uint8_t n = GetNumberOfComponents(space);
    const std::uint8_t m = GetNumberOfComponents(model);
    const std::uint32_t sourceStride = CalcMinStride(count, n, bits);
    const std::uint32_t destinationStride = CalcMinStride(count, m, static_cast<std::uint8_t>(targetBits));
    return ConvertImage(count, 1, x, count, 0, 1, space, decode, bits, sourceStride, row, rowLength, model, outputSpace,
                        targetBits, destinationStride, destination, destinationLength, function1, function2, table);
}

void Colors::ConvertImageJob(const ImageJob& job, const ADP::ColorSpacePtr& space, const std::vector<double>& decode)
{
    using CS = ADP::ColorSpace;
    switch (space->type) {
    case CS::TYPE_DEVICE_GRAY:
    case CS::TYPE_DEVICE_RGB:
    case CS::TYPE_DEVICE_CMYK:
    case CS::TYPE_CAL_GRAY:
    case CS::TYPE_CAL_RGB:
    case CS::TYPE_LAB:
    case CS::TYPE_ICCBASED:
        ConvertProfiledImage(job, space, decode);
        return;
    case CS::TYPE_INDEXED:
        ConvertIndexedImage(job, space);
        return;
    case CS::TYPE_SEPARATION:
    case CS::TYPE_DEVICE_N:
        ConvertTintedImage(job, space);
        return;
    default:
        break;
    }
    throw Error(ERR_INCONSISTENCY, job.function, __LINE__);
}

void Colors::ConvertProfiledImage(const ImageJob& job, const ADP::ColorSpacePtr& space,
                                  const std::vector<double>& imageDecode)
{
    using CS = ADP::ColorSpace;
    const CS& cs = *space.operator->();
    const std::vector<double> decode = Significant(imageDecode);
    const unsigned n = GetNumberOfComponents(space);
    const unsigned m = GetNumberOfComponents(job.model);

    ADP::Memory::AutoLockPtr pinStream(cs.iccBased.profile);
    const bool calibrated = cs.type == CS::TYPE_CAL_GRAY || cs.type == CS::TYPE_CAL_RGB || cs.type == CS::TYPE_LAB ||
                            cs.type == CS::TYPE_ICCBASED;
    const ProfileHandle made = calibrated ? SourceProfile(space) : ProfileHandle(nullptr, false);
    cmsHPROFILE input = made.Get();
    bool direct = false;
    std::vector<double> conversionDecode = decode, clip;
    switch (cs.type) {
    case CS::TYPE_DEVICE_GRAY:
        direct = job.model == CM_GRAY && job.space == m_defaultGrayCS;
        input = DefaultGrayProfile.Get();
        break;
    case CS::TYPE_DEVICE_RGB:
        direct = job.model == CM_RGB && job.space == m_defaultRGBCS;
        input = DefaultRGBProfile.Get();
        break;
    case CS::TYPE_DEVICE_CMYK:
        direct = job.model == CM_CMYK;
        input = DefaultCMYKProfile.Get();
        conversionDecode = Scaled(decode.empty() ? UnitPairs(4) : decode, 100);
        break;
    case CS::TYPE_CAL_GRAY:
    case CS::TYPE_CAL_RGB:
        break;
    case CS::TYPE_LAB:
        clip = {0, 100, cs.lab.range[0], cs.lab.range[1], cs.lab.range[2], cs.lab.range[3]};
        if (conversionDecode.empty())
            conversionDecode = clip;
        break;
    case CS::TYPE_ICCBASED: {
        const ADP::Stream_ICC_ProfilePtr& stream = cs.iccBased.profile;
        if (!input) {
            // No usable profile (none, damaged, or of another channel count
            // than /N): the alternate space, else the device space of /N.
            ADP::ColorSpacePtr fallback = stream->alternate;
            if (fallback.IsEmpty()) {
                if (n != 1 && n != 3 && n != 4)
                    throw Error(ERR_WRONG_PARAM, job.function, __LINE__, n);
                fallback = ADP::ColorSpacePtr(new CS(n == 1   ? CS::TYPE_DEVICE_GRAY
                                                     : n == 3 ? CS::TYPE_DEVICE_RGB
                                                              : CS::TYPE_DEVICE_CMYK));
            }
            ConvertImage(job.width, job.height, job.x, job.count, job.y, job.rows, fallback, imageDecode, job.bits,
                         job.sourceStride, job.source, job.sourceLength, job.model, job.space,
                         static_cast<BitsPerComponent>(job.targetBits), job.destinationStride, job.destination,
                         job.destinationLength, *job.function1, *job.function2, *job.table);
            return;
        }
        // Samples map onto the stream's /Range unless the image decodes
        // them otherwise; Little CMS takes CMYK in per cent.
        clip = ICCRange(*stream.operator->(), n);
        if (conversionDecode.empty())
            conversionDecode = clip;
        if (Util::GetLiblcms2().GetColorSpace(input) == cmsSigCmykData) {
            clip = Scaled(clip, 100);
            conversionDecode = Scaled(conversionDecode, 100);
        }
        break;
    }
    default:
        throw Error(ERR_INCONSISTENCY, job.function, __LINE__);
    }
    const cmsHPROFILE output = OutputProfile(job.space);

    if (direct) {
        SamplesIntToInt(job.width, job.height, job.x, job.count, job.y, job.rows, static_cast<std::uint8_t>(n), decode,
                        job.bits, job.sourceStride, job.source, job.sourceLength, job.targetBits, job.destinationStride,
                        job.destination, job.destinationLength);
        return;
    }

    if (job.targetBits == 8 && n * job.bits <= 8) {
        // The colour table: every possible pixel value converted once.
        const std::uint32_t entries = std::uint32_t(1) << (n * job.bits);
        const std::uint32_t max = (std::uint32_t(1) << job.bits) - 1;
        if (!*job.table) {
            std::vector<std::uint8_t> listing(std::size_t(entries) * n);
            for (std::uint32_t p = 0; p < entries; ++p) {
                for (unsigned k = 0; k < n; ++k) {
                    const std::uint32_t digit = (p >> ((n - 1 - k) * job.bits)) & max;
                    listing[std::size_t(p) * n + k] = static_cast<std::uint8_t>(digit * 255 / max);
                }
            }
            std::vector<double> values(listing.size()), results(std::size_t(entries) * m);
            SamplesIntToDouble(entries, 0, entries, n, conversionDecode, clip, 8, 0, listing.data(), listing.size(),
                               values.data(), values.size());
            ArrayToModel(static_cast<std::uint32_t>(values.size()), input, values.data(), output, results.data());
            auto built = std::make_shared<std::vector<std::uint8_t>>(std::size_t(entries) * m);
            SamplesDoubleToInt(entries, m, {}, results.data(), 8, 0, built->data(), built->size());
            *job.table = std::move(built);
        }
        const std::vector<std::uint8_t>& table = **job.table;
        // A table made for another image would be read past its end.
        if (table.size() != std::size_t(entries) * m)
            throw Error(ERR_WRONG_PARAM, job.function, __LINE__, static_cast<std::int64_t>(table.size()));
        std::vector<std::uint8_t> raw(std::size_t(job.count) * n);
        for (std::uint32_t j = 0; j < job.rows; ++j) {
            SamplesIntExactlyToInt8(job.width, job.height, job.x, job.count, job.y + j, 1, static_cast<std::uint8_t>(n),
                                    {}, job.bits, job.sourceStride, job.source, job.sourceLength, 8, 0, raw.data(),
                                    raw.size());
            std::uint8_t* target = job.DestinationRow(j);
            for (std::uint32_t i = 0; i < job.count; ++i) {
                std::uint32_t index = 0;
                for (unsigned k = 0; k < n; ++k)
                    index = (index << job.bits) | raw[std::size_t(i) * n + k];
                std::copy_n(table.data() + std::size_t(index) * m, m, target + std::size_t(i) * m);
            }
        }
        return;
    }

    // The row route: whole rows of 8- or 16-bit samples through one
    // transform of the document's. Samples that mean what the integer
    // format says (8 or 16 bits over the component's full span) go in as
    // they are; others through a table per component of their 16-bit codes.
    const Util::Liblcms2& lcms = Util::GetLiblcms2();
    const cmsUInt32Number inputType = PixelTypeOf(lcms.GetColorSpace(input));
    const cmsUInt32Number outputType = PixelTypeOf(lcms.GetColorSpace(output));
    if (!inputType || !outputType || outputType == PT_Lab)
        throw Error(ERR_WRONG_PARAM, job.function, __LINE__);
    const std::vector<double> pairs = conversionDecode.empty() ? UnitPairs(n) : conversionDecode;
    bool plain = job.bits == 8 || job.bits == 16;
    for (unsigned k = 0; k < n; ++k) {
        const std::pair<double, double> span = FormatSpan(inputType, k);
        if (pairs[2 * k] != span.first || pairs[2 * k + 1] != span.second)
            plain = false;
        if (!clip.empty() && (clip[2 * k] > span.first || clip[2 * k + 1] < span.second))
            plain = false;
    }
    const unsigned inputBytes = plain ? job.bits / 8u : 2u;
    const cmsUInt32Number inputFormat = IntegerFormat(inputType, n, inputBytes, plain);
    const cmsUInt32Number outputFormat = IntegerFormat(outputType, m, job.targetBits / 8u, true);
    // A profile the object does not keep gets a transform for this call.
    TransformCache* cache = CacheFor(input, output);
    TransformCache own;
    const cmsHTRANSFORM transform =
        cache ? cache->GetRows(input, inputFormat, output, outputFormat, INTENT_RELATIVE_COLORIMETRIC)
              : own.GetRows(input, inputFormat, output, outputFormat, INTENT_RELATIVE_COLORIMETRIC, false);
    if (!transform)
        throw Error(ERR_WRONG_PARAM, job.function, __LINE__);

    std::vector<std::uint16_t> tables, codes;
    if (!plain) {
        tables = CodeTables(inputType, n, pairs, clip, job.bits);
        codes.resize(std::size_t(job.count) * n);
    }
    const std::size_t begin = std::size_t(job.x) * n * inputBytes;
    const std::size_t end = (std::size_t(job.x) + job.count) * n * inputBytes;
    std::vector<std::uint8_t> padded;
    EachRow(job.rows, job.function, __LINE__, [&](std::uint32_t j, std::mutex&) {
        std::size_t available = 0;
        const std::uint8_t* row = job.SourceRow(std::uint64_t(job.y) + j, available);
        const void* samples = codes.data();
        if (!plain) {
            SamplesIntToTable16(job.width, job.x, job.count, n, tables, job.bits, job.sourceStride, row, available,
                                codes.data(), codes.size());
        } else if (available >= end) {
            samples = row + begin;
        } else {
            // What the data do not hold reads as samples of 0.
            padded.assign(end - begin, 0);
            if (available > begin)
                std::copy(row + begin, row + available, padded.begin());
            samples = padded.data();
        }
        lcms.DoTransform(transform, samples, job.DestinationRow(j), job.count);
    });
}

void Colors::ConvertIndexedImage(const ImageJob& job, const ADP::ColorSpacePtr& space)
{
    const ADP::ColorSpace& cs = *space.operator->();
    ADP::Memory::AutoLockPtr pinLookup(cs.indexed.lookupStream);
    const ADP::ColorSpacePtr& base = cs.indexed.base;
    const std::uint8_t baseComponents = GetNumberOfComponents(base);
    const std::uint8_t m = GetNumberOfComponents(job.model);
    const std::uint32_t entries = std::uint32_t(cs.indexed.hival) + 1;
    const Std::String& lookup = LookupBytes(cs);
    if (lookup.size() < std::size_t(baseComponents) * entries)
        throw Error(ERR_PDF_STRUCTURE, job.function, __LINE__, entries);
    const std::uint32_t paletteLength = CalcMinStride(entries, m, job.targetBits);
    std::vector<std::uint8_t> palette(paletteLength);
    ConvertImage(entries, 1, base, {}, 8, std::uint32_t(baseComponents) * entries,
                 reinterpret_cast<const std::uint8_t*>(lookup.data()), lookup.size(), job.model, job.space,
                 static_cast<BitsPerComponent>(job.targetBits), paletteLength, palette.data(), palette.size(),
                 *job.function1, *job.function2, *job.table);
    // A Decode array other than (0, 2^bits - 1) maps each sample to another
    // index: the palette is laid out again by sample value.
    const std::vector<double>& decode = *job.decode;
    const double maxSample = double((1u << job.bits) - 1);
    if (decode.size() == 2 && job.bits <= 8 && (decode[0] != 0 || decode[1] != maxSample)) {
        const std::size_t pixelBytes = std::size_t(m) * job.targetBits / 8;
        const std::uint32_t samples = 1u << job.bits;
        std::vector<std::uint8_t> bySample(std::size_t(samples) * pixelBytes);
        for (std::uint32_t v = 0; v < samples; ++v) {
            const double mapped = decode[0] + v * (decode[1] - decode[0]) / maxSample;
            const double index = std::clamp(std::round(mapped), 0.0, double(entries - 1));
            std::copy_n(palette.begin() + std::ptrdiff_t(index) * std::ptrdiff_t(pixelBytes), pixelBytes,
                        bySample.begin() + std::ptrdiff_t(v) * std::ptrdiff_t(pixelBytes));
        }
        SamplesIndexToInt(job.width, job.height, job.x, job.count, job.y, job.rows, job.bits, job.sourceStride,
                          job.source, job.sourceLength, bySample.data(), samples, m, job.targetBits,
                          job.destinationStride, job.destination, job.destinationLength);
        return;
    }
    SamplesIndexToInt(job.width, job.height, job.x, job.count, job.y, job.rows, job.bits, job.sourceStride, job.source,
                      job.sourceLength, palette.data(), entries, m, job.targetBits, job.destinationStride,
                      job.destination, job.destinationLength);
}

void Colors::ConvertTintedImage(const ImageJob& job, const ADP::ColorSpacePtr& space)
{
    using CS = ADP::ColorSpace;
    const CS& cs = *space.operator->();
    const std::uint8_t n = GetNumberOfComponents(space);
    const std::uint8_t m = GetNumberOfComponents(job.model);
    const BitsPerComponent targetBits = static_cast<BitsPerComponent>(job.targetBits);
    std::vector<double> tints(std::size_t(job.count) * n), outputs(std::size_t(job.count) * m);
    const std::vector<double> decode = Significant(*job.decode);

    // Tints as the image's Decode array maps its samples.
    const auto readTints = [&](std::uint32_t j) {
        std::size_t available = 0;
        const std::uint8_t* row = job.SourceRow(std::uint64_t(job.y) + j, available);
        SamplesIntToDouble(job.width, job.x, job.count, n, decode, {}, job.bits, job.sourceStride, row, available,
                           tints.data(), tints.size());
    };
    const auto writeOutputs = [&](std::uint32_t j) {
        SamplesDoubleToInt(job.count, m, {}, outputs.data(), job.targetBits, job.destinationStride,
                           job.DestinationRow(j), job.destinationStride);
    };

    const bool separation = cs.type == CS::TYPE_SEPARATION;
    if (separation && cs.separation.name == "All") {
        EachRow(job.rows, job.function, __LINE__, [&](std::uint32_t j, std::mutex&) {
            readTints(j);
            for (std::uint32_t i = 0; i < job.count; ++i)
                std::fill_n(outputs.begin() + std::size_t(i) * m, m, GetTint(job.model, tints[i]));
            writeOutputs(j);
        });
        return;
    }
    const bool none = separation ? cs.separation.name == "None"
                                 : std::all_of(cs.deviceN.names.begin(), cs.deviceN.names.end(),
                                               [](const Std::String& name) { return name == "None"; });
    if (none) {
        std::fill(outputs.begin(), outputs.end(), GetNone(job.model));
        EachRow(job.rows, job.function, __LINE__, [&](std::uint32_t j, std::mutex&) {
            if (separation)
                readTints(j);
            writeOutputs(j);
        });
        return;
    }

    const ADP::ColorSpacePtr& alternate = separation ? cs.separation.alternate : cs.deviceN.alternate;
    const ADP::FunctionPtr& transform = separation ? cs.separation.tintTransform : cs.deviceN.tintTransform;
    ADP::Memory::AutoLockPtr pinAlternate(alternate);
    const std::uint8_t alternateComponents = GetNumberOfComponents(alternate);
    std::vector<int> process;
    const bool cmykColorants =
        !separation && alternate->type == CS::TYPE_DEVICE_CMYK && GetCMYKColorants(cs.deviceN.names, process);
    if (!cmykColorants) {
        if (GetFuncM(transform) != n)
            throw Error(ERR_PDF_STRUCTURE, job.function, __LINE__);
        if (GetFuncN(transform) != alternateComponents)
            throw Error(ERR_PDF_STRUCTURE, job.function, __LINE__);
    }
    // The alternate components are written at 8 bits (16 for 16-bit images):
    // a tint of a 1-bit image may well stand for a half-tone colour.
    const std::uint8_t alternateBits = job.bits == 16 ? 16 : 8;
    const std::vector<double> alternateRange = AlternateRange(alternate, alternateComponents);
    // The alternate colours of `colours` tints.
    const auto alternatesOf = [&](const double* inputs, std::size_t colours, double* outputs) {
        if (!cmykColorants) {
            m_functions.Execute(transform, inputs, colours * n, outputs, colours * alternateComponents);
            return;
        }
        std::fill(outputs, outputs + colours * 4, 0.0);
        for (std::size_t i = 0; i < colours; ++i)
            for (std::size_t k = 0; k < n; ++k)
                outputs[i * 4 + static_cast<std::size_t>(process[k])] = inputs[i * n + k];
    };
    // `colours` alternate colours into output pixels.
    std::vector<std::uint8_t> alternateRow;
    const auto convert = [&](const double* values, std::size_t colours, std::uint8_t* pixels, std::size_t length) {
        alternateRow.resize(CalcMinStride(std::uint32_t(colours), alternateComponents, alternateBits));
        SamplesDoubleToInt(std::uint32_t(colours), alternateComponents, alternateRange, values, alternateBits, 0,
                           alternateRow.data(), alternateRow.size());
        ConvertImageRow(0, std::uint32_t(colours), alternate, {}, alternateBits, alternateRow.data(),
                        alternateRow.size(), job.model, job.space, targetBits, pixels, length, *job.function1,
                        *job.function2, *job.table);
    };
    // Output pixels are whole bytes (8 or 16 bits a sample): each colour
    // is kept as its pixel.
    const std::size_t pixelBytes = std::size_t(m) * job.targetBits / 8;
    std::vector<double> values;
    TintCache<std::uint8_t> pixels(n, pixelBytes);
    EachRow(job.rows, job.function, __LINE__, [&](std::uint32_t j, std::mutex& lock) {
        readTints(j);
        std::lock_guard<std::mutex> guard(lock);
        pixels.Run(tints.data(), job.count, job.DestinationRow(j),
                   [&](const double* inputs, std::size_t colours, std::uint8_t* out) {
                       values.assign(colours * alternateComponents, 0.0);
                       alternatesOf(inputs, colours, values.data());
                       convert(values.data(), colours, out, colours * pixelBytes);
                   });
    });
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
