/*
 * Reads an inline image from a raw operator holding a dictionary and the sample bytes, checks it,
 * and writes it back with abbreviated keys where they exist. The constructor fills the fields
 * first and then uses GetSampleBytes to test the data against them. Two snapshots let unchanged
 * content be written as it was: the Indexed array as read, and the stored operator given to
 * KeepStoredForm. Both rest on ColorSpaceState, which notices a colour space edited in place
 * behind an unchanged pointer.
 */
#include "DOD/ADP/Content/Operator_BI_ID_EI.h"

#include "DOD/ADP/Content/OperandReader.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/MachineFailure.h"

#include <limits>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

namespace {

// Takes the wide integer so that the test comes before the value is narrowed to eight bits; 264
// would otherwise turn into 8 and pass.
bool ValidBits(std::int64_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

} // namespace

Operator_BI_ID_EI::Operator_BI_ID_EI(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_BI_ID_EI)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(COS::Content::kInlineImageName);
    r.Count(2);
    // Also rejects a null operand, which At on the next line would dereference unchecked.
    r.Expect(0, COS::OBJ_DICTIONARY);
    const COS::Dictionary& dict = r.At(0).dictionary;
    auto entry = [&](const char* full, const char* abbreviation, COS::ObjectType type) -> const COS::Object* {
        COS::ConstObjectPtr o = dict.GetAny(full, abbreviation ? abbreviation : "");
        if (!o)
            return nullptr;
        if (o->type != type)
            r.Fail(ERR_PDF_SYNTAX);
        return o.get();
    };
    // The range is tested on the 64-bit value: -1 stored directly in the unsigned field would
    // become 4294967295. A missing entry leaves the field at its initial value.
    auto size = [&](const char* full, const char* abbreviation, std::uint32_t& field) {
        if (const COS::Object* o = entry(full, abbreviation, COS::OBJ_NUMERIC)) {
            const std::int64_t v = IntegerValue(*o);
            if (v < 0 || v > std::numeric_limits<std::int32_t>::max())
                r.Fail(ERR_PDF_SYNTAX);
            field = static_cast<std::uint32_t>(v);
        }
    };

    if (const COS::Object* o = entry("BitsPerComponent", "BPC", COS::OBJ_NUMERIC)) {
        const std::int64_t bits = IntegerValue(*o);
        if (!ValidBits(bits))
            r.Fail(ERR_PDF_SYNTAX);
        bitsPerComponent = static_cast<std::uint8_t>(bits);
    }
    if (COS::ConstObjectPtr cs = dict.GetAny("ColorSpace", "CS")) {
        if (cs->type == COS::OBJ_ARRAY) {
            // The document-free reading also takes one-element device
            // arrays such as [/DeviceRGB]; an inline image's array must be
            // Indexed.
            ColorSpace::Ptr space(new ColorSpace(cs));
            if (space->type != ColorSpace::TYPE_INDEXED)
                r.Fail(ERR_PDF_SYNTAX);
            colorSpace = space;
            // Keeps a copy of the array together with the state of the space built from it, so
            // that SaveSerialize can write the array as it was read for as long as the space has
            // not changed.
            auto read = std::make_shared<ReadIndexed>();
            read->state = ColorSpaceState::Of(colorSpace);
            read->array = std::make_shared<const COS::Object>(*cs);
            m_readIndexed = std::move(read);
        } else if (cs->type == COS::OBJ_NAME) {
            // Only a device name is resolved here. Any other name is kept as text, and its
            // component count stays unknown.
            if (COS::IsCSNameDevice(cs->value, true))
                colorSpace = ColorSpace::Ptr(new ColorSpace(cs));
            else
                colorSpaceName = cs->value;
        } else {
            r.Fail(ERR_PDF_SYNTAX);
        }
    }
    size("Height", "H", height);
    size("Width", "W", width);
    if (const COS::Object* o = entry("Decode", "D", COS::OBJ_ARRAY)) {
        decode.reserve(o->array.Size());
        for (std::size_t k = 0; k < o->array.Size(); ++k) {
            if (!o->array[k])
                r.Fail(ERR_PDF_SYNTAX);
            decode.push_back(o->array[k]->ToDouble());
        }
    }
    if (const COS::Object* o = entry("ImageMask", "IM", COS::OBJ_BOOLEAN))
        imageMask = o->ToBoolean();
    if (const COS::Object* o = entry("Intent", nullptr, COS::OBJ_NAME))
        intent = o->value;
    if (const COS::Object* o = entry("Interpolate", "I", COS::OBJ_BOOLEAN))
        interpolate = o->ToBoolean();
    data = r.Bytes(1);

    // Samples the renderer would read beyond the data are damage, not
    // something to pad silently.
    const std::int64_t needed = GetSampleBytes();
    if (needed > 0 && static_cast<std::uint64_t>(needed) > data.size())
        r.Fail(ERR_PDF_OBJECT_DAMAGED);
}

// Returns the bytes the samples take up, or -1 when the number of components is unknown. A mask
// counts as one component whatever its colour space. Each row is padded to whole bytes: 10 pixels
// of one component at 1 bit are 10 bits, (10 + 7) / 8 = 2 bytes, so 3 rows take 6 bytes.
std::int64_t Operator_BI_ID_EI::GetSampleBytes() const
{
    std::int64_t components;
    if (imageMask)
        components = 1;
    else if (!colorSpace.IsEmpty())
        components = GetComponentCount(*colorSpace.operator->());
    else
        return -1;
    if (components == 0)
        return -1;
    // Width and height are below 2^32 and the bits at most 255, so the row's
    // bit count fits 64 bits; the product with the height may not.
    const std::int64_t rowBits = static_cast<std::int64_t>(width) * components * bitsPerComponent;
    std::int64_t total = 0;
    // On overflow the largest value is returned, which no real data can reach, so the constructor
    // reports damage instead of comparing with a wrapped product.
    if (__builtin_mul_overflow((rowBits + 7) / 8, static_cast<std::int64_t>(height), &total))
        return std::numeric_limits<std::int64_t>::max();
    return total;
}

