// vudconvert: runs one conversion of the conversion engine from the command
// line, through the document's own entry points.
//
//   vudconvert [-f] [-o Name=Value]... [-p FIRST-LAST] FORMAT INPUT OUTPUT
//
// FORMAT names the conversion (the usage lists them). csv-text prints the CSV
// text and preview the table preview (one row a line, cells separated by tabs,
// a line break inside a cell written as U+2028), OUTPUT unused; both run in
// the custom spreadsheet mode with a structure for each page. dxf, dxf-rgb,
// dwg and dwg-rgb write one drawing per page, named after OUTPUT.
// txt-memory writes the text converted in memory to OUTPUT
// as UTF-8. xml2003 is the XML Spreadsheet 2003 file; fixed-xls and fixed-csv
// are the fixed-position Excel 2.1 and CSV conversions, which no entry point
// offers. The page image formats (bmp, jpeg, png, gif, gif-all, tiff,
// tiff-all) take OUTPUT as folder and base name ("out/scan" gives
// out/scan_1.png, ...; the -all forms one file of all pages) and the image
// options -r DPI (default 72 when neither -H nor -W is given), -H PIXELS
// (height), -W PIXELS (width), -g (gray), -i (the HTML index page), -q
// QUALITY (JPEG, default 90) and -d DELAY (animated GIF frames, hundredths
// of a second). html writes OUTPUT with its companion folder;
// searchable-pdf lays the words of every selected page over a copy of the
// PDF. -P PASSWORD opens an encrypted PDF. INPUT is a PDF, or a
// plain-text file (a name ending in ".txt"), opened as vuddump opens it. Options are set by their
// persisted names; -p selects the pages FIRST to LAST (default: all). The
// package templates come from the build's data directory. Prints nothing
// and exits with 0 on success; on failure prints the error code's name
// (such as ERR_FILE_CREATE) on stdout, the error's description on stderr
// (one "vudconvert: " line for each of its lines: an existing output refused
// names every existing file) and exits with 1; a wrong command line prints
// the usage on stderr and exits with 2. Every output name the conversion
// writes (converter/OutputNames.h) must be free: an existing one is refused
// before anything is written, unless -f allows replacing it; the input is
// never an output. What a conversion left out because the source could not
// read it is printed on stderr: "skipped: N pages", then one "skipped: page
// P KIND ...: CODE" line per item ("skipped: KIND ...: CODE" for an item of
// no one page). SIGTERM, SIGINT and SIGHUP cancel the conversion as the
// application's Cancel does: it ends with ERR_ABORTED, its output left
// unwritten. Another conversion that is putting its files into the
// output's companion folder is waited for: after two seconds one
// "vudconvert: another conversion into the output's folder is finishing;
// waiting" line goes to stderr, and after -w SECONDS (default 600) the run
// ends with ERR_OBJECT_BUSY, naming that conversion's process and the
// folder, its output unwritten.
// A test-support program: built with the tests, never installed.

#include "tests/support/CancelWatch.h"
#include "tests/vudsupport/ConversionDocument.h"
#include "tests/vudsupport/SkippedLines.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/OutputStaging.h"
#include "converter/ProgressMonitor.h"
#include "converter/SkippedContent.h"
#include "converter/Util/File.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Document.h"
#include "converter/output/PDF2SearchablePDF.h"
#include "converter/output/PDF2Spreadsheet.h"

#include "DOD/Util/Error.h"

#include "textlayer/Error.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Corvanta;

namespace {

// Writes `bytes` to a new file at `path` (an existing one is refused).
void WriteNewFile(const std::wstring& path, const std::string& bytes)
{
    VUD::File file(path, true, false, true, true);
    file.Write(bytes.data(), static_cast<VUD::File::Size>(bytes.size()));
    file.Close();
}

// The run's cancel: SIGTERM, SIGINT and SIGHUP cancel the conversion as the
// application's Cancel does, through the monitor every conversion is given.
class CancelMonitor : public VUD::ProgressMonitor {
public:
    explicit CancelMonitor(const TestTools::CancelWatch& watch) : m_watch(watch) {}
    // Steps enough that every operation asks about a cancel often.
    int Show(int, int, Message message) override
    {
        if (message == MSG_FOLDER_BUSY)
            std::fprintf(stderr, "vudconvert: another conversion into the output's folder is finishing; waiting\n");
        return 1 << 20;
    }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return m_watch.Requested(); }

private:
    const TestTools::CancelWatch& m_watch;
};
VUD::ProgressMonitor* g_monitor = nullptr;

