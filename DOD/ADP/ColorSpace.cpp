/*
 * Turns a raw PDF colour space, a name or an array, into a typed ColorSpace and writes it back.
 * Reading with a document first settles the family and checks the array's shape, then sends
 * NestingWalk along the raw links that SpaceLinks reports, and creates the nested spaces,
 * functions and streams last. Reading without a document goes through LoadFree, which takes device
 * families and Indexed and bounds its recursion by a depth count. LoadCIE and SaveCIE handle the
 * CIE families and rely on the same defaults. SaveSerialize writes the elements in the order the
 * readers expect.
 */
#include "DOD/ADP/ColorSpace.h"

#include "DOD/ADP/CreateOfKinds.h"
#include "DOD/ADP/Dictionary_CS_DeviceN_Attributes.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/NestingWalk.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_ICC_Profile.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <cstring>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// Being noreturn, it can end a branch with no return after it, so code past a check may rely on
// the kind or size just tested.
[[noreturn]] void Malformed()
{
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

// These defaults serve twice: SetDefaults copies them in, and SaveCIE compares against them to
// leave an entry out. Both uses must see the same numbers, or an omitted entry would read back as
// something else.
const double kIdentity3x3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double kLabRange[4] = {-100, 100, -100, 100};

bool IsName(const COS::ConstObjectPtr& object)
{
    return object && object->type == COS::OBJ_NAME;
}

// A reference passes on its form alone; what it leads to is not looked at here.
bool IsSpaceForm(const COS::ConstObjectPtr& object)
{
    return object &&
           (object->type == COS::OBJ_NAME || object->type == COS::OBJ_ARRAY || object->type == COS::OBJ_REFERENCE);
}

// The device family a name stands for (abbreviations and CalCMYK
// included); false for any other name.
bool DeviceFamily(const Std::String& name, ColorSpace::Type& family)
{
    // `family` is written only on a match. The constructors rely on this when they pass `type`
    // itself and go on to test other families after a false.
    if (COS::IsCSNameDeviceGray(name, true))
        family = ColorSpace::TYPE_DEVICE_GRAY;
    else if (COS::IsCSNameDeviceRGB(name, true))
        family = ColorSpace::TYPE_DEVICE_RGB;
    else if (COS::IsCSNameDeviceCMYK(name, true))
        family = ColorSpace::TYPE_DEVICE_CMYK;
    else
        return false;
    return true;
}

// `n` numbers of an array into `out`, in order. False for a value that is
// not an array of `n` elements, or at the first element that is not a
// number (the slots before it stay written). A reference to the array is
// followed when there is a document.
bool FillArrayOfDoubles(Document* document, COS::ConstObjectPtr value, double* out, std::size_t n)
{
    if (document)
        value = NestingWalk::Resolve(*document, value);
    // The length must match exactly: a WhitePoint of four numbers is refused just as one of two
    // is.
    if (!value || value->type != COS::OBJ_ARRAY || value->array.Size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const COS::ConstObjectPtr element = value->array[i];
        if (!element || element->type != COS::OBJ_NUMERIC)
            return false;
        try {
            out[i] = element->ToDouble();
        } catch (const Error& caught) {
            // A number that cannot be converted makes the array unusable and gives false. A
            // machine failure must not pass for bad data, so it gets its chance to leave first.
            RethrowMachineFailure(caught);
            return false;
        }
    }
    return true;
}

// The comparison is exact, with no tolerance: a gamma of 1.0001 counts as different and is written
// out.
bool Differs(const double* values, const double* reference, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (values[i] != reference[i])
            return true;
    return false;
}

COS::ObjectPtr NewArray(const char* family)
{
    COS::ObjectPtr array = Detail::NewArray(4);
    Detail::Append(*array, MakeName(family));
    return array;
}

// An empty reference adds nothing, not even a null. That is how a Pattern space without a base
// comes out as an array holding just its name.
void AppendIfSet(COS::Object& array, const Memory::SwapablePtrBase& reference)
{
    if (!reference.IsEmpty())
        Detail::Append(array, Serialize(reference));
}

// The colour-space objects a raw space leads to: the Indexed and Pattern
// base, the Separation and DeviceN alternate, the ICC profile stream and
// the alternate space of that stream.
void SpaceLinks(const COS::Object& object, std::vector<COS::ConstObjectPtr>& next)
{
    // An ICCBased array links to its stream and the stream to its Alternate, so a loop through a
    // profile is followed in two steps.
    if (object.type == COS::OBJ_STREAM) {
        if (COS::ConstObjectPtr alternate = object.dictionary.Get("Alternate"))
            next.push_back(alternate);
        return;
    }
    if (object.type != COS::OBJ_ARRAY || object.array.Size() < 2 || !IsName(object.array[0]))
        return;
    const Std::String& family = object.array[0]->value;
    // Element 1 is the link for these three, element 2 for Separation and DeviceN, whose element 1
    // holds names. Device and CIE families add nothing, so the walk ends there.
    if (COS::IsCSNameIndexed(family, true) || family == COS::CS_NAME_PATTERN || family == COS::CS_NAME_ICCBASED)
        next.push_back(object.array[1]);
    else if ((family == COS::CS_NAME_SEPARATION || family == COS::CS_NAME_DEVICE_N) && object.array.Size() > 2)
        next.push_back(object.array[2]);
}

// The colour components of a raw colour space; 0 when they cannot be told
// (a Pattern space, an unreadable reference, a malformed array).
std::uint64_t Components(Document* document, COS::ConstObjectPtr space)
{
    // Without a document a reference stays unresolved, is neither a name nor an array, and gives
    // 0.
    if (document)
        space = NestingWalk::Resolve(*document, space);
    if (!space)
        return 0;
    Std::String family;
    if (space->type == COS::OBJ_NAME)
        family = space->value;
    else if (space->type == COS::OBJ_ARRAY && space->array.Size() > 0 && IsName(space->array[0]))
        family = space->array[0]->value;
    else
        return 0;

    ColorSpace::Type device;
    // Device families are tested first because they may stand as a bare name or at the head of an
    // array. The families after this need their array, so a bare Pattern name gives 0.
    if (DeviceFamily(family, device))
        return device == ColorSpace::TYPE_DEVICE_GRAY ? 1 : device == ColorSpace::TYPE_DEVICE_RGB ? 3 : 4;
    if (space->type != COS::OBJ_ARRAY)
        return 0;
    const COS::Array& a = space->array;
    if (family == COS::CS_NAME_CAL_GRAY || family == COS::CS_NAME_SEPARATION || COS::IsCSNameIndexed(family, true))
        return 1;
    if (family == COS::CS_NAME_CAL_RGB || family == COS::CS_NAME_LAB)
        return 3;
    if (family == COS::CS_NAME_DEVICE_N && a.Size() > 1 && a[1] && a[1]->type == COS::OBJ_ARRAY)
        return a[1]->array.Size();
    // N counts only from 1 to 255. An N of 0 or 300 is taken as unknown, and CheckTable then skips
    // its test.
    if (family == COS::CS_NAME_ICCBASED && a.Size() > 1 && document) {
        const COS::ConstObjectPtr profile = NestingWalk::Resolve(*document, a[1]);
        long long n = 0;
        if (profile && profile->type == COS::OBJ_STREAM &&
            GetInteger(*document, profile->dictionary.Get("N"), n, false) && n > 0 && n < 256)
            return static_cast<std::uint64_t>(n);
    }
    return 0;
}

// hival read in full (a value beyond 32 bits must not wrap into range):
// an integer from 0 to 255.
std::uint8_t ReadHival(const COS::ConstObjectPtr& value)
{
    if (!value || value->type != COS::OBJ_NUMERIC)
        Malformed();
    // The 64-bit value is checked before it is narrowed: 4294967551 cut to 32 bits would be 255
    // and pass.
    const std::int64_t hival = value->ToInt();
    if (hival < 0 || hival > 255)
        Malformed();
    return static_cast<std::uint8_t>(hival);
}

// The table must hold hival + 1 entries when the base tells its components.
void CheckTable(std::uint8_t hival, std::uint64_t components, std::size_t length)
{
    // The cast makes the product 64 bits wide. With hival 255 over an RGB base the table needs 256
    // * 3 = 768 bytes; a longer table passes.
    if (components != 0 && (static_cast<std::uint64_t>(hival) + 1) * components > length)
        Malformed();
}

// Depth is 0 at the outermost space, and an Indexed array is refused at depth 8. Eight Indexed
// arrays may thus nest, at depths 0 to 7, with a device family at depth 8 as the innermost base.
constexpr unsigned kMaxFreeNesting = 8;

} // namespace

