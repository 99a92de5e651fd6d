/*
 * Reads a halftone into the members of its type and writes it back without losing entries.
 * VisitTypeFields is the one table of keys and members, used by the constructor to read and by
 * WriteModelled to write, so the two stay in step. At the end of loading, the constructor writes
 * the members out once and compares that with the source dictionary to find what has to be kept
 * raw. SaveSerialize repeats the same writing and adds the kept entries. Create tests the kind and
 * /Type before it binds a pointer.
 */
#include "DOD/ADP/Halftone.h"

#include "DOD/ADP/CreateOfKinds.h"
#include "DOD/ADP/KeptAsRead.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

bool IsHalftoneType(long long type)
{
    return type == 1 || type == 5 || type == 6 || type == 10 || type == 16;
}

// The types whose data is a threshold table. This decides between stream and dictionary for
// halftones made in code; one that was read keeps the kind it had.
bool IsThresholdType(long long type)
{
    return type == 6 || type == 10 || type == 16;
}

const Kit::Test& TypeTest()
{
    // Built on first use and then shared by the constructor and Create, so both judge /Type by the
    // same test.
    static const Kit::Test test = Kit::TypeName("Halftone");
    return test;
}

// The keys of a type 5 halftone that are not colorants.
bool IsType5Key(const Std::String& key)
{
    // Colorant names share the dictionary with these keys, so a new type 5 key has to be added
    // here or it would be tried as a colorant.
    return key == "Type" || key == "HalftoneType" || key == "HalftoneName" || key == "Default";
}

} // namespace

// Every key of the halftone's type with its member; the keys of one form
// after another are asked with the check set, so that one value fills at
// most one of them.
template <typename Self, typename Visit> void Halftone::VisitTypeFields(Self& self, Visit&& visit)
{
    const Kit::RefRule unchecked = Kit::Ref();
    const Kit::RefRule checked = Kit::Ref(Kit::Check);
    const auto transfer = [&](auto& group) {
        // One key, two members: a dictionary or stream fills the function, a name fills the other.
        // On writing, the one that is set supplies the key.
        visit("TransferFunction", group.transferFunction, checked);
        visit("TransferFunction", group.transferFunctionName, checked);
    };
    // Self is const when writing and not when reading. Type 0 visits nothing, so its type-specific
    // entries are all left to Unmodelled.
    switch (self.halftoneType) {
    case 1:
        visit("Frequency", self.type1.frequency, unchecked);
        visit("Angle", self.type1.angle, unchecked);
        visit("SpotFunction", self.type1.spotFunction, checked);
        visit("SpotFunction", self.type1.spotFunctionName, checked);
        visit("AccurateScreens", self.type1.accurateScreens, unchecked);
        transfer(self.type1);
        break;
    case 5:
        visit("Default", self.type5.defaultHalftone, checked);
        break;
    case 6:
        visit("Width", self.type6.width, unchecked);
        visit("Height", self.type6.height, unchecked);
        transfer(self.type6);
        break;
    case 10:
        visit("Xsquare", self.type10.xSquare, unchecked);
        visit("Ysquare", self.type10.ySquare, unchecked);
        transfer(self.type10);
        break;
    case 16:
        visit("Width", self.type16.width, unchecked);
        visit("Height", self.type16.height, unchecked);
        visit("Width2", self.type16.width2, unchecked);
        visit("Height2", self.type16.height2, unchecked);
        transfer(self.type16);
        break;
    default:
        break;
    }
}

Halftone::Halftone() : CommonProperties(PRIORITY_LARGE) {}

