// What every conversion does to the files already standing under its output
// names, run through vudconvert (the engine's entry points) for every
// output format: existing outputs are refused and named, -f replaces exactly
// them and never a companion folder with the user's own files, the source is
// never an output, and a full disk or a killed run leaves every existing
// file byte-identical and no debris behind the next conversion.

#include "converter/OutputNames.h"
#include "converter/OutputStaging.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using namespace Corvanta;
using TestSupport::ReadFile;
using TestSupport::ScratchDir;
using TestSupport::WriteFile;
using VUD::OutputFormat;
namespace fs = std::filesystem;

namespace {

struct Format {
    const char* name; // vudconvert's
    OutputFormat names;
    std::vector<std::string> options;
};

const Format kFormats[] = {
    {"txt", OutputFormat::Text, {}},
    {"txt-memory", OutputFormat::Text, {}},
    {"rtf", OutputFormat::RTF, {}},
    {"rtf-simple", OutputFormat::RTF, {}},
    {"rtf-frames", OutputFormat::RTF, {}},
    {"docx", OutputFormat::MSWord2007, {}},
    {"docx-frames", OutputFormat::MSWord2007, {}},
    {"odt", OutputFormat::OOoWriter, {}},
    {"pptx", OutputFormat::MSPowerPoint2007, {}},
    {"odp", OutputFormat::OOoImpress, {}},
    {"html", OutputFormat::HTML, {}},
    {"xml", OutputFormat::XMLDocument, {}},
    {"dxf", OutputFormat::DXF, {}},
    {"dxf-rgb", OutputFormat::DXF, {}},
    {"dwg", OutputFormat::DWG, {}},
    {"dwg-rgb", OutputFormat::DWG, {}},
    {"bmp", OutputFormat::BMP, {"-r", "10"}},
    {"jpeg", OutputFormat::JPEG, {"-r", "10"}},
    {"png", OutputFormat::PNG, {"-r", "10", "-i"}},
    {"gif", OutputFormat::GIF, {"-r", "10"}},
    {"gif-all", OutputFormat::MultiPageGIF, {"-r", "10", "-i"}},
    {"tiff", OutputFormat::TIFF, {"-r", "10"}},
    {"tiff-all", OutputFormat::MultiPageTIFF, {"-r", "10"}},
    {"csv", OutputFormat::CSV, {}},
    {"xlsx", OutputFormat::MSExcel2007, {}},
    {"ods", OutputFormat::OOoCalc, {}},
    {"xls", OutputFormat::MSExcel21, {}},
    {"xml2003", OutputFormat::XMLSpreadsheet, {}},
    {"fixed-xls", OutputFormat::MSExcel21, {}},
    {"fixed-csv", OutputFormat::CSV, {}},
    {"searchable-pdf", OutputFormat::SearchablePDF, {}},
};

bool IsImage(OutputFormat f)
{
    return !VUD::GetOutputExtension(f).empty() && f != OutputFormat::DXF && f != OutputFormat::DWG;
}

std::string Narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

// A document of `pages` pages, each with lines of words and a small picture.
std::string MakePdf(const ScratchDir& dir, const std::string& name, int pages, int lines)
{
    std::string ps = "%!PS\n/Helvetica findfont 11 scalefont setfont\n";
    for (int p = 1; p <= pages; ++p) {
        for (int l = 0; l < lines; ++l)
            ps += "72 " + std::to_string(740 - 14 * l) + " moveto (Page " + std::to_string(p) + " line " +
                  std::to_string(l) + " holds some words) show\n";
        ps += "gsave 400 60 translate 60 60 scale 4 4 8 [4 0 0 -4 0 4] "
              "{<00ff80c0102030405060708090a0b0c0>} image grestore showpage\n";
    }
    WriteFile(dir / (name + ".ps"), ps);
    EXPECT_EQ(
        TestTools::PdfFromPostScript(dir / (name + ".ps"), dir / (name + ".pdf"), {"-dCompatibilityLevel=1.4"}).status,
        0);
    return dir / (name + ".pdf");
}

// The whole tree below `dir` (links not followed): path to content, folders
// as "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& dir)
{
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), dir).string();
        if (it->is_directory()) {
            tree[rel] = "<folder>";
            continue;
        }
        // Short texts as they are, longer ones by size and hash, so that a
        // failure prints readably.
        const std::string bytes = ReadFile(it->path().string());
        tree[rel] = bytes.size() <= 200 ? bytes
                                        : std::to_string(bytes.size()) + " bytes, hash " +
                                              std::to_string(std::hash<std::string>()(bytes));
    }
    return tree;
}

