#pragma once
// A PDF function of any of the four types: sampled (0, a stream), exponential
// interpolation (2, a dictionary), stitching (3, a dictionary) and PostScript
// calculator (4, a stream). The keys are read into plain members, checked and
// completed with their defaults; the function is not evaluated here (the
// samples are not unpacked, the calculator program is kept as text).
//
// After a successful load: Domain holds 2m numbers (m >= 1); Range is empty
// or holds 2n numbers (n >= 1); a sampled function has m sizes of at least 1,
// a valid BitsPerSample, Order 1 or 3, Encode empty or 2m numbers, Decode
// empty or 2n numbers, and sample data that covers every sample; a stitching
// function has k functions, k - 1 bounds and 2k encode numbers, and its
// functions do not lead back to it (ERR_PDF_STRUCTURE otherwise).
//
// Entries the class does not model, and values of an optional key that it
// refuses, are kept and written back after the modelled keys.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Kit/RawEntries.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace Kit {
class KeySet;
}

class Function : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Function>;

    enum FunctionType : std::int32_t {
        FUNCTION_SAMPLED = 0,
        FUNCTION_EXPONENTIAL = 2,
        FUNCTION_STITCHING = 3,
        FUNCTION_POSTSCRIPT = 4,
    };

    // The keys of a stitching function.
    struct Type3 {
        Array<Ptr> Functions;
        std::vector<double> Bounds;
        std::vector<double> Encode;
    };

    FunctionType type = FUNCTION_SAMPLED;
    std::vector<double> Domain;
    std::vector<double> Range;
    // Sampled.
    std::vector<std::uint32_t> Size;
    std::uint8_t BitsPerSample = 1;
    std::uint8_t Order = 1;
    std::vector<double> Encode;
    std::vector<double> Decode;
    // Exponential.
    std::vector<double> C0;
    std::vector<double> C1;
    double N = 0;
    // Stitching.
    Type3 stitching;
    // Sampled: the sample table; PostScript calculator: the program text.
    Std::String data;

    Kit::RawEntries Unmodelled;

    // An empty function of `functionType` (ERR_WRONG_PARAM for a number
    // that is no function type).
    explicit Function(FunctionType functionType);
    // ERR_WRONG_PARAM for a null object; ERR_PDF_SYNTAX for a malformed
    // function; ERR_PDF_STRUCTURE for stitching that leads back to itself or
    // nests too deep.
    Function(Document& document, const COS::ConstObjectPtr& object);
    ~Function() override = default;

    // A stream for types 0 and 4, a dictionary for types 2 and 3.
    COS::ObjectPtr SaveSerialize() const override;

    // A dictionary or a stream; references as every typed class takes them.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

    // The widths a packed sample may have (1, 2, 4, 8, 12, 16, 24 or 32 bits),
    // here and in the other tables of packed values (shading meshes).
    static bool IsBitsPerSample(long long bits);

private:
    void LoadSampled(Document& document, const COS::Object& object, std::size_t m, std::size_t n, Kit::KeySet& taken);
    void LoadExponential(Document& document, const COS::Object& object, std::size_t n, Kit::KeySet& taken);
    void LoadStitching(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using FunctionPtr = Function::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
