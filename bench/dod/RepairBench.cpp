// The repair scan of damaged files of 1, 10 and 100 MB: its time per byte
// must stay flat as the file grows (the bytes-per-second column). The files
// hold what used to make the scan re-parse one object again and again: many
// occurrences of "XRef", "ObjStm" and "Catalog" in stream data and in large
// dictionaries. Before them (so that the peak memory of the process, maxrss
// in KB, is theirs) the tiny files whose cross-reference sections declare
// huge sizes: each must open or fail at once, in little memory.
//
// The damaged category: files of 1 and 10 MB in which every tenth object is
// cut short (a string, a dictionary left open, a stream without
// "endstream"), beside `qpdf --check` on the same files (wall time; skipped
// without qpdf). The goal: the repair within twice qpdf's time, and ten
// times the bytes taking ten times the time.

#include "BenchLayer.h"
#include "tests/dod/DamagedFiles.h"

#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/ConstStringBuffer.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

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

// --- Objects cut short --------------------------------------------------------------

// Each file once, in memory and (for qpdf) in a temporary file.
struct CutShortFile {
    std::string bytes;
    std::string path;
};

std::map<int, CutShortFile>& CutShortFiles()
{
    static std::map<int, CutShortFile> files;
    return files;
}

void RemoveCutShortFiles()
{
    for (const auto& file : CutShortFiles())
        if (!file.second.path.empty())
            unlink(file.second.path.c_str());
}

const CutShortFile& CutShortFileOf(int megabytes)
{
    std::map<int, CutShortFile>& files = CutShortFiles();
    // Registered after the map is made, so run before it goes.
    static const bool removedAtExit = std::atexit(RemoveCutShortFiles) == 0;
    (void)removedAtExit;
    auto it = files.find(megabytes);
    if (it == files.end()) {
        CorvantaTest::DamagedFileSpec spec;
        spec.bytes = static_cast<std::size_t>(megabytes) << 20;
        // Page text with a ")" of its own ends an open string in the next
        // object, as in real files; a string open to the end of the file
        // makes qpdf's check quadratic, which would flatter the comparison.
        spec.strayParenthesis = true;
        CutShortFile file;
        file.bytes = CorvantaTest::DamagedFile(spec);
        char path[] = "/tmp/repairbench-XXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) {
            const bool written =
                write(fd, file.bytes.data(), file.bytes.size()) == static_cast<ssize_t>(file.bytes.size());
            if (close(fd) == 0 && written)
                file.path = path;
            else
                unlink(path);
        }
        it = files.emplace(megabytes, std::move(file)).first;
    }
    return it->second;
}

void BM_RepairCutShortObjects(benchmark::State& state)
{
    StartLayer();
    const std::string& file = CutShortFileOf(static_cast<int>(state.range(0))).bytes;
    for (auto _ : state) {
        Document doc(std::make_shared<IO::ConstStringBuffer>(file), false, nullptr, 0, Options());
        benchmark::DoNotOptimize(doc.GetCatalogObjNum());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_RepairCutShortObjects)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exit status of a program run with `args` and its output thrown away.
int RunQuietly(const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return 127;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_QpdfCheckCutShortObjects(benchmark::State& state)
{
    const CutShortFile& file = CutShortFileOf(static_cast<int>(state.range(0)));
    if (file.path.empty() || RunQuietly({"qpdf", "--version"}) != 0) {
        state.SkipWithError("qpdf or the temporary file is missing");
        return;
    }
    for (auto _ : state) {
        // 0, or 2/3 for a file with errors or warnings: qpdf read it.
        const int status = RunQuietly({"qpdf", "--check", file.path});
        if (status != 0 && status != 2 && status != 3) {
            state.SkipWithError("qpdf failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.bytes.size()));
}
BENCHMARK(BM_QpdfCheckCutShortObjects)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
