#pragma once
// Colour management of one open document: the ICC profiles that give meaning
// to PDF's device colour families and to the layer's output colour spaces,
// the small colour-space services every colour user needs (component counts,
// initial colours, image row lengths, new colour spaces for an output space),
// and the conversion of colours from any PDF colour space into an output
// space, one at a time or many at once, and back.
//
// Colour components travel as doubles: 0 to 1 for gray, RGB, CMYK,
// Separation and DeviceN; L* 0 to 100 and a*, b* for Lab; the stream's
// /Range for ICCBased; an index for Indexed. Output components are 0 to 1,
// except where a conversion hands the caller's components back unchanged
// (a device colour asked for in its own default output space).
//
// The device families mean: DeviceGray the default gray output space's
// profile, DeviceRGB the default RGB one's, DeviceCMYK the CMYK profile file
// "ICCs/ISOcoated_v2_bas.ICC" of the data directories. All profiles are built
// when the object is made; transforms between them are made on first use and
// kept. Every conversion uses the relative colorimetric intent.
//
// One document's object, used under that document's lock. Every failure is a
// thrown DOD::Error; after one, the output is undefined, and the document is
// never changed by a conversion.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Function.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/Liblcms2.h"
#include "DOD/Util/StringTypes.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
class Document;
}
namespace DAL {

class Functions;

class Colors {
public:
    // Owns one Little CMS profile handle (null when empty), or the maker
    // that makes it when it is first asked for.
    class Profile {
    public:
        using Maker = cmsHPROFILE (*)();
        Profile() = default;
        ~Profile() { Close(); }
        Profile(const Profile&) = delete;
        Profile& operator=(const Profile&) = delete;

        // Closes the handle held, then holds `handle`.
        void Set(cmsHPROFILE handle);
        // Closes the handle held; `make` makes the profile on the first Get.
        void SetMaker(Maker make);
        // The handle, made now when a maker waits (ERR_UNKNOWN when it makes
        // none; it is asked again next time). Safe from several threads.
        cmsHPROFILE Get() const;
        // The handle held, made or not.
        cmsHPROFILE Peek() const { return m_handle.load(std::memory_order_acquire); }
        bool IsEmpty() const { return Peek() == nullptr && !m_make; }
        // The result of closing the handle; 0 when none was held.
        cmsBool Close();

    private:
        mutable std::atomic<cmsHPROFILE> m_handle{nullptr};
        Maker m_make = nullptr;
        mutable std::mutex m_making;
    };

    // Transforms between profiles that live as long as their cache, made
    // on first use and kept: a conversion then costs no transform creation.
    // The numbers are those of a transform made for the one call.
    class TransformCache {
    public:
        TransformCache() = default;
        ~TransformCache();
        TransformCache(const TransformCache&) = delete;
        TransformCache& operator=(const TransformCache&) = delete;

        // The transform, made now if needed; null when Little CMS cannot
        // join the two profiles. Owned by the cache.
        cmsHTRANSFORM Get(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                          cmsUInt32Number outputFormat, cmsUInt32Number intent);

        // A transform for whole rows of 8- or 16-bit samples (integer
        // formats of the profiles' colour spaces), made once per profiles,
        // formats and intent: each of its pixels is within one level of the
        // output depth of the same colour converted in doubles. Little CMS's
        // own optimised transform (curves and matrix folded into tables, as
        // other readers use it) serves from 8 into 8 bits between
        // matrix-shaper profiles when it keeps to that on a lattice of
        // colours, every level of each channel alone and of the grays;
        // otherwise the transform
        // evaluates the profiles' own stages for each pixel. `optimise`
        // false skips that trial (a transform made for one call). Null when
        // Little CMS cannot join the profiles.
        cmsHTRANSFORM GetRows(cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output,
                              cmsUInt32Number outputFormat, cmsUInt32Number intent, bool optimise = true);

    private:
        using Key = std::tuple<cmsHPROFILE, cmsUInt32Number, cmsHPROFILE, cmsUInt32Number, cmsUInt32Number>;
        std::mutex m_lock;
        std::map<Key, cmsHTRANSFORM> m_transforms;
        std::map<Key, cmsHTRANSFORM> m_rowTransforms;
    };

    // Builds the nine profiles from the layer's default output spaces.
    // ERR_UNKNOWN for defaults outside gray 1-2, RGB 3-5, CMYK 6; the CMYK
    // profile's errors (see CreateProfile_CMYKISOcoated_v2_bas) pass through.
    Colors(ADP::Document& document, Functions& functions);
    virtual ~Colors();

    Colors(const Colors&) = delete;
    Colors& operator=(const Colors&) = delete;

