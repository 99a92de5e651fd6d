// Speed of the file streams on the access patterns of the file engine: byte
// by byte through the read window (the syntax reader), a backward search for
// the trailer near the end, and small writes as a writer makes them (each
// reaches the file at once).

#include "DOD/Util/Error.h"

#include "DOD/IO/File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace Corvanta::DOD;

namespace {

// A scratch file of `size` bytes ending with a trailer, removed afterwards.
class ScratchFile {
public:
    explicit ScratchFile(std::size_t size)
    {
        char name[] = "/tmp/corvanta-iobench-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("no scratch file");
        ::close(fd);
        m_path = name;
        IO::File file(m_path, true, false);
        std::string block(65536, ' ');
        for (std::size_t i = 0; i < block.size(); i += 64)
            block.replace(i, 16, "1 0 obj << >> \n");
        for (std::size_t at = 0; at < size; at += block.size())
            file.PutChars(static_cast<IO::int64>(at), block.data(), std::min(block.size(), size - at));
        file.PutChars(file.GetLength(), std::string("startxref\n123456\n%%EOF\n"));
    }
    ~ScratchFile() { ::unlink(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void FileGetCharSequential(benchmark::State& state)
{
    ScratchFile scratch(static_cast<std::size_t>(state.range(0)));
    IO::File file(scratch.Path(), false, true);
    const IO::int64 length = file.GetLength();
    for (auto _ : state) {
        unsigned sum = 0;
        for (IO::int64 pos = 0; pos < length; ++pos)
            sum += static_cast<unsigned char>(file.GetChar(pos));
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * length);
}
BENCHMARK(FileGetCharSequential)->Arg(16 << 20);

void FileFindTrailerBackward(benchmark::State& state)
{
    ScratchFile scratch(static_cast<std::size_t>(state.range(0)));
    IO::File file(scratch.Path(), false, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.FindString("startxref", -1, file.GetLength() - 1, IO::InputStream::Backward));
}
BENCHMARK(FileFindTrailerBackward)->Arg(16 << 20);

void FileSmallWrites(benchmark::State& state)
{
    ScratchFile scratch(0);
    IO::File file(scratch.Path(), true, false);
    const std::string token = "/Type /Page ";
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        IO::int64 pos = 0;
        for (int i = 0; i < count; ++i) {
            file.PutChars(pos, token);
            pos += static_cast<IO::int64>(token.size());
        }
    }
    state.SetBytesProcessed(state.iterations() * count * static_cast<int64_t>(token.size()));
}
BENCHMARK(FileSmallWrites)->Arg(100000);

} // namespace