bool HasStaging(const std::string& dir)
{
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(VUD::OutputStaging::kPrefix, 0) == 0)
            return true;
    return false;
}

class ConversionOutputs : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override
    {
        if (!TestTools::HaveProgram("ps2pdf"))
            GTEST_SKIP() << "ps2pdf missing";
    }

    // The chosen output path of the format in `folder` (ending with "/"):
    // vudconvert's OUTPUT argument and the path the names are made from.
    static std::pair<std::string, std::string> Output(const Format& f, const std::string& folder)
    {
        if (IsImage(f.names))
            return {folder + "out", folder + "out." + Narrow(VUD::GetOutputExtension(f.names))};
        const std::string path = folder + "out." + f.name;
        return {path, path};
    }

    static TestTools::Result Convert(const Format& f, const std::string& input, const std::string& output, bool replace)
    {
        std::vector<std::string> args = {VUDCONVERT_PATH};
        if (replace)
            args.push_back("-f");
        args.insert(args.end(), f.options.begin(), f.options.end());
        args.insert(args.end(), {f.name, input, output});
        return TestTools::Run(args);
    }

    static VUD::OutputNameList Names(const Format& f, int pages, const std::string& chosen)
    {
        std::vector<VUD::PageNumber> all;
        for (int p = 1; p <= pages; ++p)
            all.push_back(static_cast<VUD::PageNumber>(p));
        const bool index = std::find(f.options.begin(), f.options.end(), "-i") != f.options.end();
        return VUD::GetOutputNames(f.names, static_cast<VUD::PageNumber>(pages), all,
                                   std::wstring(chosen.begin(), chosen.end()), index);
    }

    ScratchDir m_dir;
};

TEST_P(ConversionOutputs, ExistingOutputsAreRefusedOrReplacedExactly)
{
    const Format& f = GetParam();
    for (const int pages : {1, 12}) {
        SCOPED_TRACE(std::to_string(pages) + " pages");
        ScratchDir src;
        const std::string pdf = MakePdf(src, "doc", pages, 3);
        ScratchDir out;
        const auto [argument, chosen] = Output(f, out.Path());
        const VUD::OutputNameList names = Names(f, pages, chosen);

        // Into an empty folder: exactly the names, nothing else.
        TestTools::Result r = Convert(f, pdf, argument, false);
        ASSERT_EQ(r.status, 0) << r.output;
        for (const VUD::OutputName& n : names)
            if (!n.folder || f.names == OutputFormat::HTML) {
                EXPECT_TRUE(fs::exists(Narrow(n.path))) << Narrow(n.path);
            }
        for (const auto& e : fs::directory_iterator(out.Path()))
            EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                    [&](const VUD::OutputName& n) { return Narrow(n.path) == e.path().string(); }))
                << "unnamed " << e.path();

        // Every name taken by an old file, every companion folder holding a
        // file of the user's.
        fs::remove_all(out.Path());
        fs::create_directory(out.Path());
        for (const VUD::OutputName& n : names) {
            if (n.folder) {
                fs::create_directory(Narrow(n.path));
                WriteFile(Narrow(n.path) + "/mine.txt", "the user's");
            } else {
                WriteFile(Narrow(n.path), "old " + Narrow(n.path));
            }
        }
        const auto before = Snapshot(out.Path());
        r = Convert(f, pdf, argument, false);
        EXPECT_EQ(r.status, 1);
        const bool pageFiles = std::any_of(names.begin(), names.end(), [](const VUD::OutputName& n) { return n.page; });
        EXPECT_EQ(r.output.substr(0, r.output.find('\n')), pageFiles ? "ERR_FILE_CREATE" : "ERR_FILE_SAVE") << r.output;
        // A companion folder is no refused name (the conversion's files
        // would join it).
        for (const VUD::OutputName& n : names)
            EXPECT_EQ(r.output.find("vudconvert: " + Narrow(n.path) + "\n") != std::string::npos, !n.folder)
                << Narrow(n.path) << (n.folder ? " named in\n" : " not named in\n") << r.output;
        EXPECT_EQ(Snapshot(out.Path()), before);

        const bool companion =
            std::any_of(names.begin(), names.end(), [](const VUD::OutputName& n) { return n.folder; });
        if (companion) {
            // A folder with the user's own file is never replaced.
            r = Convert(f, pdf, argument, true);
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_NE(r.output.find("holds other files"), std::string::npos) << r.output;
            EXPECT_EQ(Snapshot(out.Path()), before);
            for (const VUD::OutputName& n : names)
                if (n.folder) {
                    fs::remove(Narrow(n.path) + "/mine.txt");
                    WriteFile(Narrow(n.path) + "/image1.jpg", "old picture");
                }
        }
        r = Convert(f, pdf, argument, true);
        ASSERT_EQ(r.status, 0) << r.output;
        for (const VUD::OutputName& n : names)
            if (!n.folder)
                EXPECT_NE(ReadFile(Narrow(n.path)), "old " + Narrow(n.path)) << Narrow(n.path);
            else if (fs::exists(Narrow(n.path) + "/image1.jpg")) {
                EXPECT_NE(ReadFile(Narrow(n.path) + "/image1.jpg"), "old picture");
            }
        EXPECT_FALSE(HasStaging(out.Path()));
        for (const auto& e : fs::directory_iterator(out.Path()))
            EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                    [&](const VUD::OutputName& n) { return Narrow(n.path) == e.path().string(); }))
                << "unnamed " << e.path();
    }
}

