// The repair scan of damaged files of 1, 10 and 100 MB: its time per byte
// must stay flat as the file grows (the bytes-per-second column). The files
// hold what used to make the scan re-parse one object again and again: many
// occurrences of "XRef", "ObjStm" and "Catalog" in stream data and in large
// dictionaries. Before them (so that the peak memory of the process, maxrss
// in KB, is theirs) the tiny files whose cross-reference sections declare
// huge sizes: each must open or fail at once, in little memory.

#include "BenchLayer.h"

#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/ConstStringBuffer.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

using CorvantaBench::StartLayer;

namespace {

// A file of about `megabytes` MB without any cross-reference section: pages
// of content streams that talk about cross-reference streams, and every
// hundredth object a dictionary with a thousand such names.
std::string DamagedFile(int megabytes)
{
    const std::size_t size = static_cast<std::size_t>(megabytes) << 20;
    std::string data = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    data += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    data += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    std::string content;
    while (content.size() < 900)
        content += "BT (XRef ObjStm Catalog trailer) Tj ET\n";
    std::string names = "<< /Names [";
    for (int k = 0; k < 1000; ++k)
        names += " /XRef /ObjStm /Catalog";
    names += " ] >>";
    for (long n = 3; data.size() < size; ++n) {
        data += std::to_string(n) + " 0 obj\n";
        if (n % 100 == 0)
            data += names + "\nendobj\n";
        else
            data +=
                "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream\nendobj\n";
    }
    data += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    return data;
}

const std::string& File(int megabytes)
{
    static std::map<int, std::string> files;
    auto it = files.find(megabytes);
    if (it == files.end())
        it = files.emplace(megabytes, DamagedFile(megabytes)).first;
    return it->second;
}

// --- Huge declared sizes ------------------------------------------------------------

std::string Entry(std::size_t offset)
{
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    return line;
}

// Catalog 1, pages 2, information 3, then the section `xref` makes.
template <typename F> std::string SmallFile(F&& xref)
{
    std::string data = "%PDF-1.5\n";
    std::vector<std::size_t> offsets;
    for (const char* body : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>", "<< >>"}) {
        offsets.push_back(data.size());
        data += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t at = data.size();
    data += xref(offsets);
    data += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
    return data;
}

std::string Classic(const std::string& subsection, const std::string& trailer)
{
    return SmallFile([&](const std::vector<std::size_t>& offsets) {
        return "xref\n" + subsection + "\n0000000000 65535 f \n" + Entry(offsets[0]) + Entry(offsets[1]) +
               Entry(offsets[2]) + "trailer\n<< " + trailer + " /Root 1 0 R /Info 3 0 R >>\n";
    });
}

std::string XRefStream(const std::string& dict)
{
    return SmallFile([&](const std::vector<std::size_t>&) {
        const std::string rows(48, '\x01');
        return "9 0 obj\n<< /Type /XRef /Root 1 0 R /Info 3 0 R " + dict + " /Length 48 >>\nstream\n" + rows +
               "\nendstream\nendobj\n";
    });
}

const std::vector<std::string>& HugeSizeFiles()
{
    static const std::vector<std::string> files = {
        Classic("0 4", "/Size 2147483648"),
        Classic("0 4", "/Size 9223372036854775807"),
        Classic("0 2147483648", "/Size 4"),
        Classic("0 9223372036854775807", "/Size 4"),
        XRefStream("/Size 2147483648 /W [8 8 8]"),
        XRefStream("/Size 4 /W [8 8 9]"),
        XRefStream("/Size 4 /W [1 2147483648 1]"),
        XRefStream("/Size 4 /W [1 2 1] /Index [0 4294967295]"),
        XRefStream("/Size 4 /W [1 2 1] /Index [9223372036854775807 2]"),
        XRefStream("/Size 9223372036854775807 /W [1 2 1]"),
    };
    return files;
}

void BM_HugeCrossReferenceSizes(benchmark::State& state)
{
    StartLayer();
    const std::string& file = HugeSizeFiles()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        try {
            Document doc(std::make_shared<IO::ConstStringBuffer>(file), false, nullptr, 0, Options());
            benchmark::DoNotOptimize(doc.GetCatalogObjNum());
        } catch (const Error&) {
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["maxrss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_HugeCrossReferenceSizes)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

void BM_RepairScan(benchmark::State& state)
{
    StartLayer();
    const std::string& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Document doc(std::make_shared<IO::ConstStringBuffer>(file), false, nullptr, 0, Options());
        benchmark::DoNotOptimize(doc.GetCatalogObjNum());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_RepairScan)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