void Operator_BI_ID_EI::SaveSerialize(COS::Content::Operator& out) const
{
    auto dict = std::make_shared<COS::Object>();
    dict->MakeDictionary();
    COS::Dictionary& d = dict->dictionary;
    d.Set("BPC", std::make_shared<COS::Object>(static_cast<long long>(bitsPerComponent)));
    // A name that was kept as text takes precedence over a resolved space.
    if (!colorSpaceName.empty()) {
        d.Set("CS", std::make_shared<COS::Object>(colorSpaceName, true));
    } else if (!colorSpace.IsEmpty()) {
        switch (colorSpace->type) {
        case ColorSpace::TYPE_DEVICE_GRAY:
            d.Set("CS", std::make_shared<COS::Object>("G", true));
            break;
        case ColorSpace::TYPE_DEVICE_RGB:
            d.Set("CS", std::make_shared<COS::Object>("RGB", true));
            break;
        case ColorSpace::TYPE_DEVICE_CMYK:
            d.Set("CS", std::make_shared<COS::Object>("CMYK", true));
            break;
        case ColorSpace::TYPE_INDEXED:
            // The copied array is used only while the space is the same object with the same
            // content; otherwise the space is serialized afresh.
            if (m_readIndexed && m_readIndexed->state.Holds(colorSpace))
                d.Set("CS", std::make_shared<COS::Object>(*m_readIndexed->array));
            else
                d.Set("CS", colorSpace->SaveSerialize());
            break;
        default:
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        }
    }
    d.Set("H", std::make_shared<COS::Object>(static_cast<long long>(height)));
    d.Set("W", std::make_shared<COS::Object>(static_cast<long long>(width)));
    if (!decode.empty())
        d.Set("D", OperandWriter::MakeRealArray(decode));
    if (imageMask)
        d.Set("IM", std::make_shared<COS::Object>(true));
    if (!intent.empty())
        d.Set("Intent", std::make_shared<COS::Object>(intent, true));
    if (interpolate)
        d.Set("I", std::make_shared<COS::Object>(true));

    // The writer clears `out`, so it is made only once the dictionary is complete. An error thrown
    // while the colour space is written leaves `out` as it was.
    OperandWriter w(out, COS::Content::kInlineImageName);
    w.Add(std::move(dict));
    w.String(data);
}

Operator_BI_ID_EI::ColorSpaceState Operator_BI_ID_EI::ColorSpaceState::Of(const ColorSpace::Ptr& current)
{
    ColorSpaceState state;
    state.space = current;
    if (!current.IsEmpty())
        state.form = current->SaveSerialize();
    return state;
}

// True only for the same object with the same serialized form. A different object with equal
// content counts as changed.
bool Operator_BI_ID_EI::ColorSpaceState::Holds(const ColorSpace::Ptr& current) const
{
    if (current.GetRef() != space.GetRef())
        return false;
    if (current.IsEmpty())
        return true;
    try {
        return form && current->SaveSerialize()->IsEqual(*form);
    } catch (const Error& caught) {
        // Errors that this call does not throw again are treated as a change.
        RethrowMachineFailure(caught);
        // Whoever writes the space meets the same failure and reports it.
        return false;
    }
}

// Records the current fields beside `stored`. Only the data is compared with it, so the caller
// must pass the form these fields really stand for; null drops the record.
void Operator_BI_ID_EI::KeepStoredForm(std::shared_ptr<const COS::Content::Operator> stored)
{
    if (!stored) {
        m_recorded.reset();
        return;
    }
    auto r = std::make_shared<Recorded>();
    // When the stored operand already holds the same bytes, no second copy of the data is kept.
    // This must be read before `stored` is moved from below.
    r->dataIsStored = stored->operands.size() == 2 && stored->operands[1] && stored->operands[1]->value == data;
    if (!r->dataIsStored)
        r->data = data;
    r->stored = std::move(stored);
    r->bitsPerComponent = bitsPerComponent;
    r->colorSpaceName = colorSpaceName;
    r->colorSpace = ColorSpaceState::Of(colorSpace);
    r->height = height;
    r->width = width;
    r->decode = decode;
    r->imageMask = imageMask;
    r->intent = intent;
    r->interpolate = interpolate;
    // Assigned last, so an exception while the snapshot is built leaves the previous record in
    // place.
    m_recorded = std::move(r);
}

// Returns the stored operator if no recorded field differs, else null. The record owns the result,
// so it must not be used after KeepStoredForm replaces that record.
const COS::Content::Operator* Operator_BI_ID_EI::GetUnchangedStoredForm() const
{
    const Recorded* r = m_recorded.get();
    if (!r)
        return nullptr;
    const std::string& recordedData = r->dataIsStored ? r->stored->operands[1]->value : r->data;
    // The sample bytes are compared last, so a change in any other field spares that comparison.
    const bool unchanged = r->bitsPerComponent == bitsPerComponent && r->colorSpaceName == colorSpaceName &&
                           r->colorSpace.Holds(colorSpace) && r->height == height && r->width == width &&
                           r->decode == decode && r->imageMask == imageMask && r->intent == intent &&
                           r->interpolate == interpolate && recordedData == data;
    return unchanged ? r->stored.get() : nullptr;
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