// The companion files an output file refers to ("out_files/NAME"), but the
// HTML's drawing script, which it names whether or not a page has shapes.
std::vector<std::string> CompanionReferences(const std::string& text)
{
    std::vector<std::string> names;
    const std::string folder = "out_files/";
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
        std::size_t end = at + folder.size();
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                     text[end] == '_' || text[end] == '-'))
            ++end;
        const std::string name = text.substr(at + folder.size(), end - at - folder.size());
        if (name != "wz_jsgraphics.js")
            names.push_back(name);
    }
    return names;
}

// A companion folder that stands beside the output, without -f: left by the
// other writer of a companion folder for the same base name (HTML, then XML
// of "out"), empty as a failed run left it, or holding a file of the user's
// and pictures of an earlier conversion. The conversion succeeds and its
// files join the folder: every file its output refers to is its own, every
// other entry stays as it was (the other writer's output still finds its
// files). A name held by a file or by a link is refused and left alone.
TEST(ConversionCompanionFolders, AFolderThatStandsTakesTheNewFilesAndKeepsTheRest)
{
    if (!TestTools::HaveProgram("ps2pdf"))
        GTEST_SKIP() << "ps2pdf missing";
    ScratchDir src;
    const std::string pdf = MakePdf(src, "doc", 2, 3);
    // Every writer of a companion folder.
    std::vector<const Format*> writers;
    for (const Format& f : kFormats) {
        const VUD::OutputNameList names = VUD::GetOutputNames(f.names, 2, {1, 2}, L"/o/out.x");
        if (std::any_of(names.begin(), names.end(), [](const VUD::OutputName& n) { return n.folder; }))
            writers.push_back(&f);
    }
    ASSERT_GE(writers.size(), 2u);
    enum class Stands { Empty, Earlier, OtherWriter, File, Link };
    const struct {
        const char* label;
        Stands stands;
    } cases[] = {
        {"empty folder", Stands::Empty},
        {"the user's file and earlier pictures", Stands::Earlier},
        {"the other writer's folder", Stands::OtherWriter},
        {"a file of the folder's name", Stands::File},
        {"a link of the folder's name", Stands::Link},
    };
    const auto convert = [&](const Format& f, const std::string& output) {
        std::vector<std::string> args = {VUDCONVERT_PATH};
        args.insert(args.end(), f.options.begin(), f.options.end());
        args.insert(args.end(), {f.name, pdf, output});
        return TestTools::Run(args);
    };
    for (const Format* w : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w->name) + ", " + c.label);
            ScratchDir out;
            const std::string folder = out / "out_files";
            const std::string output = out / (std::string("out.") + w->name);
            std::vector<std::string> outputs = {output};
            switch (c.stands) {
            case Stands::Empty:
                fs::create_directory(folder);
                break;
            case Stands::Earlier:
                fs::create_directory(folder);
                WriteFile(folder + "/mine.txt", "the user's");
                WriteFile(folder + "/image1.jpg", "old picture");
                WriteFile(folder + "/image001.jpg", "old picture");
                WriteFile(folder + "/image999.jpg", "old picture");
                break;
            case Stands::OtherWriter:
                for (const Format* v : writers)
                    if (v != w) {
                        const std::string earlier = out / (std::string("out.") + v->name);
                        const TestTools::Result r = convert(*v, earlier);
                        ASSERT_EQ(r.status, 0) << r.output;
                        outputs.push_back(earlier);
                    }
                ASSERT_TRUE(fs::is_directory(folder));
                break;
            case Stands::File:
                WriteFile(folder, "a file");
                break;
            case Stands::Link:
                fs::create_directory(out / "elsewhere");
                fs::create_directory_symlink(out / "elsewhere", folder);
                break;
            }
            const auto before = Snapshot(out.Path());
            const TestTools::Result r = convert(*w, output);
            if (c.stands == Stands::File || c.stands == Stands::Link) {
                EXPECT_EQ(r.status, 1);
                EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "ERR_FILE_SAVE") << r.output;
                EXPECT_NE(r.output.find("vudconvert: " + folder + "\n"), std::string::npos) << r.output;
                EXPECT_EQ(Snapshot(out.Path()), before);
                continue;
            }
            ASSERT_EQ(r.status, 0) << r.output;
            EXPECT_FALSE(HasStaging(out.Path()));
            // What this conversion's output refers to is there, and new.
            const std::vector<std::string> written = CompanionReferences(ReadFile(output));
            EXPECT_FALSE(written.empty());
            for (const std::string& name : written) {
                SCOPED_TRACE(name);
                ASSERT_TRUE(fs::is_regular_file(folder + "/" + name));
                EXPECT_NE(ReadFile(folder + "/" + name), "old picture");
            }
            // Every other entry as it was; what the other writer's output
            // refers to is still there.
            const auto after = Snapshot(out.Path());
            for (const auto& [path, content] : before) {
                SCOPED_TRACE(path);
                const std::string name = path.substr(path.rfind('/') + 1);
                ASSERT_EQ(after.count(path), 1u);
                if (path.rfind("out_files/", 0) != 0 ||
                    std::find(written.begin(), written.end(), name) == written.end()) {
                    EXPECT_EQ(after.at(path), content);
                }
            }
            for (const std::string& file : outputs)
                for (const std::string& name : CompanionReferences(ReadFile(file)))
                    EXPECT_TRUE(fs::is_regular_file(folder + "/" + name)) << file << ": " << name;
        }
    }
}

