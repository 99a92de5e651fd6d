/*
 * Reads a shading from a dictionary or stream, holds it as typed members and writes it back. The
 * constructor settles the shading type first, because it decides whether a stream is required,
 * which entries are read and which are mandatory. After the members are loaded, it compares what
 * they would write with the raw dictionary to fill Unmodelled. Saving writes the members, adds
 * those kept entries and then tests the combined result against much the same rules as reading.
 */
#include "DOD/ADP/Shading.h"

#include "DOD/ADP/CreateOfKinds.h"
#include "DOD/ADP/KeptAsRead.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

[[noreturn]] void Malformed()
{
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

bool IsBitsPerCoordinate(long long bits)
{
    return Function::IsBitsPerSample(bits);
}

// The coordinate widths without 24 and 32.
bool IsBitsPerComponent(long long bits)
{
    return bits != 24 && bits != 32 && IsBitsPerCoordinate(bits);
}

bool IsBitsPerFlag(long long bits)
{
    return bits == 2 || bits == 4 || bits == 8;
}

// A lattice mesh gives the vertices of each row instead of a flag per vertex, so it has
// VerticesPerRow where the other mesh types have BitsPerFlag.
bool HasFlags(long long type)
{
    return type != Shading::TYPE_LATTICE_FORM_TRIANGLE_MESH;
}

// A required integer, read at full width.
long long RequiredInteger(Document& document, const COS::Dictionary& raw, const char* key)
{
    const COS::ConstObjectPtr value = raw.Get(key);
    if (!value)
        Malformed();
    long long number = 0;
    GetInteger(document, value, number, true);
    return number;
}

// Exact comparison, used to spot default values. Sizes are compared first because std::equal walks
// `expected` for as long as `values` lasts.
bool Equals(const std::vector<double>& values, std::initializer_list<double> expected)
{
    return values.size() == expected.size() && std::equal(values.begin(), values.end(), expected.begin());
}

// Axial: two points of x and y. Radial: two circles of x, y and radius. Call it for these two
// types only, as any other would get 6.
std::size_t CoordsCount(long long type)
{
    return type == Shading::TYPE_AXIAL ? 4 : 6;
}

} // namespace

