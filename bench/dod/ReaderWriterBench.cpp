// Speed of the PDF syntax reader and writer on realistic input: a text-heavy
// content stream read object by object, and page dictionaries with their
// streams read and written whole.

#include "DOD/Util/Error.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Locale.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

// Generates PDF syntax as text and times ReaderWriter on it in both directions. Reading makes a
// new reader in each iteration and takes objects until a null pointer ends the loop; writing reads
// the objects once beforehand, then writes them all into an empty string each time. This guard
// holds the standard locale for the whole of a benchmark: it is declared before any reader or
// writer, and so released after them.
struct Locale {
    Locale() { Util::AcquireStdLocale(); }
    ~Locale() { Util::ReleaseStdLocale(); }
};

std::string ContentStream(int lines)
{
    std::string s = "q 0.5 0 0 0.5 36 36 cm BT /F1 9.5 Tf 1 0 0 1 72 720 Tm\n";
    for (int i = 0; i < lines; ++i) {
        // The doubled backslash puts an escaped parenthesis into the PDF string, which therefore
        // does not end there.
        s += "0 -11.4 Td [(Line ) -250 (of text number ) " + std::to_string(i) +
             " (, with kerning\\) and escapes) ] TJ\n";
        if (i % 50 == 0)
            s += "/GS1 gs 0.2 0.4 0.6 rg <feff00410042> Tj\n";
    }
    s += "ET Q\n";
    return s;
}

std::string PageObjects(int pages)
{
    std::string s;
    for (int i = 0; i < pages; ++i) {
        s += "<< /Type /Page /Parent 3 0 R /MediaBox [ 0 0 612 792 ] /Resources << /Font << /F1 " +
             std::to_string(10 + i) + " 0 R /F2 11 0 R >> /XObject << /Im0 12 0 R >> /ProcSet [ /PDF /Text /ImageC ] "
             ">> /Contents " +
             std::to_string(100 + i) + " 0 R /Annots [ 5 0 R 6 0 R 7 0 R ] >>\n";
        // The body is filler of the declared 64 bytes, not compressed data: fit for carrying a
        // stream whole, not for decoding it.
        s += "<< /Length 64 /Filter /FlateDecode >>\nstream\n" + std::string(64, 'x') + "\nendstream\n";
    }
    return s;
}

void ReadAll(benchmark::State& state, const std::string& data, bool references)
{
    Locale locale;
    std::size_t objects = 0;
    for (auto _ : state) {
        ReaderWriter rw(std::make_shared<IO::ConstStringBuffer>(data), nullptr, PDF_VERSION_1_7, false);
        while (ObjectPtr o = rw.ReadObjectTry(false, references)) {
            benchmark::DoNotOptimize(o);
            ++objects;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    // The count runs over all iterations, and kIsRate divides it by the measured time, giving
    // objects per second.
    state.counters["objects"] = benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsRate);
}

void BM_ReadContentStream(benchmark::State& state)
{
    ReadAll(state, ContentStream(20000), false);
}
BENCHMARK(BM_ReadContentStream);

void BM_ReadPageObjects(benchmark::State& state)
{
    ReadAll(state, PageObjects(2000), true);
}
BENCHMARK(BM_ReadPageObjects);

void BM_WritePageObjects(benchmark::State& state)
{
    Locale locale;
    const std::string data = PageObjects(2000);
    std::vector<ObjectPtr> objects;
    ReaderWriter reader(std::make_shared<IO::ConstStringBuffer>(data), nullptr, PDF_VERSION_1_7, false);
    // References are on, so that "3 0 R" is read as one object and written back as one.
    while (ObjectPtr o = reader.ReadObjectTry(false, true))
        objects.push_back(o);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        ReaderWriter rw(std::make_shared<IO::StringBuffer>(out), nullptr, PDF_VERSION_1_7, false);
        for (const ObjectPtr& o : objects)
            rw.WriteObject(*o);
        // The rate is based on the bytes written, which need not equal the size of the input, as
        // spacing may differ.
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WritePageObjects);

} // namespace