    // 1 for DeviceGray, CalGray, Indexed, Separation; 3 for DeviceRGB,
    // CalRGB, Lab; 4 for DeviceCMYK; the stream's /N for ICCBased; the number
    // of names for DeviceN. ERR_WRONG_PARAM for Pattern, ERR_INCONSISTENCY
    // for an unknown family, ERR_PDF_STRUCTURE for more than 255 names.
    static std::uint8_t GetNumberOfComponents(const ADP::ColorSpacePtr space);
    // 1, 3 or 4; ERR_WRONG_PARAM (the model as extra value) otherwise.
    static std::uint8_t GetNumberOfComponents(ColorModel model);
    // The bytes of one packed image row. ERR_WRONG_PARAM when that does not
    // fit 32 bits.
    static std::uint32_t CalcMinStride(std::uint32_t width, std::uint8_t components, std::uint8_t bitsPerComponent);
    // The initial colour of `space`. ERR_WRONG_PARAM for an empty reference,
    // ERR_NOT_IMPLEMENTED for Pattern.
    static void GetDefaultColor(ADP::ColorSpacePtr space, std::vector<double>& out);

    // A new PDF colour space for an output space: the device family when the
    // layer matches new spaces to device spaces and `space` is its model's
    // default here, else CalGray, CalRGB or an ICCBased space over a new
    // stream object holding the CMYK profile file. ERR_WRONG_PARAM for an
    // unknown space; a missing profile file is ERR_OBJECT_NOT_FOUND under
    // ERR_MISSING_RESOURCE.
    ADP::ColorSpacePtr CreateColorSpace(ColorSpace space) const;

    // One colour of `source` into `model` and its output `space`. The two
    // functions are handed on unused. ERR_WRONG_PARAM for an empty source,
    // no components, a count that is not the source's (the count as extra
    // value), a space that does not fit the model, and Pattern sources;
    // ERR_PDF_STRUCTURE for an index outside the colour table or a tint
    // transform whose input or output count does not fit.
    bool ConvertColor(ADP::ColorSpacePtr source, const std::vector<double>& components, ColorModel model,
                      ColorSpace space, std::vector<double>& out, ADP::FunctionPtr function1,
                      ADP::FunctionPtr function2);
    // `count` components of count / n colours, one after another, into as
    // many colours of m components each. Besides the above, ERR_WRONG_PARAM
    // for null pointers, a count that is no positive multiple of n (the count
    // as extra value) and an output capacity below the colours' m components
    // (the capacity as extra value).
    bool ConvertColor(ADP::ColorSpacePtr source, const double* components, const std::uint32_t count, ColorModel model,
                      ColorSpace space, double* out, const std::uint32_t outCapacity, ADP::FunctionPtr function1,
                      ADP::FunctionPtr function2);
    // A colour of an output space back into `target`'s components. Targets
    // of the Indexed, Pattern, Separation and DeviceN families are refused
    // with ERR_WRONG_PARAM (the family as extra value). Lab results keep L*
    // within 0 to 100 and a*, b* within the target's Range.
    bool ConvertColor(ColorModel model, ColorSpace space, const std::vector<double>& components,
                      ADP::ColorSpacePtr target, std::vector<double>& out, ADP::FunctionPtr function1,
                      ADP::FunctionPtr function2);

    // The colour table of one image, kept by the caller between conversions
    // of that image (bands of the renderer, rows of the converter): one entry
    // of M 8-bit samples per possible source pixel value, in the order of the
    // pixel value read as a number whose digits are the components (first
    // most significant, base 2^bits). An empty table asks the conversion to
    // build one; a filled one is used as it is. A caller keeps one table per
    // image, colour space, Decode array and output (model, space, bits).
    using ColorTable = std::shared_ptr<const std::vector<std::uint8_t>>;

