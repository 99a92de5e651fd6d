#pragma once
// A colour space of any of the eleven PDF families, read from a name or an
// array (never a dictionary of its own) and written back as the name or the
// array PDF expects. The family's parameters are plain public members; the
// members of other families stay empty.
//
// Nested colour spaces, functions and streams are typed references: one
// given by reference is the document's cached object, loaded when first
// reached; one given directly belongs to this colour space.
//
// Spaces that lead back to themselves (an Indexed or Pattern base, a
// Separation or DeviceN alternate, an ICC profile's alternate) or nest too
// deep are damage: ERR_PDF_STRUCTURE when the space is read. An Indexed
// colour table must hold (hival + 1) entries of the base's components,
// where the base tells them.

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Stream;
class Stream_ICC_Profile;
class Dictionary_CS_DeviceN_Attributes;

class ColorSpace : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<ColorSpace>;

    // Callers pass these as numbers: the values are fixed.
    enum Type : std::int32_t {
        TYPE_DEVICE_GRAY = 0,
        TYPE_DEVICE_RGB = 1,
        TYPE_DEVICE_CMYK = 2,
        TYPE_CAL_GRAY = 3,
        TYPE_CAL_RGB = 4,
        TYPE_LAB = 5,
        TYPE_ICCBASED = 6,
        TYPE_INDEXED = 7,
        TYPE_PATTERN = 8,
        TYPE_SEPARATION = 9,
        TYPE_DEVICE_N = 10,
    };

    // The CIE-based records share one storage and begin alike, so the white
    // and black points lie at one place whichever of them is current.
    struct CalGray {
        double whitePoint[3];
        double blackPoint[3];
        double gamma;
    };
    struct CalRGB {
        double whitePoint[3];
        double blackPoint[3];
        double gamma[3];
        double matrix[9]; // A, B, C into X, Y, Z, in PDF order
    };
    struct Lab {
        double whitePoint[3];
        double blackPoint[3];
        double range[4]; // amin, amax, bmin, bmax
    };
    struct ICCBased {
        Memory::SwapablePtr<Stream_ICC_Profile> profile;
    };
    struct Indexed {
        Ptr base;
        std::uint8_t hival = 0;
        // The colour table: a stream when the file gives one, else a string.
        Memory::SwapablePtr<Stream> lookupStream;
        Std::String lookupString;
    };
    struct Pattern {
        Ptr base; // of uncoloured patterns; empty when none is given
    };
    struct Separation {
        Std::String name;
        Ptr alternate;
        FunctionPtr tintTransform;
    };
    struct DeviceN {
        std::vector<Std::String> names;
        Ptr alternate;
        FunctionPtr tintTransform;
        Memory::SwapablePtr<Dictionary_CS_DeviceN_Attributes> attributes;
    };

    Type type;
    union {
        CalGray calGray;
        CalRGB calRGB;
        Lab lab;
    };
    ICCBased iccBased;
    Indexed indexed;
    Pattern pattern;
    Separation separation;
    DeviceN deviceN;

    // An empty space of `family` with the defaults of the CIE families
    // (white point 1 1 1, black point 0 0 0, gammas 1, identity matrix, Lab
    // range -100 100 -100 100). ERR_WRONG_PARAM outside 0 to 10.
    explicit ColorSpace(Type family);
    // Reads a name or an array. ERR_WRONG_PARAM for a null object,
    // ERR_PDF_SYNTAX for anything malformed (a colour-space name that stands
    // for a resource entry is the caller's to look up first),
    // ERR_PDF_STRUCTURE for a space that leads back to itself.
    ColorSpace(Document& document, const COS::ConstObjectPtr& object);
    // Without a document, for inline images: the device families and
    // Indexed over one of them (or over such an Indexed) with a string
    // table. ERR_WRONG_PARAM for a null object, ERR_PDF_SYNTAX for
    // everything else.
    explicit ColorSpace(const COS::ConstObjectPtr& object);
    ~ColorSpace() override = default;

    // ERR_INCONSISTENCY for a family outside 0 to 10.
    COS::ObjectPtr SaveSerialize() const override;

    // A name or an array is read at once into a reference of its own; a
    // reference is the document's cache entry (with `check`, only when it
    // leads to a name or an array). Anything else: an empty reference.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

private:
    void SetDefaults();
    void LoadCIE(Document& document, const COS::Object& array);
    void LoadIndexed(Document& document, const COS::Object& array);
    void LoadDeviceN(Document& document, const COS::Object& array);
    COS::ObjectPtr SaveCIE() const;
    void LoadFree(const COS::ConstObjectPtr& object, unsigned depth);
    ColorSpace(const COS::ConstObjectPtr& object, unsigned depth);
};

using ColorSpacePtr = ColorSpace::Ptr;

// The colour components of one colour in `space`: 1, 3 or 4 for the device
// families, 1 for CalGray, Indexed and Separation, 3 for CalRGB and Lab, one
// per name for DeviceN, the profile's N for ICCBased. 0 when the space does
// not tell: Pattern, or ICCBased without a profile. Reaching a profile that
// was swapped out loads it again, and the errors of that load pass through.
unsigned GetComponentCount(const ColorSpace& space);

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