// --- Construction ------------------------------------------------------------------

void ColorSpace::SetDefaults()
{
    // CalRGB is the largest record of the union, 18 doubles against 7 and 10, so clearing it
    // clears all three, black points included. The white point stays 0 0 0 for the caller to fill.
    // `type` has to be set before the call, since it picks the defaults below.
    std::memset(&calRGB, 0, sizeof calRGB);
    switch (type) {
    case TYPE_CAL_GRAY:
        calGray.gamma = 1;
        break;
    case TYPE_CAL_RGB:
        for (double& g : calRGB.gamma)
            g = 1;
        std::memcpy(calRGB.matrix, kIdentity3x3, sizeof kIdentity3x3);
        break;
    case TYPE_LAB:
        std::memcpy(lab.range, kLabRange, sizeof kLabRange);
        break;
    default:
        break;
    }
}

ColorSpace::ColorSpace(Type family) : CommonProperties(PRIORITY_SCALAR), type(family)
{
    // The value may come from a plain number, so it can lie outside the enumerators. SetDefaults
    // would pass over such a value without an error.
    if (family < TYPE_DEVICE_GRAY || family > TYPE_DEVICE_N)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    SetDefaults();
    // LoadCIE refuses a white point of zeros, so a new CIE space gets 1 1 1 and can be read back
    // after saving. Writing through calGray reaches the field for all three families.
    if (family == TYPE_CAL_GRAY || family == TYPE_CAL_RGB || family == TYPE_LAB)
        for (double& w : calGray.whitePoint)
            w = 1;
}