    // The samples of a PDF image (any family but Pattern, 1 to 16 bits, its
    // Decode array empty or two values per component) converted into `model`
    // and its output `space` at `targetBits` (8 or 16): the region of columns
    // x .. x + count - 1 and rows y .. y + rows - 1, region row j written at
    // j * destinationStride. `sourceLength` bytes of `source` may be read:
    // what the data do not hold reads as samples of 0. Strides of 0 stand
    // for the least row lengths.
    //
    // Three routes: a change of depth alone when the output space is the one
    // the device family already means; a colour table when the image has at
    // most 8 bits per pixel and the output 8 bits; else a colour transform
    // row by row. Row failures of the row loops are collected and thrown
    // together after the last row (newest first), the other rows converted.
    // ERR_WRONG_PARAM for bad arguments, ERR_SMALL_BUFFER for a destination
    // too short (its length as extra value), ERR_PDF_STRUCTURE for a colour
    // table of an Indexed space too short or a tint transform of the wrong
    // shape. The two functions are handed on unused. Always true.
    bool ConvertImage(const std::uint32_t width, const std::uint32_t height, const std::uint32_t x,
                      const std::uint32_t count, const std::uint32_t y, const std::uint32_t rows,
                      ADP::ColorSpacePtr space, const std::vector<double>& decode, const std::uint8_t bits,
                      const std::uint32_t sourceStride, const std::uint8_t* source, const std::size_t sourceLength,
                      const ColorModel model, const ColorSpace outputSpace, const BitsPerComponent targetBits,
                      const std::uint32_t destinationStride, std::uint8_t* destination,
                      const std::size_t destinationLength, ADP::FunctionPtr function1, ADP::FunctionPtr function2,
                      ColorTable& table);
    // The whole image.
    bool ConvertImage(const std::uint32_t width, const std::uint32_t height, ADP::ColorSpacePtr space,
                      const std::vector<double>& decode, const std::uint8_t bits, const std::uint32_t sourceStride,
                      const std::uint8_t* source, const std::size_t sourceLength, const ColorModel model,
                      const ColorSpace outputSpace, const BitsPerComponent targetBits,
                      const std::uint32_t destinationStride, std::uint8_t* destination,
                      const std::size_t destinationLength, ADP::FunctionPtr function1, ADP::FunctionPtr function2,
                      ColorTable& table);
    // One row of `count` pixels (`row` holds that row only, so x must be 0:
    // any other fails the region check with ERR_WRONG_PARAM).
    bool ConvertImageRow(const std::uint32_t x, const std::uint32_t count, ADP::ColorSpacePtr space,
                         const std::vector<double>& decode, const std::uint8_t bits, const std::uint8_t* row,
                         const std::size_t rowLength, const ColorModel model, const ColorSpace outputSpace,
                         const BitsPerComponent targetBits, std::uint8_t* destination,
                         const std::size_t destinationLength, ADP::FunctionPtr function1, ADP::FunctionPtr function2,
                         ColorTable& table);

    // A profile handle that is either one the object keeps or one made for
    // the holder alone, closed with it.
    class ProfileHandle {
    public:
        ProfileHandle(cmsHPROFILE handle, bool owned) : m_handle(handle), m_owned(owned) {}
        ProfileHandle(ProfileHandle&& other) noexcept : m_handle(other.m_handle), m_owned(other.m_owned)
        {
            other.m_handle = nullptr;
        }
        ProfileHandle(const ProfileHandle&) = delete;
        ProfileHandle& operator=(const ProfileHandle&) = delete;
        ProfileHandle& operator=(ProfileHandle&&) = delete;
        ~ProfileHandle()
        {
            if (m_owned && m_handle)
                Util::GetLiblcms2().CloseProfile(m_handle);
        }
        cmsHPROFILE Get() const { return m_handle; }

    private:
        cmsHPROFILE m_handle;
        bool m_owned;
    };

private:
    // The profile of a CalGray, CalRGB, Lab or ICCBased space: made from the
    // space's parameters (or the stream's bytes) the first time and kept, so
    // that further colours of such a space cost neither a profile nor a
    // transform. Null for an ICC stream whose profile cannot be used.
    ProfileHandle SourceProfile(const ADP::ColorSpacePtr& space) const;
    cmsHPROFILE OutputProfile(ColorSpace space) const;
    TransformCache* CacheFor(cmsHPROFILE input, cmsHPROFILE output) const;
    void ArrayToModel(std::uint32_t count, cmsHPROFILE input, const double* values, cmsHPROFILE output,
                      double* out) const;
    // The profile's conversion of an ICC-based colour brought into the
    // stream's /Range; without a usable profile, that of its /Alternate or
    // of the device space of its component count (ERR_WRONG_PARAM for
    // counts other than 1, 3, 4).
    void ConvertICCBased(const ADP::ColorSpacePtr& source, const double* components, std::uint32_t count,
                         ColorModel model, ColorSpace space, double* out, std::uint32_t outCapacity,
                         ADP::FunctionPtr& function1, ADP::FunctionPtr& function2);
    void ConvertTinted(const ADP::ColorSpacePtr& source, const double* components, std::uint32_t colours,
                       ColorModel model, ColorSpace space, double* out, std::uint32_t outCapacity,
                       ADP::FunctionPtr& function1, ADP::FunctionPtr& function2);
    // One conversion's arguments, checked.
    struct ImageJob;
    void ConvertImageJob(const ImageJob& job, const ADP::ColorSpacePtr& space, const std::vector<double>& decode);
    void ConvertProfiledImage(const ImageJob& job, const ADP::ColorSpacePtr& space, const std::vector<double>& decode);
    void ConvertIndexedImage(const ImageJob& job, const ADP::ColorSpacePtr& space);
    void ConvertTintedImage(const ImageJob& job, const ADP::ColorSpacePtr& space);
    void EvaluateTint(const ADP::ColorSpacePtr& alternate, const ADP::FunctionPtr& transform,
                      std::size_t inputsPerColour, const double* tints, std::size_t colours,
                      std::vector<double>& alternateComponents);

