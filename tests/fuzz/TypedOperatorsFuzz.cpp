// Feeds arbitrary bytes to the typed operator list, strict and tolerant. A
// tolerant list must load anything; a strict one may fail only with a clean
// DOD::Error. Whatever loads must save, and saving is stable: from the
// second pass on, loading and saving change nothing. The CTM kept in each
// operator must match the one recomputed for its place.

#include "DOD/Util/Error.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Locale.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace Corvanta::DOD;
using ADP::Content::Operator;
using ADP::Content::Operators;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b)
{
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, a.c_str(), b.c_str());
    std::abort();
}

std::unique_ptr<Operators> Load(const std::string& bytes, bool strict, PDFVersion version)
{
    auto list = std::make_unique<Operators>(version, COS::Compression(), strict);
    list->Load(std::make_shared<IO::ConstStringBuffer>(bytes));
    return list;
}

std::string Save(Operators& list, const std::string& source)
{
    std::string out;
    try {
        list.Save(std::make_shared<IO::StringBuffer>(out));
    } catch (const Error& e) {
        Fail("a loaded list does not save", source, std::to_string(e.Code()));
    }
    return out;
}

void CheckCTMs(const Operators& list, const std::string& source)
{
    // Recomputing walks from the start: only the first operators, so that
    // large inputs stay fast.
    std::size_t n = 0;
    for (auto it = list.GetOperators().begin(); it != list.GetOperators().end() && n < 200; ++it, ++n) {
        if (!(*it)->HasCTM())
            continue;
        const Matrix kept = (*it)->GetCTM()->GetMatrix();
        list.CalcCTMCache(it);
        const Matrix again = (*it)->GetCTM()->GetMatrix();
        // Bit for bit, so that a NaN from overflowing operands compares too.
        double a[6], b[6];
        kept.Fill(a);
        again.Fill(b);
        if (std::memcmp(a, b, sizeof a) != 0)
            Fail("kept and recomputed CTM differ", source, std::to_string(n));
    }
}

void Check(const std::string& data, bool strict, PDFVersion version)
{
    std::unique_ptr<Operators> first;
    try {
        first = Load(data, strict, version);
    } catch (const Error& e) {
        if (!strict)
            Fail("a tolerant list failed to load", data, std::to_string(e.Code()));
        return;
    }
    CheckCTMs(*first, data);
    const std::string saved = Save(*first, data);

    std::unique_ptr<Operators> second;
    try {
        second = Load(saved, false, version);
    } catch (const Error& e) {
        Fail("saved content does not load", saved, std::to_string(e.Code()));
    }
    const std::string again = Save(*second, saved);
    std::unique_ptr<Operators> third = Load(again, false, version);
    if (third->GetOperators().size() != second->GetOperators().size())
        Fail("saved operators differ after loading", saved, again);
    const std::string last = Save(*third, again);
    if (last != again)
        Fail("saving is not stable", again, last);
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
    Check(bytes, false, PDF_VERSION_1_7);
    Check(bytes, true, PDF_VERSION_1_7);
    Check(bytes, true, PDF_VERSION_1_0);
    return 0;
}