ColorSpace::ColorSpace(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_SCALAR, document, object), type(TYPE_DEVICE_GRAY)
{
    // The family is still unknown and `type` is gray, so this just zeroes the CIE storage; LoadCIE
    // calls it again once the family is set. The base constructor has already thrown on a null
    // object, so the code below dereferences it without a test.
    SetDefaults();
    if (object->type == COS::OBJ_NAME) {
        if (DeviceFamily(object->value, type))
            return;
        if (object->value != COS::CS_NAME_PATTERN)
            Malformed();
        type = TYPE_PATTERN;
        return;
    }
    if (object->type != COS::OBJ_ARRAY)
        Malformed();
    const COS::Object& array = *object;
    const std::size_t size = array.array.Size();
    // An empty array names no family.
    if (size == 0 || !IsName(array.array[0]))
        Malformed();
    const Std::String& family = array.array[0]->value;
    // An array such as [/DeviceRGB] means the same as the bare name; elements after the first are
    // ignored.
    if (DeviceFamily(family, type))
        return;

    if (family == COS::CS_NAME_CAL_GRAY || family == COS::CS_NAME_CAL_RGB || family == COS::CS_NAME_LAB) {
        LoadCIE(document, array);
        return;
    }

    // Everything below nests other spaces: a chain that leads back here is
    // damage, found before anything of it is built.
    if (family == COS::CS_NAME_ICCBASED) {
        type = TYPE_ICCBASED;
        // A PDF stream is always an indirect object, so the profile has to be given as a
        // reference.
        if (size < 2 || array.array[1]->type != COS::OBJ_REFERENCE)
            Malformed();
    } else if (COS::IsCSNameIndexed(family, true)) {
        type = TYPE_INDEXED;
        if (size < 4 || !IsSpaceForm(array.array[1]))
            Malformed();
    } else if (family == COS::CS_NAME_PATTERN) {
        type = TYPE_PATTERN;
        // The base is optional: an array of the name alone and one with a base after it are both
        // taken.
        if (size > 2)
            Malformed();
    } else if (family == COS::CS_NAME_SEPARATION) {
        type = TYPE_SEPARATION;
        if (size < 4 || !IsName(array.array[1]) || !IsSpaceForm(array.array[2]))
            Malformed();
    } else if (family == COS::CS_NAME_DEVICE_N) {
        type = TYPE_DEVICE_N;
        if (size < 4)
            Malformed();
    } else {
        Malformed();
    }
    // The walk works on raw objects and must come before the Create calls below. Create reads a
    // directly nested array at once through this same constructor, so deep nesting would otherwise
    // turn into deep recursion, and a loop through references would show up only when someone
    // followed it.
    NestingWalk(document, SpaceLinks).Walk(object);

    switch (type) {
    case TYPE_ICCBASED:
        iccBased.profile = Stream_ICC_Profile::Create(document, array.array[1], false);
        break;
    case TYPE_INDEXED:
        LoadIndexed(document, array);
        break;
    case TYPE_PATTERN:
        if (size == 2)
            pattern.base = Create(document, array.array[1], false);
        break;
    case TYPE_SEPARATION: {
        // As for DeviceN: a tint transform that is no function would be
        // dropped here and the space written back without it.
        const COS::ConstObjectPtr tint = array.array[3];
        if (!tint || (tint->type != COS::OBJ_REFERENCE && tint->type != COS::OBJ_DICTIONARY))
            Malformed();
        separation.name = array.array[1]->value;
        separation.alternate = Create(document, array.array[2], false);
        separation.tintTransform = Function::Create(document, tint, false);
        break;
    }
    default:
        // Only DeviceN gets here: device and CIE families have returned above, and the others have
        // their own case.
        LoadDeviceN(document, array);
        break;
    }
}

