// Per-object encryption and decryption as reading and saving an encrypted
// file run them: a dictionary of small strings (an annotation) and a 1 MB
// stream, with 128-bit RC4 and with AES-128 crypt filters.

#include "BenchLayer.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

using CorvantaBench::StartLayer;

namespace {

// A new encrypted document: 128-bit RC4 for everything, or AES crypt
// filters. Only partial encryption selects crypt filters, so the AES one
// keeps its strings in clear: its dictionary case measures the walk alone.
Document& EncryptedDocument(bool aes)
{
    StartLayer();
    static std::string bytes[2];
    static Document* documents[2] = {nullptr, nullptr};
    Document*& doc = documents[aes];
    if (!doc) {
        auto handler =
            std::make_shared<StandardSecurityHandler>("user", "owner", StandardSecurityHandler::kAllPermissions, !aes,
                                                      true, true, SecurityHandler::KeyLengthMaximum);
        doc = new Document(std::make_shared<IO::StringBuffer>(bytes[aes]), false,
                           PDFFormat{PDF_VERSION_1_7, false, false}, handler, 0, 0, 0, 0, "", "", 0, Options());
    }
    return *doc;
}

Object Annotation()
{
    Object d;
    d.MakeDictionary();
    for (int k = 0; k < 10; ++k)
        d.dictionary.Set("S" + std::to_string(k),
                         std::make_shared<Object>("Note text number " + std::to_string(k), false));
    return d;
}

void BM_Dictionary(benchmark::State& state)
{
    const Document& doc = EncryptedDocument(state.range(0) != 0);
    const Object source = Annotation();
    for (auto _ : state) {
        Object object(source);
        doc.EncryptObjectData(object, 12, 0);
        doc.DecryptObjectData(object, 12, 0);
        benchmark::DoNotOptimize(object.dictionary.Size());
    }
}
BENCHMARK(BM_Dictionary)->Arg(0)->Arg(1);

void BM_Stream(benchmark::State& state)
{
    const Document& doc = EncryptedDocument(state.range(0) != 0);
    std::string data(1 << 20, '\0');
    for (std::size_t k = 0; k < data.size(); ++k)
        data[k] = static_cast<char>(k * 31 + (k >> 8));
    for (auto _ : state) {
        Object stream;
        stream.MakeStream(data);
        doc.EncryptObjectData(stream, 7, 0);
        doc.DecryptObjectData(stream, 7, 0);
        benchmark::DoNotOptimize(stream.value.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * (1 << 20));
}
BENCHMARK(BM_Stream)->Arg(0)->Arg(1);

} // namespace
