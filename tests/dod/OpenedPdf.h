#pragma once
// A PDF file's bytes opened in the typed document, for real-file tests that
// read a file, change it and save it (the bytes grow by an incremental
// save).

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Document.h"
#include "DOD/IO/StringBuffer.h"

#include <memory>
#include <string>

namespace TypedRoundTrip {

struct OpenedPdf {
    std::string bytes;
    Corvanta::DOD::IO::Stream::Ptr stream;
    Corvanta::DOD::ADP::FileEngine::Ptr engine;
    std::unique_ptr<Corvanta::DOD::ADP::Document> doc;

    explicit OpenedPdf(const std::string& fileBytes) : bytes(fileBytes)
    {
        using namespace Corvanta::DOD;
        stream = std::make_shared<IO::StringBuffer>(bytes);
        engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        doc = std::make_unique<ADP::Document>(engine, stream, nullptr, nullptr, 0);
    }
};

} // namespace TypedRoundTrip