// The constructor has already made sure of four elements and of a space form at element 1, so the
// indexing here has no size test of its own.
void ColorSpace::LoadIndexed(Document& document, const COS::Object& array)
{
    const COS::ConstObjectPtr table = array.array[3];
    if (!table || (table->type != COS::OBJ_REFERENCE && table->type != COS::OBJ_STRING))
        Malformed();
    indexed.base = Create(document, array.array[1], false);
    indexed.hival = ReadHival(array.array[2]);

    std::size_t length = 0;
    if (table->type == COS::OBJ_STRING) {
        indexed.lookupString = table->value;
        length = indexed.lookupString.size();
    } else {
        // The form is decided here, once: a stream, else a string. The
        // table is read raw, so that no typed object is loaded (and no other
        // swapped out) while this space is being read.
        COS::ObjectPtr resolved;
        // The error is passed on as it came, so a failed load is not reported as bad syntax.
        const Error error = document.GetCOSObject(*table, resolved);
        if (error.Failed())
            throw error;
        if (!resolved)
            Malformed();
        if (resolved->type == COS::OBJ_STREAM) {
            // The stream is created from the reference, not from `resolved`, so the space shares
            // the document's cached object.
            indexed.lookupStream = Stream::Create(document, table, false);
            length = resolved->value.size();
        } else {
            GetString(document, resolved, indexed.lookupString, true);
            length = indexed.lookupString.size();
        }
    }
    // The components are counted on the raw base, not through indexed.base, which would load the
    // typed space. With hival 15 over DeviceCMYK the table needs 16 * 4 = 64 bytes.
    CheckTable(indexed.hival, Components(&document, array.array[1]), length);
}