TEST_P(ConversionOutputs, TheSourceIsNeverAnOutput)
{
    const Format& f = GetParam();
    for (const int pages : {1, 12}) {
        SCOPED_TRACE(std::to_string(pages) + " pages");
        ScratchDir src;
        const std::string pdf = MakePdf(src, "doc", pages, 3);
        ScratchDir out;
        const auto [argument, chosen] = Output(f, out.Path());
        // The source stands under the first name the conversion writes, and
        // under the second too (a hard link), where there is one.
        const VUD::OutputNameList names = Names(f, pages, chosen);
        const std::string source = Narrow(names.front().path);
        fs::copy_file(pdf, source);
        const std::string bytes = ReadFile(source);
        for (const bool replace : {false, true}) {
            const TestTools::Result r = Convert(f, source, argument, replace);
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "ERR_WRONG_PARAM") << r.output;
            EXPECT_NE(r.output.find("source"), std::string::npos) << r.output;
            EXPECT_EQ(ReadFile(source), bytes);
            EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 1);
        }
        if (names.size() > 1 && !names[1].folder) {
            fs::remove(source);
            WriteFile(source, "old first");
            fs::create_hard_link(pdf, Narrow(names[1].path));
            const TestTools::Result r = Convert(f, pdf, argument, true);
            EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "ERR_WRONG_PARAM") << r.output;
            EXPECT_EQ(ReadFile(pdf), bytes);
            EXPECT_EQ(ReadFile(source), "old first");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ConversionOutputs, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A folder whose free space runs out while a conversion writes: a small
