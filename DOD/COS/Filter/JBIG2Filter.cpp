#include "DOD/COS/Filter/JBIG2Filter.h"

#include "DOD/COS/Filter/JBIG2Stream.h"
#include "DOD/COS/Filter/ScratchBuffer.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/MemBuffer.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

// Resolution written into coded pages: 3800 dots per metre, about 96.5 dpi.
constexpr std::uint32_t kDotsPerMetre = 3800;

// The decoded globals stream's data.
Std::String GlobalSegments(const Object& reference, const IndirectObjectSource* document)
{
    if (reference.type != OBJ_REFERENCE)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(reference.type));
    const DocPtr doc(document);
    const ObjectPtr globals = doc->ReadIndirectObject(reference.objNum, reference.genNum);
    if (!globals || globals->type != OBJ_STREAM)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, globals ? static_cast<std::int64_t>(globals->type) : 0);
    if (const auto* decoder = dynamic_cast<const StreamDecodingSource*>(document)) {
        decoder->DecodeIndirectObject(*globals);
    } else if (globals->dictionary.Get("Filter")) {
        throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE);
    }
    return globals->value;
}

} // namespace

void JBIG2Encode(Std::String& data, ObjectPtr&, const std::uint32_t width, const std::uint32_t height,
                 const std::uint8_t bitsPerComponent)
{
    const std::uint64_t bits = std::uint64_t(width) * height * bitsPerComponent;
    if (std::uint64_t(data.size()) * 8 < bits)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);

    // The coded page is smaller than the bitmap but for pathological input;
    // the scratch buffer starts at its default size anyway.
    ScratchBuffer buffer(data.size() + data.size() / 4 + 4096);
    Jbig2Stream stream(std::make_shared<IO::ConstStringBuffer>(data),
                       std::make_shared<IO::MemBuffer>(buffer.Data(), buffer.Size()));
    const auto check = [](long result) {
        if (result != 0)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE, result);
    };
    check(stream.Start());
    check(stream.SetWidth(width));
    check(stream.SetHeight(height));
    check(stream.SetDpmX(kDotsPerMetre));
    check(stream.SetDpmY(kDotsPerMetre));
    stream.SetInvert(true);
    check(stream.Compress());
    check(stream.CompressEnd());
    check(stream.Export());
    check(stream.DocumentEnd());
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(stream.BytesWritten()));
}

void JBIG2Decode(Std::String& data, ConstObjectPtr decodeParms, const IndirectObjectSource* document)
{
    // The globals first: decoding them runs other filters, which take the
    // scratch buffer themselves.
    Std::String joined;
    const Std::String* coded = &data;
    if (decodeParms && (decodeParms->type == OBJ_DICTIONARY || decodeParms->type == OBJ_STREAM)) {
        if (const ConstObjectPtr globals = decodeParms->dictionary.Get("JBIG2Globals")) {
            joined = GlobalSegments(*globals, document);
            joined += data;
            coded = &joined;
        }
    }

    const auto check = [](long result) {
        if (result != 0)
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, result);
    };
    Jbig2Stream stream(std::make_shared<IO::ConstStringBuffer>(*coded), IO::MemBuffer::Ptr());
    check(stream.DocumentStart());
    check(stream.GetProperties());

    // The page's size is known before anything is decoded: it must fit the
    // output limit, and the scratch buffer is sized to it.
    const std::uint64_t size = (std::uint64_t(stream.Width()) + 7) / 8 * stream.Height();
    if (size > GetOutputLimit())
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(size));
    // Nor may it be far larger than what its regions paint: a few bytes
    // declaring a huge blank page make no image.
    if (!stream.Plausible())
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE, static_cast<std::int64_t>(size));
    ScratchBuffer buffer(static_cast<std::size_t>(size));
    stream.SetOutput(std::make_shared<IO::MemBuffer>(buffer.Data(), buffer.Size()));
    stream.SetInvert(true);
    check(stream.Decompress());
    check(stream.DocumentEnd());
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(stream.BytesWritten()));
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
