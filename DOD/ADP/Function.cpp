/*
 * Reads a PDF function of type 0, 2, 3 or 4 into plain members, checks it and writes it back. The
 * loading constructor settles the type, Domain and Range first, because the sampled and
 * exponential loaders measure their arrays against the input and output counts taken from those
 * two (m and n). The loaders record the keys they accept in one shared key set, and the
 * constructor then keeps the remaining entries raw in Unmodelled. SaveSerialize builds a new
 * object from the members and adds the kept entries last, so an optional value that was refused
 * still survives a save.
 */
#include "DOD/ADP/Function.h"

#include "DOD/ADP/CreateOfKinds.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/NestingWalk.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <limits>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// The accepted numbers are listed one by one because they have a gap: 0, 2, 3 and 4 pass, while 1
// does not.
bool IsFunctionType(long long type)
{
    return type == Function::FUNCTION_SAMPLED || type == Function::FUNCTION_EXPONENTIAL ||
           type == Function::FUNCTION_STITCHING || type == Function::FUNCTION_POSTSCRIPT;
}

[[noreturn]] void Malformed()
{
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

// A required array of numbers: 2 * count of them when `pairs`, else `count`
// (any non-zero even count when `count` is 0 and `pairs`).
void ReadRequiredPairs(Document& document, const COS::ConstObjectPtr& value, std::vector<double>& out)
{
    if (!value)
        Malformed();
    GetArrayOfDouble(document, value, out, true);
    // Each input or output takes a lower and an upper limit, so [0 1 -1 1] describes two of them,
    // while [0 1 -1] is refused. Callers may halve the size without a remainder.
    if (out.empty() || out.size() % 2 != 0)
        Malformed();
}

// An optional array of numbers of exactly `count`; false (and `out` empty)
// for another count or a value that is not all numbers.
bool ReadOptionalCount(Document& document, const COS::ConstObjectPtr& value, std::vector<double>& out,
                       std::size_t count)
{
    // The false turns a bad value into a returned result instead of an error. The count is tested
    // as well, since a list of numbers with the wrong length is of no use to the caller.
    if (!GetArrayOfDouble(document, value, out, false) || out.size() != count) {
        out.clear();
        return false;
    }
    return true;
}

// The bytes a sample table of these sizes needs, with every product checked
// so that no size of a file can wrap around.
bool SampleBytes(const std::vector<std::uint32_t>& sizes, std::size_t outputs, unsigned bits, std::uint64_t& bytes)
{
    // Keeping the sample count at or below a 64th of the 64-bit range leaves room for the final
    // multiplication by at most 32 bits and for the added 7.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / 64;
    std::uint64_t samples = outputs;
    for (std::uint32_t size : sizes) {
        // The division tests the product before it is formed. It needs size to be non-zero, which
        // LoadSampled ensures by refusing sizes below 1.
        if (samples > limit / size)
            return false;
        samples *= size;
    }
    if (samples > limit)
        return false;
    // Samples are counted as one packed run of bits, rounded up to whole bytes. Sizes 3 and 5 with
    // 3 outputs at 4 bits give 45 samples, 180 bits and (180 + 7) / 8 = 23 bytes.
    bytes = (samples * bits + 7) / 8;
    return true;
}

// What a stitching function's walk follows: the "Functions" of a type 3
// dictionary, and the elements of that array.
void StitchingLinks(Document& document, const COS::Object& object, std::vector<COS::ConstObjectPtr>& next)
{
    // The walk hands back what was pushed here, so this sees both the dictionaries and the
    // "Functions" arrays between them.
    if (object.type == COS::OBJ_ARRAY) {
        for (std::size_t i = 0; i < object.array.Size(); ++i)
            next.push_back(object.array[i]);
        return;
    }
    if (object.type != COS::OBJ_DICTIONARY)
        return;
    double type = 0;
    // Functions of other types end the branch, and so does a type that cannot be read as a number;
    // the latter is not reported here.
    if (!GetDouble(document, object.dictionary.Get("FunctionType"), type, false) || type != 3)
        return;
    if (COS::ConstObjectPtr functions = object.dictionary.Get("Functions"))
        next.push_back(functions);
}

} // namespace