// tmpfs of the test's own, or, where it cannot mount one, a file size limit
// on the converting process.
class FullDisk {
public:
    explicit FullDisk(const ScratchDir& dir) : m_folder(dir / "disk/")
    {
        fs::create_directory(m_folder);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    const std::string& Folder() const { return m_folder; }
    // After the existing files are in place: takes all but `room` bytes
    // (tmpfs counts whole pages: with none left, no file can grow).
    void Fill(std::size_t room)
    {
        if (!m_mounted)
            return;
        const std::string filler = m_folder + "filler";
        FILE* file = std::fopen(filler.c_str(), "wb");
        ASSERT_TRUE(file);
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
        }
        std::fclose(file);
        fs::resize_file(filler, fs::file_size(filler) > room ? fs::file_size(filler) - room : 0);
    }
    std::vector<std::string> Command(const std::vector<std::string>& args) const
    {
        if (m_mounted)
            return args;
        std::vector<std::string> limited = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""};
        limited.insert(limited.end(), args.begin(), args.end());
        return limited;
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

TEST_P(ConversionOutputs, AFullDiskLeavesTheExistingFilesAndNoDebris)
{
    const Format& f = GetParam();
    ScratchDir src;
    const std::string pdf = MakePdf(src, "doc", 12, 50);
    ScratchDir dir;
    FullDisk disk(dir);
    const auto [argument, chosen] = Output(f, disk.Folder());
    const VUD::OutputNameList names = Names(f, 12, chosen);
    for (const VUD::OutputName& n : names) {
        if (n.folder) {
            fs::create_directory(Narrow(n.path));
            WriteFile(Narrow(n.path) + "/image1.jpg", "old picture");
        } else {
            WriteFile(Narrow(n.path), "old " + Narrow(n.path));
        }
    }
    disk.Fill(0);
    auto before = Snapshot(disk.Folder());
    before.erase("filler");
    std::vector<std::string> args = {VUDCONVERT_PATH, "-f"};
    args.insert(args.end(), f.options.begin(), f.options.end());
    args.insert(args.end(), {f.name, pdf, argument});
    const TestTools::Result r = TestTools::Run(disk.Command(args));
    EXPECT_NE(r.status, 0) << r.output;
    auto after = Snapshot(disk.Folder());
    after.erase("filler");
    EXPECT_EQ(after, before);
}

// Runs vudconvert and kills it after `delay`, or at its end.
void RunAndKill(const std::vector<std::string>& args, std::chrono::milliseconds delay)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A long conversion killed at several moments: the existing files stay as
// they were, and the next conversion into the folder leaves no staging
// folder behind.
TEST(ConversionOutputsKilled, ExistingFilesStayAndTheNextRunClearsTheStaging)
{
    if (!TestTools::HaveProgram("ps2pdf"))
        GTEST_SKIP() << "ps2pdf missing";
    ScratchDir src;
    const std::string pdf = MakePdf(src, "long", 60, 50);
    const struct {
        const char* format;
        std::vector<std::string> options;
        std::string output, written;
    } cases[] = {
        {"html", {}, "out.html", "out.html"},
        {"docx", {}, "out.docx", "out.docx"},
        {"png", {"-r", "150"}, "scan", "scan_01.png"},
        {"dxf", {}, "plan.dxf", "plan_1.dxf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ScratchDir out;
        WriteFile(out / c.written, "old");
        if (std::string(c.format) == "html") {
            fs::create_directory(out / "out_files");
            WriteFile(out / "out_files/image1.jpg", "old picture");
        }
        const auto before = Snapshot(out.Path());
        std::vector<std::string> args = {VUDCONVERT_PATH, "-f"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {c.format, pdf, out / c.output});
        for (const int ms : {150, 600, 1500}) {
            RunAndKill(args, std::chrono::milliseconds(ms));
            auto now = Snapshot(out.Path());
            // What the killed run left is its staging folder alone.
            for (auto it = now.begin(); it != now.end();)
                it = it->first.rfind(VUD::OutputStaging::kPrefix, 0) == 0 ? now.erase(it) : std::next(it);
            if (now != before)
                // The run ended before the kill: it replaced the files whole.
                EXPECT_NE(ReadFile(out / c.written), "old") << ms;
            else
                EXPECT_EQ(now, before) << ms;
            fs::remove_all(out.Path());
            fs::create_directory(out.Path());
            for (const auto& entry : before)
                if (entry.second == "<folder>")
                    fs::create_directory(out / entry.first);
            for (const auto& entry : before)
                if (entry.second != "<folder>")
                    WriteFile(out / entry.first, entry.second);
        }
        // Leave a killed run's staging folder (a run that ended first left
        // none), then convert again.
        RunAndKill(args, std::chrono::milliseconds(300));
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "-f", "txt", pdf, out / "next.txt"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_FALSE(HasStaging(out.Path()));
    }
}

} // namespace