    ADP::Document& m_document;
    Functions& m_functions;
    ColorSpace m_defaultGrayCS;
    ColorSpace m_defaultRGBCS;
    ColorSpace m_defaultCMYKCS;

    Profile DefaultGrayProfile;
    Profile Gray18Profile;
    Profile Gray22Profile;
    Profile DefaultRGBProfile;
    Profile SRGBProfile;
    Profile AdobeRGBProfile;
    Profile AppleRGBProfile;
    Profile DefaultCMYKProfile;
    Profile ISOCoatedProfile;

    // Profiles kept by their space's parameters; never dropped while the
    // object lives, so the transforms cached for them stay valid.
    mutable std::mutex m_keptLock;
    // By key: the profile (null for a stream whose profile cannot be used)
    // and, for ICC streams, the bytes it was made from.
    mutable std::map<std::string, std::pair<std::unique_ptr<Profile>, std::string>> m_keptProfiles;
    mutable std::size_t m_keptBytes = 0;
    // Destroyed first: its transforms were made from the profiles above.
    std::unique_ptr<TransformCache> m_transforms;
};

// Profiles made for one use; the caller closes them. The Cal and Lab
// builders take the space's WhitePoint (and Gamma, Matrix) and throw
// ERR_WRONG_PARAM when Little CMS refuses them. The CMYK profile comes from
// the data directories' "ICCs/ISOcoated_v2_bas.ICC" (the missing-resource
// handler is not asked): ERR_OBJECT_NOT_FOUND when no directory has it,
// ERR_FILE_OPEN under ERR_MISSING_RESOURCE when it cannot be opened,
// ERR_RESOURCE_DAMAGED when it is no profile. The file is read once per
// process.
cmsHPROFILE CreateProfile_CMYKISOcoated_v2_bas();
cmsHPROFILE CreateProfile_CalGray(const ADP::ColorSpacePtr space);
cmsHPROFILE CreateProfile_CalRGB(const ADP::ColorSpacePtr space);
cmsHPROFILE CreateProfile_CalLab(const ADP::ColorSpacePtr space);

// The process colorant positions (Cyan 0, Magenta 1, Yellow 2, Black 3) of
// `names`; false, with `indices` empty, at the first other name.
bool GetCMYKColorants(const std::vector<Std::String>& names, std::vector<int>& indices);

// The components of a colour painted with "All" at `tint`, and of one that
// paints nothing, in `model`. ERR_INCONSISTENCY for an unknown model.
double GetTint(const ColorModel model, const double tint);
double GetNone(const ColorModel model);

// The Little CMS double format of a profile's colour space (gray, RGB, CMYK,
// Lab); ERR_WRONG_PARAM for a null profile or another colour space.
cmsUInt32Number GetFormat(const cmsHPROFILE profile);

// One colour from `input` to `output` (each call makes, uses and deletes its
// transform unless a cache is given). Gray, RGB and CMYK results are clamped
// to [0, 1] (CMYK divided by 100 first); Lab results keep L* within 0 to 100
// and a*, b* within `labRange` (amin, amax, bmin, bmax; -128 to 127 when
// null). ERR_WRONG_PARAM for null profiles or values, and for profiles Little
// CMS cannot join.
void GetGrayColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                  cmsUInt32Number intent, Colors::TransformCache* cache = nullptr);
void GetRGBColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                 cmsUInt32Number intent, Colors::TransformCache* cache = nullptr);
void GetCMYKColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                  cmsUInt32Number intent, Colors::TransformCache* cache = nullptr);
void GetLABColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                 cmsUInt32Number intent, const double* labRange = nullptr, Colors::TransformCache* cache = nullptr);
// Into `output`'s own colour space, `n` components (its channel count).
void GetIccColor(const cmsHPROFILE input, const double* values, const cmsHPROFILE output, std::vector<double>& out,
                 int n, cmsUInt32Number intent);
// `count` input values (whole pixels of the input's channels) into as many
// pixels of the output's channels.
void GetColorArray(const std::uint32_t count, const cmsHPROFILE input, const double* values, const cmsHPROFILE output,
                   double* out, cmsUInt32Number intent, Colors::TransformCache* cache = nullptr);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