// Large priority keeps shadings out of ReleaseUnchanged, which passes over objects of that
// priority.
Shading::Shading(ShadingType shadingType) : CommonProperties(PRIORITY_LARGE), type(shadingType)
{
    if (shadingType < TYPE_FUNCTION_BASED || shadingType > TYPE_TENSOR_PRODUCT_PATCH_MESH)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// The type set in the initialiser list is a placeholder until ShadingType has been read and
// tested.
Shading::Shading(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_LARGE, document, object), type(TYPE_FUNCTION_BASED)
{
    const bool stream = object->type == COS::OBJ_STREAM;
    if (!stream && object->type != COS::OBJ_DICTIONARY)
        Malformed();
    const COS::Dictionary& raw = object->dictionary;

    const long long shadingType = RequiredInteger(document, raw, "ShadingType");
    // The range is tested on the wide value before the cast, so a number too large for the
    // enumeration's range is refused and not cut down to a valid type.
    if (shadingType < TYPE_FUNCTION_BASED || shadingType > TYPE_TENSOR_PRODUCT_PATCH_MESH)
        Malformed();
    type = static_cast<ShadingType>(shadingType);

    const COS::ConstObjectPtr colorSpaceValue = raw.Get("ColorSpace");
    if (!colorSpaceValue)
        Malformed();
    colorSpace = Kit::UnlessDamaged([&] { return ColorSpace::Create(document, colorSpaceValue, true); });
    if (const COS::ConstObjectPtr value = raw.Get("Background"))
        GetArrayOfDouble(document, value, background, false);
    if (const COS::ConstObjectPtr value = raw.Get("BBox"))
        bbox = Kit::UnlessDamaged([&] { return Rectangle::Create(document, value, false); });
    if (const COS::ConstObjectPtr value = raw.Get("AntiAlias"))
        GetBoolean(document, value, antiAlias, false);

    // The container must suit the type: a mesh in a plain dictionary is malformed, and so is any
    // other type in a stream.
    if (IsMeshType(type)) {
        if (!stream)
            Malformed();
        LoadMesh(document, raw);
        data = object->value;
    } else {
        if (stream)
            Malformed();
        if (type != TYPE_FUNCTION_BASED) {
            const COS::ConstObjectPtr value = raw.Get("Coords");
            if (!value)
                Malformed();
            GetArrayOfDouble(document, value, coords, true);
            if (coords.size() != CoordsCount(type))
                Malformed();
        }
        // A function-based domain has two ranges, x and y; the others have one, for the parameter.
        // A Domain of another length is dropped without an error: [0 1 0] on an axial shading
        // leaves `domain` empty, and the writer then emits none.
        const std::size_t domainCount = type == TYPE_FUNCTION_BASED ? 4 : 2;
        if (const COS::ConstObjectPtr value = raw.Get("Domain")) {
            if (!GetArrayOfDouble(document, value, domain, false) || domain.size() != domainCount)
                domain.clear();
        }
        if (type == TYPE_FUNCTION_BASED) {
            if (const COS::ConstObjectPtr value = raw.Get("Matrix")) {
                double values[6];
                // `values` is uninitialised until the read succeeds, so the matrix is set only
                // then.
                if (GetArrayOfDouble(document, value, values, 6, false))
                    matrix.SetTo(values);
            }
        }
        // Function is mandatory here, while LoadMesh accepts a mesh without one.
        const COS::ConstObjectPtr functionValue = raw.Get("Function");
        if (!functionValue)
            Malformed();
        LoadFunction(document, functionValue);
        if (type != TYPE_FUNCTION_BASED) {
            if (const COS::ConstObjectPtr value = raw.Get("Extend")) {
                // The result of the read is not tested, so both flags need a starting value.
                bool flags[2] = {false, false};
                GetArrayOfBoolean(document, value, flags, 2, false);
                extend = {{flags[0], flags[1]}};
            }
        }
    }

    // Has to come last: WriteModelled works from the members, and one loaded after this point
    // would be compared while still at its default.
    KeepUnreproduced(raw, WriteModelled()->dictionary, stream, Unmodelled);
}

void Shading::LoadMesh(Document& document, const COS::Dictionary& raw)
{
    const long long coordinateBits = RequiredInteger(document, raw, "BitsPerCoordinate");
    // Tested before narrowing to 8 bits, where 264 would turn into 8 and look valid. The two
    // widths below follow the same order.
    if (!IsBitsPerCoordinate(coordinateBits))
        Malformed();
    bitsPerCoordinate = static_cast<std::uint8_t>(coordinateBits);

    const long long componentBits = RequiredInteger(document, raw, "BitsPerComponent");
    if (!IsBitsPerComponent(componentBits))
        Malformed();
    bitsPerComponent = static_cast<std::uint8_t>(componentBits);

    if (HasFlags(type)) {
        const long long flagBits = RequiredInteger(document, raw, "BitsPerFlag");
        if (!IsBitsPerFlag(flagBits))
            Malformed();
        bitsPerFlag = static_cast<std::uint8_t>(flagBits);
    } else {
        const long long perRow = RequiredInteger(document, raw, "VerticesPerRow");
        // A lattice needs at least two vertices in a row to form a cell. The upper bound stops
        // 4294967298 from being narrowed to 2.
        if (perRow < 2 || perRow > std::numeric_limits<std::uint32_t>::max())
            Malformed();
        verticesPerRow = static_cast<std::uint32_t>(perRow);
    }

    const COS::ConstObjectPtr decodeValue = raw.Get("Decode");
    if (!decodeValue)
        Malformed();
    GetArrayOfDouble(document, decodeValue, decode, true);
    // Decode is a list of minimum and maximum pairs, so an odd count cannot be split up. Only
    // evenness is tested; the count is not compared with the number of colour components.
    if (decode.size() % 2 != 0)
        Malformed();

    if (const COS::ConstObjectPtr value = raw.Get("Function"))
        LoadFunction(document, value);
}

// Fills at most one of `function` and `functionArray`, which lets the writer use the same key for
// both. A value of another kind, such as a number, leaves both empty without an error.
void Shading::LoadFunction(Document& document, const COS::ConstObjectPtr& value)
{
    COS::ObjectType kind = value->type;
    if (kind == COS::OBJ_REFERENCE) {
        // One look at the skeleton decides the member, so that the other
        // never holds an object of the wrong kind.
        COS::ObjectPtr target;
        // A target that cannot be read also leaves both members empty, unless
        // RethrowMachineFailure passes the error on.
        try {
            if (document.GetCOSObjectSkeleton(*value, target).Failed() || !target)
                return;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            return;
        }
        kind = target->type;
    }
    // The kind comes from the target, but Create is given the original value, reference included.
    if (kind == COS::OBJ_DICTIONARY || kind == COS::OBJ_STREAM)
        function = Kit::UnlessDamaged([&] { return Function::Create(document, value, false); });
    else if (kind == COS::OBJ_ARRAY)
        functionArray = Kit::UnlessDamaged([&] { return Array<FunctionPtr>::Create(document, value, false); });
}

// Writes the members alone, without kept entries or validation. The constructor and SaveSerialize
// both depend on it, so a key added or left out here also changes what is compared on reading.
COS::ObjectPtr Shading::WriteModelled() const
{
    auto out = std::make_shared<COS::Object>();
    const bool mesh = IsMeshType(type);
    if (mesh)
        out->MakeStream(data);
    else
        out->MakeDictionary();
    COS::Dictionary& d = out->dictionary;
    d.Set("ShadingType", MakeInteger(static_cast<std::int32_t>(type)));
    Serialize(*out, "ColorSpace", colorSpace);
    d.Set("Background", MakeArrayOfDouble(background));
    Serialize(*out, "BBox", bbox);
    d.Set("AntiAlias", MakeBoolean(antiAlias));

    if (mesh) {
        d.Set("BitsPerCoordinate", MakeInteger(bitsPerCoordinate));
        d.Set("BitsPerComponent", MakeInteger(bitsPerComponent));
        if (HasFlags(type))
            d.Set("BitsPerFlag", MakeInteger(bitsPerFlag));
        else
            d.Set("VerticesPerRow", MakeInteger(verticesPerRow));
        d.Set("Decode", MakeArrayOfDouble(decode));
    } else if (type == TYPE_FUNCTION_BASED) {
        // Default values are left out: the unit square as domain and the identity matrix here, and
        // the range 0 to 1 for axial and radial shadings below.
        if (domain.size() == 4 && !Equals(domain, {0, 1, 0, 1}))
            d.Set("Domain", MakeArrayOfDouble(domain));
        if (!matrix.IsIdentity())
            d.Set("Matrix", Kit::Detail::MakeMatrix(matrix));
    } else {
        // With a wrong count the key is omitted, and CheckWritable later refuses the shading on
        // the same count.
        if (coords.size() == CoordsCount(type))
            d.Set("Coords", MakeArrayOfDouble(coords));
        if (domain.size() == 2 && !Equals(domain, {0, 1}))
            d.Set("Domain", MakeArrayOfDouble(domain));
    }
    Serialize(*out, "Function", function);
    Serialize(*out, "Function", functionArray);
    // Written when either side extends, always as a pair: true and false gives [true false]. Both
    // false is the default and is omitted.
    if (!mesh && type != TYPE_FUNCTION_BASED && (extend[0] || extend[1])) {
        const bool flags[2] = {extend[0], extend[1]};
        d.Set("Extend", MakeArrayOfBoolean(flags, 2));
    }
    return out;
}

// Throws for a shading that the reading constructor would turn down, for example one built in code
// with no colour space. Required keys are looked up in `written`, while widths and counts are
// taken from the members.
void Shading::CheckWritable(const COS::Dictionary& written) const
{
    bool readable = IsMeshType(type) || (type >= TYPE_FUNCTION_BASED && type <= TYPE_RADIAL);
    readable = readable && written.Get("ColorSpace");
    if (IsMeshType(type)) {
        readable = readable && IsBitsPerCoordinate(bitsPerCoordinate) && IsBitsPerComponent(bitsPerComponent) &&
                   (HasFlags(type) ? IsBitsPerFlag(bitsPerFlag) : verticesPerRow >= 2) && written.Get("Decode") &&
                   decode.size() % 2 == 0;
    } else {
        // Coords are counted for axial and radial shadings only, since a function-based one has
        // none.
        readable =
            readable && written.Get("Function") && (type == TYPE_FUNCTION_BASED || coords.size() == CoordsCount(type));
    }
    if (!readable)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

COS::ObjectPtr Shading::SaveSerialize() const
{
    // The check follows WriteKept because it must see the finished dictionary, with the kept
    // entries in it.
    COS::ObjectPtr out = WriteModelled();
    WriteKept(Unmodelled, out->dictionary);
    CheckWritable(out->dictionary);
    return out;
}

Shading::Ptr Shading::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    // Both kinds are let through here; whether the kind suits the shading type is known only once
    // the constructor has read ShadingType.
    return CreateOfKinds<Shading>(document, object, check, {COS::OBJ_DICTIONARY, COS::OBJ_STREAM});
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
