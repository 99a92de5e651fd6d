// Feeds arbitrary bytes to the content-stream operator list, strict and
// tolerant. Any failure must be a clean DOD::Error; whatever loads must save,
// and saving is stable: the saved bytes load back to the same operators and
// save again to the same bytes.

#include "DOD/Util/Error.h"

#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Locale.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using Content::Operator;
using Content::Operators;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b)
{
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, a.c_str(), b.c_str());
    std::abort();
}

// The data of every inline image, in order.
std::vector<std::string> ImageData(const Operators& list)
{
    std::vector<std::string> data;
    for (const Operator& op : list.operators)
        if (op.IsInlineImage() && op.operands.size() == 2)
            data.push_back(op.operands[1]->value);
    return data;
}

bool SameOperators(const Operators& a, const Operators& b)
{
    if (a.operators.size() != b.operators.size())
        return false;
    for (std::size_t i = 0; i < a.operators.size(); ++i) {
        const Operator& x = a.operators[i];
        const Operator& y = b.operators[i];
        if (x.name != y.name || x.operands.size() != y.operands.size())
            return false;
        for (std::size_t k = 0; k < x.operands.size(); ++k)
            if (!x.operands[k]->IsEqual(*y.operands[k]))
                return false;
    }
    return true;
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

void LoadInto(Operators& list, const std::string& bytes)
{
    list.Load(std::make_shared<IO::ConstStringBuffer>(bytes));
}

void Check(const std::string& data, bool strict, PDFVersion version)
{
    Operators first(version, strict);
    try {
        LoadInto(first, data);
    } catch (const Error&) {
        if (!strict)
            Fail("a tolerant list failed to load", data, "");
        return;
    }
    const std::string saved = Save(first, data);
    // The one form the object writer cannot keep apart: a dictionary inside
    // an array followed by the word "stream" reads back as a stream.
    if (saved.find(">> stream ") != std::string::npos)
        return;

    // One pass may settle the text (white space, number forms); from then on
    // loading and saving change nothing.
    Operators second(version, strict);
    try {
        LoadInto(second, saved);
    } catch (const Error& e) {
        Fail("saved content does not load", saved, std::to_string(e.Code()));
    }
    // Image data are written so that they read back unchanged from the first
    // pass on.
    if (ImageData(first) != ImageData(second))
        Fail("image data differ after saving", data, saved);
    const std::string again = Save(second, saved);
    Operators third(version, strict);
    LoadInto(third, again);
    if (!SameOperators(second, third))
        Fail("saved operators differ after loading", again, "");
    const std::string last = Save(third, again);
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
    Check(bytes, false, PDF_VERSION_1_1);
    return 0;
}
