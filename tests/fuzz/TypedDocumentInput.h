#pragma once
// Fuzz input opened as a typed document: arbitrary bytes as a PDF file (an
// encrypted one with the empty user password), with the typed object layer
// started once per process. A file that does not open gives no document.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace FuzzSupport {

struct TypedDocumentInput {
    std::string bytes;
    Corvanta::DOD::ADP::FileEngine::References objects;
    std::unique_ptr<Corvanta::DOD::ADP::Document> document;

    explicit TypedDocumentInput(std::string input) : bytes(std::move(input))
    {
        using namespace Corvanta::DOD;
        static const bool started = [] {
            if (ADP::Initialize(Util::U8String()).Failed()) {
                std::fprintf(stderr, "cannot start the typed object layer\n");
                std::abort();
            }
            return true;
        }();
        (void)started;

        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        ADP::FileEngine::Ptr engine;
        COS::SecurityHandler::Ptr handler;
        try {
            try {
                engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
            } catch (const Error& e) {
                if (e.Code() != ERR_PDF_NO_SEC_HANDLER)
                    return;
                handler = std::make_shared<COS::StandardSecurityHandler>("");
                engine = ADP::COSFileEngine::Open(stream, handler, 0, COS::Options());
            }
            engine->GetExistingIndirectObjects(objects);
            document = std::make_unique<ADP::Document>(engine, stream, handler, nullptr, 0);
        } catch (const Error&) {
            document.reset();
        }
    }

    // Calls `visit(document, reference)` for the first `most` indirect
    // objects (a bound keeps each run short); nothing when the file did not
    // open.
    template <typename Visit> void ForEachObject(std::size_t most, Visit visit)
    {
        if (!document)
            return;
        std::size_t n = 0;
        for (const auto& numbers : objects) {
            if (++n > most)
                break;
            visit(*document, std::make_shared<Corvanta::DOD::COS::Object>(numbers.first, numbers.second));
        }
    }
};

} // namespace FuzzSupport
