// Opens arbitrary bytes as a PDF file, tolerantly and strictly (an encrypted
// one with the standard security handler), and reads and decodes every
// object the table lists. Any failure must be a clean
// DOD::Error: no crash, no hang, no other exception.

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/Error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

// A bound on the objects read per input keeps each run short.
constexpr unsigned long kMaxObjects = 2000;

Document::Ptr Open(const std::string& data, bool strict, SecurityHandler::Ptr handler)
{
    Options options;
    return std::make_shared<Document>(std::make_shared<IO::ConstStringBuffer>(data), strict, handler, 4, options);
}

void ReadAll(const std::string& data, bool strict)
{
    Document::Ptr doc;
    try {
        doc = Open(data, strict, nullptr);
    } catch (const Error& e) {
        if (e.Code() != ERR_PDF_NO_SEC_HANDLER)
            return;
        // An encrypted file: the empty user password opens most, the owner
        // password of the seeds the others.
        for (const char* password : {"", "o"}) {
            try {
                doc = Open(data, strict, std::make_shared<StandardSecurityHandler>(password));
                break;
            } catch (const Error&) {
            }
        }
        if (!doc)
            return;
    }
    Document::References objects;
    doc->GetExistingIndirectObjects(objects, 0, kMaxObjects);
    for (const auto& r : objects) {
        try {
            doc->ReadIndirectObjectSkeleton(r.first, r.second);
            ObjectPtr o = doc->ReadIndirectObject(r.first, r.second);
            if (o->type == OBJ_STREAM)
                doc->DecodeIndirectObject(*o);
        } catch (const Error&) {
        }
    }
    // Table changes and their undo on whatever was loaded.
    try {
        doc->TakeSnapshot();
        ObjectNumber n = 0;
        GenerationNumber g = 0;
        doc->CreateIndirectObject(n, g, false);
        if (!objects.empty())
            doc->DeleteIndirectObject(objects.back().first, objects.back().second);
        doc->Undo(true);
        doc->Redo();
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        if (Initialize(Util::U8String(), 1 << 20).Failed()) {
            std::fprintf(stderr, "cannot start the object layer\n");
            std::abort();
        }
        return true;
    }();
    (void)started;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAll(bytes, false);
    ReadAll(bytes, true);
    return 0;
}