Halftone::Halftone(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_LARGE, document, object)
{
    // Both flags have to be set before WriteModelled runs at the end of this constructor, since it
    // picks stream or dictionary from them.
    m_read = true;
    m_stream = object->type == COS::OBJ_STREAM;
    if (!m_stream && object->type != COS::OBJ_DICTIONARY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    TypeTest().Verify(document, object);
    const COS::Dictionary& raw = object->dictionary;

    if (const COS::ConstObjectPtr typeValue = raw.Get("HalftoneType")) {
        long long type = 0;
        // A number outside the list, such as 7, is an error, but a value that is not a number
        // leaves the type at 0 and loading goes on.
        if (GetInteger(document, typeValue, type, false)) {
            if (!IsHalftoneType(type))
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            halftoneType = static_cast<std::int32_t>(type);
        }
    }
    if (const COS::ConstObjectPtr name = raw.Get("HalftoneName"))
        halftoneName = Kit::UnlessDamaged([&] { return ByteString::Create(document, name, false); });

    // Runs after the type is known, because halftoneType selects the keys that are visited.
    VisitTypeFields(*this, [&](const char* key, auto& member, const Kit::RefRule& rule) {
        if (const COS::ConstObjectPtr value = raw.Get(key))
            Kit::Detail::Read(document, value, member, rule);
    });
    if (halftoneType == 5) {
        for (std::size_t i = 0; i < raw.Size(); ++i) {
            const COS::Dictionary::DicItem& item = raw[i];
            if (!item.object || IsType5Key(item.key))
                continue;
            // Create is called with the check on, so an entry that is not a halftone gives an
            // empty pointer. It is then left out of the colorants and stays among the raw entries.
            Ptr colorant = Kit::UnlessDamaged([&] { return Create(document, item.object, true); });
            if (!colorant.IsEmpty())
                type5.colorants.Entries[item.key] = colorant;
        }
    }
    if (m_stream)
        data = object->value;

    // Has to come last: an entry counts as reproduced only if its member is already filled. A
    // member filled after this point would have its raw value kept as well.
    KeepUnreproduced(raw, WriteModelled()->dictionary, m_stream, Unmodelled);
}

COS::ObjectPtr Halftone::WriteModelled() const
{
    auto out = std::make_shared<COS::Object>();
    // A halftone read keeps its kind, even a threshold halftone a producer
    // wrote as a dictionary.
    if (m_read ? m_stream : IsThresholdType(halftoneType))
        out->MakeStream(data);
    else
        out->MakeDictionary();
    COS::Dictionary& d = out->dictionary;
    d.Set("Type", MakeName("Halftone"));
    // Type 0 means that no usable number was given, so no key is made up for it; a value of
    // another kind returns through Unmodelled.
    if (halftoneType != 0)
        d.Set("HalftoneType", MakeInteger(halftoneType));
    Serialize(*out, "HalftoneName", halftoneName);
    VisitTypeFields(*this, [&](const char* key, const auto& member, const Kit::RefRule& rule) {
        Kit::Detail::Write(*out, key, member, rule);
    });
    if (halftoneType == 5) {
        for (const auto& colorant : type5.colorants.Entries)
            Serialize(*out, colorant.first, colorant.second);
    }
    return out;
}

COS::ObjectPtr Halftone::SaveSerialize() const
{
    // A type the reading refuses would make the written halftone unreadable.
    if (halftoneType != 0 && !IsHalftoneType(halftoneType))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    COS::ObjectPtr out = WriteModelled();
    // Kept entries go in after the modelled ones, as they were chosen by comparison with that same
    // output.
    WriteKept(Unmodelled, out->dictionary);
    return out;
}

Halftone::Ptr Halftone::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    // A missing value is not an error here; the caller gets an empty pointer, as it does for an
    // object of the wrong /Type.
    if (!object)
        return Ptr();
    if (object->type == COS::OBJ_DICTIONARY || object->type == COS::OBJ_STREAM) {
        if (!TypeTest().Accepts(document, object))
            return Ptr();
    } else if (object->type == COS::OBJ_REFERENCE && check) {
        COS::ObjectPtr target;
        try {
            // The skeleton is enough to test kind and /Type, so the halftone itself is not built.
            // This also lets a type 5 halftone that refers to itself be bound without recursion.
            if (document.GetCOSObjectSkeleton(*object, target).Failed() || !target ||
                (target->type != COS::OBJ_DICTIONARY && target->type != COS::OBJ_STREAM) ||
                !TypeTest().Accepts(document, target))
                return Ptr();
        } catch (const Error& caught) {
            // Failures of the machine are passed on, because returning an empty pointer for them
            // would make a good halftone look like a wrong one. Other errors count as a failed
            // test.
            RethrowMachineFailure(caught);
            return Ptr();
        }
    }
    // The reference, when there is one, has been tested above.
    return CreateOfKinds<Halftone>(document, object, false, {COS::OBJ_DICTIONARY, COS::OBJ_STREAM});
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