void ColorSpace::LoadDeviceN(Document& document, const COS::Object& array)
{
    const COS::ConstObjectPtr names = array.array[1];
    // The names must stand here as a direct array; a reference in their place is refused.
    if (!names || names->type != COS::OBJ_ARRAY || names->array.Size() == 0 || !IsSpaceForm(array.array[2]))
        Malformed();
    for (std::size_t i = 0; i < names->array.Size(); ++i) {
        if (!IsName(names->array[i]))
            Malformed();
        // Order and duplicates are kept, because each name stands for one component and
        // GetComponentCount returns the number of names.
        deviceN.names.push_back(names->array[i]->value);
    }
    // The tint transform: a stream function is always a reference; a
    // dictionary function may stand here directly.
    const COS::ConstObjectPtr tint = array.array[3];
    if (!tint || (tint->type != COS::OBJ_REFERENCE && tint->type != COS::OBJ_DICTIONARY))
        Malformed();
    deviceN.alternate = Create(document, array.array[2], false);
    deviceN.tintTransform = Function::Create(document, tint, false);
    // The attributes are optional, and an element of another kind is ignored, where a bad name,
    // alternate or tint transform makes the whole space malformed.
    if (array.array.Size() > 4) {
        const COS::ConstObjectPtr attributes = array.array[4];
        if (attributes && (attributes->type == COS::OBJ_REFERENCE || attributes->type == COS::OBJ_DICTIONARY))
            deviceN.attributes = Dictionary_CS_DeviceN_Attributes::Create(document, attributes, false);
    }
}

// --- CIE-based families ------------------------------------------------------------

void ColorSpace::LoadCIE(Document& document, const COS::Object& array)
{
    const Std::String& family = array.array[0]->value;
    // The constructor calls this for three families, so what is neither CalGray nor CalRGB is Lab.
    type = family == COS::CS_NAME_CAL_GRAY ? TYPE_CAL_GRAY : family == COS::CS_NAME_CAL_RGB ? TYPE_CAL_RGB : TYPE_LAB;
    // The defaults go in before anything is read, so an entry missing from the dictionary keeps
    // its default.
    SetDefaults();
    if (array.array.Size() < 2)
        Malformed();
    // The parameter dictionary, given directly or by reference.
    COS::ConstObjectPtr parameters = array.array[1];
    if (parameters && parameters->type == COS::OBJ_REFERENCE) {
        COS::ObjectPtr resolved;
        if (document.GetCOSObject(*parameters, resolved).Failed())
            Malformed();
        parameters = resolved;
    }
    if (!parameters || parameters->type != COS::OBJ_DICTIONARY)
        Malformed();
    const COS::Dictionary& d = parameters->dictionary;

    double* whitePoint = calGray.whitePoint;
    if (!FillArrayOfDoubles(&document, d.Get("WhitePoint"), whitePoint, 3))
        Malformed();
    // The negated comparisons refuse NaN as well. The white point 0.9505 1 1.089 passes; one with
    // a Y of 0.99 does not, as Y has to be exactly 1.
    if (!(whitePoint[0] > 0) || !(whitePoint[2] > 0) || whitePoint[1] != 1)
        Malformed();

    double* blackPoint = calGray.blackPoint;
    if (const COS::ConstObjectPtr value = d.Get("BlackPoint"))
        if (FillArrayOfDoubles(&document, value, blackPoint, 3) &&
            (blackPoint[0] < 0 || blackPoint[1] < 0 || blackPoint[2] < 0))
            blackPoint[0] = blackPoint[1] = blackPoint[2] = 0;

    if (type == TYPE_CAL_GRAY) {
        double gamma = 0;
        // A gamma of 0 or below falls back to 1.
        if (GetDouble(document, d.Get("Gamma"), gamma, false))
            calGray.gamma = gamma > 0 ? gamma : 1;
    } else if (type == TYPE_CAL_RGB) {
        double* gamma = calRGB.gamma;
        if (const COS::ConstObjectPtr value = d.Get("Gamma"))
            if (FillArrayOfDoubles(&document, value, gamma, 3) && !(gamma[0] > 0 && gamma[1] > 0 && gamma[2] > 0))
                gamma[0] = gamma[1] = gamma[2] = 1;
        if (const COS::ConstObjectPtr value = d.Get("Matrix"))
            FillArrayOfDoubles(&document, value, calRGB.matrix, 9);
    } else {
        double* range = lab.range;
        if (const COS::ConstObjectPtr value = d.Get("Range"))
            if (FillArrayOfDoubles(&document, value, range, 4) && (range[0] > range[1] || range[2] > range[3]))
                std::memcpy(range, kLabRange, sizeof kLabRange);
    }
}

