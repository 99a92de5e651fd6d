// vudconvert: runs one conversion of the conversion engine from the command
// line, through the document's own entry points.
//
//   vudconvert [-o Name=Value]... [-p FIRST-LAST] FORMAT INPUT OUTPUT
//
// FORMAT is one of rtf, rtf-frames, docx, docx-frames. INPUT is a PDF, or a
// plain-text file (a name ending in ".txt"). Options are set by their
// persisted names; -p selects the pages FIRST to LAST (default: all). The
// package templates come from the build's data directory. Prints nothing
// and exits with 0 on success; on failure prints the error code's name
// (such as ERR_FILE_CREATE) on stdout and exits with 1; a wrong command line
// prints the usage on stderr and exits with 2.
// A test-support program: built with the tests, never installed.

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Initialize.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/Text/Document.h"

#include "DOD/DAL/Initialize.h"
#include "DOD/Util/Error.h"

#include "textlayer/Error.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Corvanta;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vudconvert [-o Name=Value]... [-p FIRST-LAST] FORMAT INPUT OUTPUT\n"
                         "FORMAT: rtf, rtf-frames, docx, docx-frames\n");
    return 2;
}

using Conversion = std::function<void(VUD::Document&, const std::wstring&)>;

const std::map<std::string, Conversion>& Formats()
{
    static const std::map<std::string, Conversion> formats = {
        {"rtf",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, nullptr, VUD::Document::RTF_Standard); }},
        {"rtf-frames",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, nullptr, VUD::Document::RTF_Frames); }},
        {"docx",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToMSWord2007(out, nullptr, VUD::Document::MSWord2007_Standard);
         }},
        {"docx-frames",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToMSWord2007(out, nullptr, VUD::Document::MSWord2007_Frames);
         }},
    };
    return formats;
}

bool IsTextFile(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".txt";
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    std::vector<std::pair<std::string, std::string>> options;
    unsigned long first = 1, last = 0;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            const std::string option = argv[++i];
            const std::size_t eq = option.find('=');
            if (eq == std::string::npos)
                return Usage();
            options.emplace_back(option.substr(0, eq), option.substr(eq + 1));
        } else if (arg == "-p" && i + 1 < argc) {
            const std::string range = argv[++i];
            const std::size_t dash = range.find('-');
            if (dash == std::string::npos)
                return Usage();
            first = std::strtoul(range.substr(0, dash).c_str(), nullptr, 10);
            last = std::strtoul(range.substr(dash + 1).c_str(), nullptr, 10);
            if (first == 0 || last < first)
                return Usage();
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3 || Formats().count(positional[0]) == 0)
        return Usage();
    const Conversion& convert = Formats().at(positional[0]);

    char dalTemplate[] = "/tmp/vudconvert-dal-XXXXXX";
    char vudTemplate[] = "/tmp/vudconvert-vud-XXXXXX";
    if (!mkdtemp(dalTemplate) || !mkdtemp(vudTemplate)) {
        std::fprintf(stderr, "vudconvert: no temporary folder\n");
        return 1;
    }
    const DOD::Error dal = DOD::DAL::Initialize({CORVANTA_DATA_DIR}, dalTemplate, nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8,
                                                DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
    if (dal.Failed()) {
        std::printf("%s\n", "ERR_NOT_INITIALIZED");
        rmdir(dalTemplate);
        rmdir(vudTemplate);
        return 1;
    }
    const VUD::Error vud = VUD::Initialize({VUD::ToWStr(std::string(CORVANTA_DATA_DIR))},
                                           VUD::ToWStr(std::string(vudTemplate)), nullptr);
    if (vud.Failed()) {
        std::printf("%s\n", VUD::GetErrorCodeName(vud.Code()));
        DOD::DAL::UnInitialize();
        rmdir(dalTemplate);
        rmdir(vudTemplate);
        return 1;
    }
    int status = 0;
    try {
        VUD::Options settings;
        for (const auto& option : options)
            settings.Load(VUD::ToWStr(option.first), VUD::ToWStr(option.second));
        std::unique_ptr<VUD::Document> document;
        const std::string& input = positional[1];
        if (IsTextFile(input))
            document.reset(new VUD::Text::Document(settings, VUD::ToWStr(input), nullptr));
        else
            document.reset(new VUD::PDF::Document(settings, VUD::ToWStr(input), false, nullptr, std::string()));
        const unsigned long count = document->GetPagesNum();
        const unsigned long end = last == 0 || last > count ? count : last;
        for (unsigned long n = first; n <= end; ++n)
            document->SelectPage(static_cast<VUD::PageNumber>(n));
        convert(*document, VUD::ToWStr(positional[2]));
    } catch (const VUD::Error& error) {
        std::printf("%s\n", VUD::GetErrorCodeName(error.Code()));
        status = 1;
    } catch (const DOD::Error& error) {
        std::printf("DOD error %d\n", static_cast<int>(error.Code()));
        status = 1;
    } catch (const TDL::Error& error) {
        std::printf("TDL error %d\n", static_cast<int>(error.Code()));
        status = 1;
    }
    VUD::UnInitialize();
    DOD::DAL::UnInitialize();
    rmdir(dalTemplate);
    rmdir(vudTemplate);
    return status;
}
