#include "DOD/ADP/StreamBase.h"

#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// The raw object whose data the next typed stream built from it on this
// thread takes; null when there is none.
thread_local COS::Object* tHandedOver = nullptr;

} // namespace

StreamBase::DataHandOver::DataHandOver(COS::Object& raw) noexcept : m_previous(tHandedOver)
{
    tHandedOver = &raw;
}

StreamBase::DataHandOver::~DataHandOver()
{
    tHandedOver = m_previous;
}

StreamBase::StreamBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_LARGE, document, object)
{
    if (object->type != COS::OBJ_STREAM)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (tHandedOver && tHandedOver == object.get()) {
        // Taken once: another stream built from the same object copies.
        COS::Object* raw = tHandedOver;
        tHandedOver = nullptr;
        Data.swap(raw->value);
    } else {
        Data = object->value;
    }
}

COS::ObjectPtr StreamBase::SaveSerialize() const
{
    auto stream = std::make_shared<COS::Object>();
    stream->MakeStream(Data);
    if (StoredFilter) {
        stream->dictionary.Set("Filter", std::make_shared<COS::Object>(*StoredFilter));
        if (StoredDecodeParms)
            stream->dictionary.Set("DecodeParms", std::make_shared<COS::Object>(*StoredDecodeParms));
    }
    return stream;
}

void StreamBase::SetStoredData(Std::String bytes, COS::ConstObjectPtr filter, COS::ConstObjectPtr decodeParms)
{
    if (!filter)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Data.swap(bytes);
    StoredFilter = std::move(filter);
    StoredDecodeParms = std::move(decodeParms);
}

bool StreamBase::IsStorageKey(const Std::String& key)
{
    return key == "Length" || key == "Filter" || key == "DecodeParms" || key == "DecodeParams" || key == "DL";
}

StreamBase::Print StreamBase::PrintOf(const Std::String& bytes)
{
    Print print;
    print.size = bytes.size();
    print.digest = std::hash<std::string_view>()(std::string_view(bytes.data(), bytes.size()));
    return print;
}

namespace {

COS::ConstObjectPtr DecodeParmsOf(const COS::Object& stream)
{
    COS::ConstObjectPtr parms = stream.dictionary.Get("DecodeParms");
    return parms ? parms : stream.dictionary.Get("DecodeParams");
}

COS::ObjectPtr CopyOf(const COS::ConstObjectPtr& object)
{
    return object ? std::make_shared<COS::Object>(*object) : COS::ObjectPtr();
}

bool SameEntry(const COS::ConstObjectPtr& a, const COS::ConstObjectPtr& b)
{
    if (!a || !b)
        return !a && !b;
    return a->IsEqual(*b);
}

} // namespace

StreamBase::StoredForm StreamBase::NoteStored(const COS::Object& stored)
{
    StoredForm form;
    form.stored = PrintOf(stored.value);
    form.filter = CopyOf(stored.dictionary.Get("Filter"));
    form.decodeParms = CopyOf(DecodeParmsOf(stored));
    return form;
}

bool StreamBase::HasColorSpace(const COS::Object& stream)
{
    return stream.dictionary.Get("ColorSpace") != nullptr;
}

void StreamBase::NoteDecoded(StoredForm& form, const COS::Object& decoded, bool hadColorSpace)
{
    form.decoded = PrintOf(decoded.value);
    if (!hadColorSpace)
        form.addedColorSpace = CopyOf(decoded.dictionary.Get("ColorSpace"));
}

bool StreamBase::HoldsDecodedData(const StoredForm& form, const COS::Object& saved)
{
    // A stream whose class wrote a filter of its own holds no decoded data.
    return saved.type == COS::OBJ_STREAM && !saved.dictionary.Get("Filter") && PrintOf(saved.value) == form.decoded;
}

bool StreamBase::TakeStoredBytes(const StoredForm& form, COS::Object& saved, COS::Object& current)
{
    if (current.type != COS::OBJ_STREAM || PrintOf(current.value) != form.stored)
        return false;
    const COS::ConstObjectPtr filter = current.dictionary.Get("Filter");
    const COS::ConstObjectPtr parms = DecodeParmsOf(current);
    if (!SameEntry(filter, form.filter) || !SameEntry(parms, form.decodeParms))
        return false;
    saved.value.swap(current.value);
    saved.dictionary.Erase("DecodeParams");
    saved.dictionary.Set("Filter", CopyOf(filter));
    saved.dictionary.Set("DecodeParms", CopyOf(parms));
    saved.dictionary.Set("DL", CopyOf(current.dictionary.Get("DL")));
    if (form.addedColorSpace) {
        const COS::ConstObjectPtr written = saved.dictionary.Get("ColorSpace");
        if (written && written->IsEqual(*form.addedColorSpace))
            saved.dictionary.Erase("ColorSpace");
    }
    return true;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