// WhitePoint is written every time because LoadCIE refuses a dictionary without it. The other
// entries are left out when they equal what SetDefaults restores on reading, so the dictionary
// stays short without losing a value.
COS::ObjectPtr ColorSpace::SaveCIE() const
{
    COS::ObjectPtr array = NewArray(type == TYPE_CAL_GRAY  ? COS::CS_NAME_CAL_GRAY
                                    : type == TYPE_CAL_RGB ? COS::CS_NAME_CAL_RGB
                                                           : COS::CS_NAME_LAB);
    auto parameters = std::make_shared<COS::Object>();
    parameters->MakeDictionary();
    COS::Dictionary& d = parameters->dictionary;
    const double zero[3] = {0, 0, 0};
    const double one[3] = {1, 1, 1};
    d.Set("WhitePoint", MakeArrayOfDouble(calGray.whitePoint, 3));
    if (Differs(calGray.blackPoint, zero, 3))
        d.Set("BlackPoint", MakeArrayOfDouble(calGray.blackPoint, 3));
    if (type == TYPE_CAL_GRAY) {
        if (calGray.gamma != 1)
            d.Set("Gamma", MakeDouble(calGray.gamma));
    } else if (type == TYPE_CAL_RGB) {
        if (Differs(calRGB.gamma, one, 3))
            d.Set("Gamma", MakeArrayOfDouble(calRGB.gamma, 3));
        if (Differs(calRGB.matrix, kIdentity3x3, 9))
            d.Set("Matrix", MakeArrayOfDouble(calRGB.matrix, 9));
    } else if (Differs(lab.range, kLabRange, 4)) {
        d.Set("Range", MakeArrayOfDouble(lab.range, 4));
    }
    Detail::Append(*array, parameters);
    return array;
}

// --- Without a document --------------------------------------------------------------

ColorSpace::ColorSpace(const COS::ConstObjectPtr& object) : ColorSpace(object, 0) {}

ColorSpace::ColorSpace(const COS::ConstObjectPtr& object, unsigned depth)
    : CommonProperties(PRIORITY_SCALAR), type(TYPE_DEVICE_GRAY)
{
    SetDefaults();
    // The base constructor used here is given no object and cannot refuse a null one, so this must
    // happen before LoadFree dereferences it.
    if (!object || object->type == COS::OBJ_NULL)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    LoadFree(object, depth);
}

void ColorSpace::LoadFree(const COS::ConstObjectPtr& object, unsigned depth)
{
    if (object->type == COS::OBJ_NAME) {
        // Pattern is refused here, although the constructor with a document takes it.
        if (!DeviceFamily(object->value, type))
            Malformed();
        return;
    }
    if (object->type != COS::OBJ_ARRAY || object->array.Size() == 0 || !IsName(object->array[0]))
        Malformed();
    const COS::Array& a = object->array;
    if (DeviceFamily(a[0]->value, type))
        return;
    // The depth limit takes the place of NestingWalk, which needs a document. Device families have
    // returned above, so the limit applies to Indexed alone.
    if (!COS::IsCSNameIndexed(a[0]->value, true) || a.Size() < 4 || depth >= kMaxFreeNesting)
        Malformed();
    type = TYPE_INDEXED;
    // A reference is refused because there is no document to resolve it.
    if (!a[1] || (a[1]->type != COS::OBJ_NAME && a[1]->type != COS::OBJ_ARRAY))
        Malformed();
    // The private constructor hands on depth + 1; the public one would start again at 0 and the
    // limit would never be reached.
    indexed.base = Ptr(new ColorSpace(a[1], depth + 1));
    indexed.hival = ReadHival(a[2]);
    if (!a[3] || a[3]->type != COS::OBJ_STRING)
        Malformed();
    indexed.lookupString = a[3]->value;
    // The base is by now known to be a device family or Indexed, so Components gives 1, 3 or 4
    // even without a document, and the table length is tested every time.
    CheckTable(indexed.hival, Components(nullptr, a[1]), indexed.lookupString.size());
}