// Runs a writer that no entry point offers the way the entry points run
// theirs: into a staging folder, put in place when it succeeded.
template <typename Write>
void StagedWrite(VUD::Document& d, VUD::OutputFormat format, const std::wstring& out, Write&& write)
{
    VUD::OutputStaging staging(d, VUD::GetOutputNames(d, format, out));
    write(staging.Staged(out));
    staging.Commit(g_monitor);
}

using Conversion = std::function<void(VUD::Document&, const std::wstring&)>;

// The page image options of the command line.
struct ImageSettings {
    unsigned long dpi = 0, height = 0, width = 0, quality = 90, delay = 0;
    bool gray = false, index = false;
};
ImageSettings g_image;

Conversion Images(VUD::PDF2Image::ImageFormat format)
{
    return [format](VUD::Document& d, const std::wstring& out) {
        const std::wstring::size_type slash = out.rfind(L'/');
        const std::wstring folder = slash == std::wstring::npos ? L"." : out.substr(0, slash + 1);
        const std::wstring base = slash == std::wstring::npos ? out : out.substr(slash + 1);
        const unsigned long dpi = g_image.dpi == 0 && g_image.height == 0 && g_image.width == 0 ? 72 : g_image.dpi;
        d.ConvertToImages(folder, base, g_monitor, format, g_image.gray, g_image.index,
                          static_cast<unsigned short>(dpi), static_cast<unsigned int>(g_image.height),
                          static_cast<unsigned int>(g_image.width), static_cast<VUD::ImageQuality>(g_image.quality),
                          static_cast<unsigned int>(g_image.delay));
    };
}

