/*
 * Runs the tests a typed class declares and supplies the matrix and error helpers its field
 * templates call. Create asks Accepts, which answers false for a mismatch, while Load calls Verify
 * before reading any key, so a mismatch there throws.
 */
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

bool Test::Accepts(Document& document, const COS::ConstObjectPtr& object) const
{
    // A FixedName entry is only written, so it matches everything.
    if (!tested)
        return true;
    try {
        if (kind == DICTIONARY_KIND)
            return GetDictionaryType(document, object, group) == type;
        return CheckDictionaryNameValue(document, object, key, value, false, !required) ||
               (alt && CheckDictionaryNameValue(document, object, key, alt, false, !required));
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // An entry that cannot be read does not pass.
        return false;
    }
}

void Test::Verify(Document& document, const COS::ConstObjectPtr& object) const
{
    if (!tested)
        return;
    if (kind == DICTIONARY_KIND) {
        if (GetDictionaryType(document, object, group) != type)
            throw Error(error, CORVANTA_HERE);
        return;
    }
    // The alternative name is tried first without throwing, because the main check throws on a
    // mismatch: with XObjectType, /Xobject returns here and /XObject passes below.
    if (alt && CheckDictionaryNameValue(document, object, key, alt, false, !required))
        return;
    CheckDictionaryNameValue(document, object, key, value, true, !required);
}

namespace Detail {

bool ReadMatrix(Document& document, const COS::ConstObjectPtr& value, Matrix& m, bool strict)
{
    // Reading into a local array leaves `m` as it was when the read fails.
    double values[6];
    if (!GetArrayOfDouble(document, value, values, 6, strict))
        return false;
    m.SetTo(values);
    return true;
}

COS::ObjectPtr MakeMatrix(const Matrix& m)
{
    double values[6];
    m.Fill(values);
    return MakeArrayOfDouble(values, 6);
}

void Missing(ErrorCode code)
{
    throw Error(code, CORVANTA_HERE);
}

void BadEnum(long long value)
{
    // Reached on saving when a member holds a value its name table lacks; the error carries that
    // number.
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(value));
}

} // namespace Detail

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