// --- Writing and Create -------------------------------------------------------------

COS::ObjectPtr ColorSpace::SaveSerialize() const
{
    switch (type) {
    // The full device name is written whatever form was read, so an abbreviation or a device name
    // inside an array comes back as the plain name.
    case TYPE_DEVICE_GRAY:
        return MakeName(COS::CS_NAME_DEVICE_GRAY);
    case TYPE_DEVICE_RGB:
        return MakeName(COS::CS_NAME_DEVICE_RGB);
    case TYPE_DEVICE_CMYK:
        return MakeName(COS::CS_NAME_DEVICE_CMYK);
    case TYPE_CAL_GRAY:
    case TYPE_CAL_RGB:
    case TYPE_LAB:
        return SaveCIE();
    case TYPE_ICCBASED: {
        COS::ObjectPtr array = NewArray(COS::CS_NAME_ICCBASED);
        AppendIfSet(*array, iccBased.profile);
        return array;
    }
    case TYPE_INDEXED: {
        COS::ObjectPtr array = NewArray(COS::CS_NAME_INDEXED);
        AppendIfSet(*array, indexed.base);
        Detail::Append(*array, MakeInteger(indexed.hival));
        // The stream wins when both forms are set. With neither, an empty string still fills the
        // place of the table.
        if (!indexed.lookupStream.IsEmpty())
            Detail::Append(*array, Serialize(indexed.lookupStream));
        else
            Detail::Append(*array, MakeString(indexed.lookupString));
        return array;
    }
    case TYPE_PATTERN: {
        COS::ObjectPtr array = NewArray(COS::CS_NAME_PATTERN);
        AppendIfSet(*array, pattern.base);
        return array;
    }
    case TYPE_SEPARATION: {
        COS::ObjectPtr array = NewArray(COS::CS_NAME_SEPARATION);
        Detail::Append(*array, MakeName(separation.name));
        AppendIfSet(*array, separation.alternate);
        AppendIfSet(*array, separation.tintTransform);
        return array;
    }
    case TYPE_DEVICE_N: {
        COS::ObjectPtr array = NewArray(COS::CS_NAME_DEVICE_N);
        COS::ObjectPtr names = MakeArrayOfName(deviceN.names);
        // Even an empty list takes its place as an array, so the alternate is not moved into the
        // position of the names.
        Detail::Append(*array, names ? names : Detail::NewArray(0));
        AppendIfSet(*array, deviceN.alternate);
        AppendIfSet(*array, deviceN.tintTransform);
        AppendIfSet(*array, deviceN.attributes);
        return array;
    }
    }
    // The switch has no default. `type` is a public field and can be given a value outside the
    // families, which then ends here.
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

// The typed counterpart of Components, which counts on raw objects while a space is still being
// read.
unsigned GetComponentCount(const ColorSpace& space)
{
    switch (space.type) {
    case ColorSpace::TYPE_DEVICE_GRAY:
    case ColorSpace::TYPE_CAL_GRAY:
    case ColorSpace::TYPE_INDEXED:
    case ColorSpace::TYPE_SEPARATION:
        return 1;
    case ColorSpace::TYPE_DEVICE_RGB:
    case ColorSpace::TYPE_CAL_RGB:
    case ColorSpace::TYPE_LAB:
        return 3;
    case ColorSpace::TYPE_DEVICE_CMYK:
        return 4;
    case ColorSpace::TYPE_ICCBASED:
        return space.iccBased.profile.IsEmpty() ? 0 : space.iccBased.profile->n;
    case ColorSpace::TYPE_DEVICE_N:
        return static_cast<unsigned>(space.deviceN.names.size());
    // Covers Pattern and any `type` value outside the enumerators; unlike SaveSerialize, this does
    // not throw for the latter.
    default:
        return 0;
    }
}

// Nested spaces come through here too, so a direct array inside another space runs the reading
// constructor again, with a nesting walk of its own where its family needs one.
ColorSpace::Ptr ColorSpace::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKinds<ColorSpace>(document, object, check, {COS::OBJ_NAME, COS::OBJ_ARRAY});
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
