// Feeds arbitrary bytes to the PDF syntax reader, tolerant and strict, and
// checks that every object read can be written and read back to the same
// bytes. Any failure must be a clean DOD::Error.

#include "DOD/Util/Error.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Locale.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

namespace {

std::string Write(const Object& o)
{
    std::string out;
    ReaderWriter rw(std::make_shared<IO::StringBuffer>(out), nullptr, PDF_VERSION_1_7, false);
    rw.WriteObject(o);
    return out;
}

[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b)
{
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, a.c_str(), b.c_str());
    std::abort();
}

// Reads back what the writer wrote, strictly.
ObjectPtr ReadBack(const std::string& bytes)
{
    ReaderWriter rw(std::make_shared<IO::ConstStringBuffer>(bytes), nullptr, PDF_VERSION_1_7, true);
    return rw.ReadObject(false, true);
}

// Written bytes must read back strictly, and writing what was read back is
// stable: after one pass (which may join numbers and a keyword R into a
// reference, or normalise a number's text there) the bytes no longer change.
void CheckRewrite(const Object& o)
{
    const std::string first = Write(o);
    ObjectPtr back;
    try {
        back = ReadBack(first);
    } catch (const Error& e) {
        // The one form the writer cannot keep apart: a keyword "stream"
        // right after a dictionary reads back as a stream.
        if (first.find(">> stream ") != std::string::npos)
            return;
        Fail("written object does not read back", first, std::to_string(e.Code()));
    }
    const std::string second = Write(*back);
    const std::string third = Write(*ReadBack(second));
    if (third != second)
        Fail("rewrite differs", second, third);
}

void ReadAll(const std::string& data, bool strict, PDFVersion version)
{
    ReaderWriter rw(std::make_shared<IO::ConstStringBuffer>(data), nullptr, version, strict);
    // A bound on the objects per input keeps each run short.
    for (int i = 0; i < 10000; ++i) {
        ObjectPtr o;
        try {
            o = rw.ReadObjectTry(false, (i & 1) != 0);
        } catch (const Error&) {
            return;
        }
        if (!o)
            return;
        if (version >= PDF_VERSION_1_2)
            CheckRewrite(*o);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        Util::AcquireStdLocale();
        return true;
    }();
    (void)started;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAll(bytes, false, PDF_VERSION_1_7);
    ReadAll(bytes, true, PDF_VERSION_1_7);
    ReadAll(bytes, false, PDF_VERSION_1_1);
    return 0;
}