const std::map<std::string, Conversion>& Formats()
{
    static const std::map<std::string, Conversion> formats = {
        {"html", [](VUD::Document& d, const std::wstring& out) { d.ConvertToHTML(out, g_monitor); }},
        {"bmp", Images(VUD::PDF2Image::BMP)},
        {"jpeg", Images(VUD::PDF2Image::JPEG)},
        {"png", Images(VUD::PDF2Image::PNG)},
        {"gif", Images(VUD::PDF2Image::GIF)},
        {"gif-all", Images(VUD::PDF2Image::MultiPageGIF)},
        {"tiff", Images(VUD::PDF2Image::TIFF)},
        {"tiff-all", Images(VUD::PDF2Image::MultiPageTIFF)},
        {"searchable-pdf",
         [](VUD::Document& d, const std::wstring& out) {
             // The entry point needs an OCR engine; without one the writer
             // lays the analysed words of the pages that would be recognised
             // (all of them with -o OCRMode=2) over the copy.
             auto* pdf = dynamic_cast<VUD::PDF::Document*>(&d);
             const std::vector<bool> pages = VUD::SearchableLayerPages(d);
             StagedWrite(d, VUD::OutputFormat::SearchablePDF, out,
                         [&](const std::wstring& staged) { VUD::PDF2SearchablePDF(pdf, staged, pages, g_monitor); });
         }},
        {"rtf",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, g_monitor, VUD::Document::RTF_Standard); }},
        {"rtf-simple",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, g_monitor, VUD::Document::RTF_Simple); }},
        {"odp", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoImpress(out, g_monitor); }},
        {"rtf-frames",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, g_monitor, VUD::Document::RTF_Frames); }},
        {"docx",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToMSWord2007(out, g_monitor, VUD::Document::MSWord2007_Standard);
         }},
        {"docx-frames",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToMSWord2007(out, g_monitor, VUD::Document::MSWord2007_Frames);
         }},
        {"odt", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoWriter(out, g_monitor); }},
        {"pptx", [](VUD::Document& d, const std::wstring& out) { d.ConvertToMSPowerPoint2007(out, g_monitor); }},
        {"dxf", [](VUD::Document& d, const std::wstring& out) { d.ConvertToACAD(out, false, false, g_monitor); }},
        {"dxf-rgb", [](VUD::Document& d, const std::wstring& out) { d.ConvertToACAD(out, false, true, g_monitor); }},
        {"dwg", [](VUD::Document& d, const std::wstring& out) { d.ConvertToACAD(out, true, false, g_monitor); }},
        {"dwg-rgb", [](VUD::Document& d, const std::wstring& out) { d.ConvertToACAD(out, true, true, g_monitor); }},
        {"xls", [](VUD::Document& d,
                   const std::wstring& out) { d.ConvertToMSExcel21(out, g_monitor, VUD::Document::MSExcel21_Auto); }},
        {"xlsx", [](VUD::Document& d, const std::wstring& out) { d.ConvertToMSExcel2007(out, g_monitor); }},
        {"ods", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoCalc(out, g_monitor); }},
        {"xml2003", [](VUD::Document& d, const std::wstring& out) { d.ConvertToXMLSpreadsheet(out, g_monitor); }},
        {"fixed-xls",
         [](VUD::Document& d, const std::wstring& out) {
             StagedWrite(d, VUD::OutputFormat::MSExcel21, out, [&](const std::wstring& staged) {
                 VUD::PDF2Spreadsheet(&d).Conversion_FixedPosSize_2_Excel_2_1(staged, g_monitor);
             });
         }},
        {"fixed-csv",
         [](VUD::Document& d, const std::wstring& out) {
             StagedWrite(d, VUD::OutputFormat::CSV, out, [&](const std::wstring& staged) {
                 VUD::PDF2Spreadsheet(&d).Conversion_FixedPosSize_2_CSV(staged, g_monitor);
             });
         }},
        {"csv", [](VUD::Document& d, const std::wstring& out) { d.ConvertToCSV(out, g_monitor); }},
        {"txt", [](VUD::Document& d, const std::wstring& out) { d.ConvertToText(out, g_monitor); }},
        {"txt-memory",
         [](VUD::Document& d, const std::wstring& out) {
             std::wstring text;
             d.ConvertToText(text, g_monitor, nullptr);
             StagedWrite(d, VUD::OutputFormat::Text, out,
                         [&](const std::wstring& staged) { WriteNewFile(staged, VUD::ToU8(text)); });
         }},
        {"xml", [](VUD::Document& d, const std::wstring& out) { d.ConvertToXMLDocument(out, g_monitor); }},
        {"csv-text",
         [](VUD::Document& d, const std::wstring&) {
             std::wstring text;
             d.EnableCustSpreadsheetMode(VUD::Document::ForecastEachPage, g_monitor);
             d.ConvertToCSVPreview(text, g_monitor, VUD::PageRange{0, 0});
             std::fputs(VUD::ToU8(text).c_str(), stdout);
         }},
        {"preview",
         [](VUD::Document& d, const std::wstring&) {
             VUD::Table table;
             d.EnableCustSpreadsheetMode(VUD::Document::ForecastEachPage, g_monitor);
             d.ConvertToTablePreview(table, g_monitor, VUD::PageRange{0, 0});
             // One line per row, the cells parted by tabs; a line break
             // inside a cell is written as U+2028 (LINE SEPARATOR), so that
             // a cell of several lines stays on its row's line.
             for (const std::vector<std::wstring>& row : table) {
                 std::string line;
                 for (std::size_t i = 0; i < row.size(); ++i) {
                     std::wstring cell = row[i];
                     std::replace(cell.begin(), cell.end(), L'\n', L'\u2028');
                     line += (i ? "\t" : "") + VUD::ToU8(cell);
                 }
                 std::printf("%s\n", line.c_str());
             }
         }},
    };
    return formats;
}

int Usage()
{
    std::string names;
    for (const auto& format : Formats())
        names += (names.empty() ? "" : ", ") + format.first;
    std::fprintf(
        stderr,
        "usage: vudconvert [-f] [-o Name=Value]... [-p FIRST-LAST] [-P PASSWORD] [-r DPI|-H PX|-W PX] [-g] [-i] "
        "[-q Q] [-d DELAY] [-w SECONDS] FORMAT INPUT OUTPUT\n"
        "FORMAT: %s\n",
        names.c_str());
    return 2;
}

} // namespace

