// Opens arbitrary bytes as a PDF file (an encrypted one with the empty user
// password) in the typed document and reads every
// object that looks like a colour space (an array or name of a family) or a
// function (a dictionary or stream with FunctionType) as one, with the
// spaces given directly in dictionaries too. Any failure must be a clean
// DOD::Error; whatever loads is written, and the written form loads again
// to the same form.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Function.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"

#include "TypedDocumentInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace Corvanta::DOD;

namespace {

// A bound on the objects read per input keeps each run short.
constexpr std::size_t kMaxObjects = 500;

[[noreturn]] void Fail(const char* what, const COS::Object& written)
{
    std::string text;
    COS::ReaderWriter(std::make_shared<IO::StringBuffer>(text), nullptr, PDF_VERSION_1_7, false).WriteObject(written);
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::abort();
}

bool IsFamilyName(const COS::ConstObjectPtr& o)
{
    static const std::set<std::string> names = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray", "CalRGB",
                                                "Lab",        "ICCBased",  "Indexed",    "Pattern", "Separation",
                                                "DeviceN",    "G",         "RGB",        "CMYK",    "I"};
    return o && o->type == COS::OBJ_NAME && names.count(o->value);
}

void CheckSpace(ADP::Document& doc, const ADP::ColorSpacePtr& cs)
{
    if (cs.IsEmpty())
        return;
    try {
        ADP::GetComponentCount(*cs.operator->());
    } catch (const Error&) {
    }
    const COS::ObjectPtr written = cs->SaveSerialize();
    COS::ObjectPtr again;
    try {
        again = ADP::ColorSpace(doc, written).SaveSerialize();
    } catch (const Error&) {
        Fail("a written colour space does not load", *written);
    }
    if (!again->IsEqual(*written))
        Fail("a written colour space loads to another form", *written);
}

void CheckFunction(ADP::Document& doc, const ADP::FunctionPtr& f)
{
    if (f.IsEmpty())
        return;
    const COS::ObjectPtr written = f->SaveSerialize();
    COS::ObjectPtr again;
    try {
        again = ADP::Function(doc, written).SaveSerialize();
    } catch (const Error&) {
        Fail("a written function does not load", *written);
    }
    if (!again->IsEqual(*written))
        Fail("a written function loads to another form", *written);
}

void ReadAll(std::string bytes)
{
    FuzzSupport::TypedDocumentInput input(std::move(bytes));
    input.ForEachObject(kMaxObjects, [](ADP::Document& document, const COS::ObjectPtr& referenceObject) {
        ADP::Document* doc = &document;
        COS::ObjectPtr raw;
        try {
            if (doc->GetCOSObject(*referenceObject, raw).Failed() || !raw)
                return;
        } catch (const Error&) {
            return;
        }
        try {
            if ((raw->type == COS::OBJ_ARRAY && raw->array.Size() > 0 && IsFamilyName(raw->array[0])) ||
                IsFamilyName(raw))
                CheckSpace(*doc, ADP::ColorSpace::Create(*doc, referenceObject, true));
            else if ((raw->type == COS::OBJ_DICTIONARY || raw->type == COS::OBJ_STREAM) &&
                     raw->dictionary.Get("FunctionType"))
                CheckFunction(*doc, ADP::Function::Create(*doc, referenceObject, true));
        } catch (const Error&) {
        }
        if (raw->type != COS::OBJ_DICTIONARY && raw->type != COS::OBJ_STREAM)
            return;
        // Spaces and functions given directly (images, shadings).
        for (const char* key : {"ColorSpace", "CS"}) {
            const COS::ConstObjectPtr direct = raw->dictionary.Get(key);
            if (!direct || direct->type == COS::OBJ_REFERENCE)
                continue;
            try {
                CheckSpace(*doc, ADP::ColorSpace::Create(*doc, direct, false));
            } catch (const Error&) {
            }
        }
        const COS::ConstObjectPtr function = raw->dictionary.Get("Function");
        if (function && function->type == COS::OBJ_DICTIONARY) {
            try {
                CheckFunction(*doc, ADP::Function::Create(*doc, function, false));
            } catch (const Error&) {
            }
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAll(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