// The parameter is wide so that callers can test a number as read, before narrowing it to the
// eight-bit member.
bool Function::IsBitsPerSample(long long bits)
{
    switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 12:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Domain starts empty, and the loading constructor refuses a function without one, so it has to be
// filled before the function is saved and read again. PRIORITY_LARGE makes the object one of those
// that Document::SwapOptimal may put out of memory.
Function::Function(FunctionType functionType) : CommonProperties(PRIORITY_LARGE), type(functionType)
{
    if (!IsFunctionType(functionType))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Function::Function(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_LARGE, document, object)
{
    const bool stream = object->type == COS::OBJ_STREAM;
    if (!stream && object->type != COS::OBJ_DICTIONARY)
        Malformed();
    // A stream carries its keys in the same dictionary member, so the code below serves both
    // kinds.
    const COS::Dictionary& raw = object->dictionary;
    Kit::KeySet taken;

    const COS::ConstObjectPtr typeValue = raw.Get("FunctionType");
    if (!typeValue)
        Malformed();
    // The initial -1 is not a function type, so it cannot pass the test below by itself.
    long long typeNumber = -1;
    GetInteger(document, typeValue, typeNumber, true);
    if (!IsFunctionType(typeNumber))
        Malformed();
    type = static_cast<FunctionType>(typeNumber);
    taken.Add("FunctionType");

    ReadRequiredPairs(document, raw.Get("Domain"), Domain);
    taken.Add("Domain");
    const std::size_t m = Domain.size() / 2;

    // Range may be absent for types 2 and 3, which leaves n at 0, meaning that the number of
    // outputs is not known from it. Types 0 and 4 cannot do without it.
    const COS::ConstObjectPtr range = raw.Get("Range");
    if (range) {
        ReadRequiredPairs(document, range, Range);
        taken.Add("Range");
    } else if (type == FUNCTION_SAMPLED || type == FUNCTION_POSTSCRIPT) {
        Malformed();
    }
    const std::size_t n = Range.size() / 2;

    const bool wantsStream = type == FUNCTION_SAMPLED || type == FUNCTION_POSTSCRIPT;
    // The kind has to match in both directions: a sampled function in a plain dictionary is
    // refused, and so is an exponential one in a stream.
    if (stream != wantsStream)
        Malformed();

    switch (type) {
    case FUNCTION_SAMPLED:
        LoadSampled(document, *object, m, n, taken);
        break;
    case FUNCTION_EXPONENTIAL:
        LoadExponential(document, *object, n, taken);
        break;
    case FUNCTION_STITCHING:
        LoadStitching(document, object, taken);
        break;
    case FUNCTION_POSTSCRIPT:
        // The calculator has no further keys; its program is the stream's value and is taken over
        // unparsed.
        data = object->value;
        break;
    }

    // Whatever was not marked as taken is kept, including a refused optional value such as an
    // Order of 2. For a stream, the storage keys are left out, as SaveSerialize makes a new stream
    // from data.
    Unmodelled.Keep(
        raw, [&](const Std::String& key) { return taken.Has(key) || (stream && StreamBase::IsStorageKey(key)); });
}

void Function::LoadSampled(Document& document, const COS::Object& object, std::size_t m, std::size_t n,
                           Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object.dictionary;

    // Sizes and widths are read at full width and checked, so that a value
    // beyond the member's range cannot wrap into a valid one.
    const COS::ConstObjectPtr sizeValue = raw.Get("Size");
    if (!sizeValue)
        Malformed();
    std::vector<long long> sizes;
    GetArrayOfInteger(document, sizeValue, sizes, true);
    if (sizes.size() != m)
        Malformed();
    Size.clear();
    for (long long size : sizes) {
        // One size is needed for each input. Zero is refused here too, which SampleBytes relies on
        // when it divides by the size.
        if (size < 1 || size > std::numeric_limits<std::uint32_t>::max())
            Malformed();
        Size.push_back(static_cast<std::uint32_t>(size));
    }
    taken.Add("Size");

    const COS::ConstObjectPtr bitsValue = raw.Get("BitsPerSample");
    if (!bitsValue)
        Malformed();
    long long bits = 0;
    GetInteger(document, bitsValue, bits, true);
    // Tested before the cast below: 264 would otherwise become 8 in the eight-bit member and pass
    // as valid.
    if (!IsBitsPerSample(bits))
        Malformed();
    BitsPerSample = static_cast<std::uint8_t>(bits);
    taken.Add("BitsPerSample");

    if (const COS::ConstObjectPtr orderValue = raw.Get("Order")) {
        long long order = 0;
        // Any other order leaves the member at 1 and the key unmarked, so the file's own value is
        // kept raw.
        if (GetInteger(document, orderValue, order, false) && (order == 1 || order == 3)) {
            Order = static_cast<std::uint8_t>(order);
            taken.Add("Order");
        }
    }

    // An absent Encode and a refused one end differently. The absent one gets its default, the
    // full index range of each input (a size of 4 gives 0 and 3), while the refused one stays
    // empty and its raw value is kept.
    if (const COS::ConstObjectPtr encode = raw.Get("Encode")) {
        if (ReadOptionalCount(document, encode, Encode, 2 * m))
            taken.Add("Encode");
    } else {
        for (std::uint32_t size : Size) {
            Encode.push_back(0);
            Encode.push_back(static_cast<double>(size) - 1);
        }
    }

    if (const COS::ConstObjectPtr decode = raw.Get("Decode")) {
        if (ReadOptionalCount(document, decode, Decode, 2 * n))
            taken.Add("Decode");
    } else {
        // Without Decode, samples map onto the output limits themselves, so Range is copied,
        // already 2n numbers long.
        Decode = Range;
    }

    // Every sample must be present: the table is indexed by the sizes.
    std::uint64_t bytes = 0;
    // Data longer than needed is accepted and kept whole; only a shortage or an overflowing
    // product is refused.
    if (!SampleBytes(Size, n, BitsPerSample, bytes) || bytes > object.value.size())
        Malformed();
    data = object.value;
}

void Function::LoadExponential(Document& document, const COS::Object& object, std::size_t n, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object.dictionary;

    if (const COS::ConstObjectPtr c0 = raw.Get("C0")) {
        // With no Range (n is 0) any length is accepted, and C0 then sets the length for C1. A
        // refused array is emptied because the read may have filled it.
        if (GetArrayOfDouble(document, c0, C0, false) && (n == 0 || C0.size() == n))
            taken.Add("C0");
        else
            C0.clear();
    } else {
        C0.assign(1, 0.0);
    }

    if (const COS::ConstObjectPtr c1 = raw.Get("C1")) {
        // C1 has to match C0, including the single 0.0 put there when the key is absent. If C0 was
        // refused and is empty, there is nothing to compare with and any length passes.
        if (GetArrayOfDouble(document, c1, C1, false) && (C0.empty() || C1.size() == C0.size()))
            taken.Add("C1");
        else
            C1.clear();
    } else {
        C1.assign(1, 1.0);
    }

    const COS::ConstObjectPtr exponent = raw.Get("N");
    if (!exponent)
        Malformed();
    GetDouble(document, exponent, N, true);
    taken.Add("N");
}

void Function::LoadStitching(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;
    const COS::ConstObjectPtr functions = raw.Get("Functions");
    const COS::ConstObjectPtr bounds = raw.Get("Bounds");
    const COS::ConstObjectPtr encode = raw.Get("Encode");
    if (!functions || !bounds || !encode)
        Malformed();

    // Functions that lead back to this one are damage, found before any of
    // them is built.
    NestingWalk(document, [&document](const COS::Object& o, std::vector<COS::ConstObjectPtr>& next) {
        StitchingLinks(document, o, next);
    }).Walk(object);

    // Filled before the other two arrays because k, the number of functions, fixes their lengths:
    // three functions need 2 bounds and 6 encode numbers.
    stitching.Functions.Fill(document, functions, true);
    const std::size_t k = stitching.Functions.size();
    if (k == 0)
        Malformed();
    taken.Add("Functions");

    GetArrayOfDouble(document, bounds, stitching.Bounds, true);
    if (stitching.Bounds.size() != k - 1)
        Malformed();
    taken.Add("Bounds");

    GetArrayOfDouble(document, encode, stitching.Encode, true);
    if (stitching.Encode.size() != 2 * k)
        Malformed();
    taken.Add("Encode");
}

COS::ObjectPtr Function::SaveSerialize() const
{
    auto out = std::make_shared<COS::Object>();
    // type is a public member and may have been changed since construction, so an unknown value is
    // caught before anything is written.
    switch (type) {
    case FUNCTION_SAMPLED:
    case FUNCTION_POSTSCRIPT:
        out->MakeStream(data);
        break;
    case FUNCTION_EXPONENTIAL:
    case FUNCTION_STITCHING:
        out->MakeDictionary();
        break;
    default:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    }
    COS::Dictionary& d = out->dictionary;
    d.Set("FunctionType", MakeInteger(static_cast<std::int32_t>(type)));
    d.Set("Domain", MakeArrayOfDouble(Domain));
    d.Set("Range", MakeArrayOfDouble(Range));

    switch (type) {
    case FUNCTION_SAMPLED:
        d.Set("Size", MakeArrayOfInteger(Size));
        d.Set("BitsPerSample", MakeInteger(BitsPerSample));
        // Values equal to the default are left out, here and for C0 and C1 below, so a default
        // that the file spelled out is not written again.
        if (Order != 1)
            d.Set("Order", MakeInteger(Order));
        d.Set("Encode", MakeArrayOfDouble(Encode));
        d.Set("Decode", MakeArrayOfDouble(Decode));
        break;
    case FUNCTION_EXPONENTIAL:
        if (!(C0.size() == 1 && C0[0] == 0.0))
            d.Set("C0", MakeArrayOfDouble(C0));
        if (!(C1.size() == 1 && C1[0] == 1.0))
            d.Set("C1", MakeArrayOfDouble(C1));
        d.Set("N", MakeDouble(N));
        break;
    case FUNCTION_STITCHING:
        d.Set("Functions", stitching.Functions.SaveSerialize());
        // One function has no bounds, and the key is still required.
        d.Set("Bounds", stitching.Bounds.empty() ? Detail::NewArray(0) : MakeArrayOfDouble(stitching.Bounds));
        d.Set("Encode", MakeArrayOfDouble(stitching.Encode));
        break;
    default:
        break;
    }
    // Comes after the modelled keys, so that entries the loaders refused or did not know return to
    // the dictionary.
    Unmodelled.WriteTo(d);
    return out;
}

Function::Ptr Function::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKinds<Function>(document, object, check, {COS::OBJ_DICTIONARY, COS::OBJ_STREAM});
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