// Output commits that a kill cut off are put back before anything else, and
// the commits of this run are recorded, in the user data folder named by
// CORVANTA_USER_DATA_DIR. Without it, as kwbconvert without it, a run keeps
// to itself: nothing is recorded, and runs side by side (tests) never take
// up each other's commits.
static void RecoverInterruptedCommits()
{
    const char* folder = std::getenv("CORVANTA_USER_DATA_DIR");
    if (!folder || !*folder)
        return;
    VUD::Staging::SetRecordFolder(folder);
    VUD::Staging::RecoverRecorded();
}

int main(int argc, char** argv)
{
    RecoverInterruptedCommits();
    std::setlocale(LC_ALL, "C");
    VUDSupport::OptionPairs options;
    unsigned long first = 1, last = 0;
    std::vector<std::string> positional;
    std::string password;
    bool replace = false;
    std::chrono::seconds turnWait(600);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            if (!VUDSupport::AddOption(argv[++i], options))
                return Usage();
        } else if (arg == "-p" && i + 1 < argc) {
            const std::string range = argv[++i];
            const std::size_t dash = range.find('-');
            if (dash == std::string::npos)
                return Usage();
            first = std::strtoul(range.substr(0, dash).c_str(), nullptr, 10);
            last = std::strtoul(range.substr(dash + 1).c_str(), nullptr, 10);
            if (first == 0 || last < first)
                return Usage();
        } else if ((arg == "-r" || arg == "-H" || arg == "-W" || arg == "-q" || arg == "-d") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(argv[++i], &end, 10);
            if (!end || *end != '\0')
                return Usage();
            (arg == "-r"   ? g_image.dpi
             : arg == "-H" ? g_image.height
             : arg == "-W" ? g_image.width
             : arg == "-q" ? g_image.quality
                           : g_image.delay) = value;
        } else if (arg == "-w" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long seconds = std::strtoul(argv[++i], &end, 10);
            if (!end || *end != '\0' || seconds == 0)
                return Usage();
            turnWait = std::chrono::seconds(seconds);
        } else if (arg == "-P" && i + 1 < argc) {
            password = argv[++i];
        } else if (arg == "-f") {
            replace = true;
        } else if (arg == "-g") {
            g_image.gray = true;
        } else if (arg == "-i") {
            g_image.index = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3 || Formats().count(positional[0]) == 0)
        return Usage();
    const Conversion& convert = Formats().at(positional[0]);
    VUD::OutputStaging::SetTurnWaitLimit(turnWait);

    // Before the engine starts any thread, so that the termination signals
    // come to the watch alone.
    const TestTools::CancelWatch watch;
    CancelMonitor monitor(watch);
    g_monitor = &monitor;
    const VUDSupport::EngineSession session("vudconvert");
    if (!session.Started()) {
        std::printf("ERR_NOT_INITIALIZED\n");
        return 1;
    }
    try {
        const VUD::Options settings = VUDSupport::MakeOptions(options);
        const std::unique_ptr<VUD::Document> document =
            VUDSupport::OpenConversionDocument(positional[1], settings, password);
        const unsigned long count = document->GetPagesNum();
        const unsigned long end = last == 0 || last > count ? count : last;
        for (unsigned long n = first; n <= end; ++n)
            document->SelectPage(static_cast<VUD::PageNumber>(n));
        document->SetReplaceExistingOutput(replace);
        convert(*document, VUD::ToWStr(positional[2]));
        VUDSupport::PrintSkipped(document->Skipped);
        return 0;
    } catch (const VUD::Error& error) {
        std::printf("%s\n", VUD::GetErrorCodeName(error.Code()));
        std::fflush(stdout);
        std::istringstream lines(error.count ? error.entries[0].description : std::string());
        for (std::string line; std::getline(lines, line);)
            std::fprintf(stderr, "vudconvert: %s\n", line.c_str());
    } catch (const DOD::Error& error) {
        std::printf("%s\n", DOD::GetErrorCodeName(error.Code()));
    } catch (const TDL::Error& error) {
        std::printf("%s\n", TDL::GetErrorCodeName(error.Code()));
    }
    return 1;
}
