// The list of names a conversion writes, and which existing companion folders
// a conversion may replace.

#include "converter/OutputNames.h"
#include "converter/Error.h"

#include "support/ScratchDir.h"
#include "support/TracedChild.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace Corvanta;
using VUD::OutputFormat;

namespace {

struct NamesCase {
    const char* label;
    OutputFormat format;
    VUD::PageNumber pageCount;
    std::vector<VUD::PageNumber> pages;
    std::wstring path;
    bool htmlIndex;
    // Files; a name ending in "/" stands for a folder entry.
    std::vector<std::wstring> expected;
};

class OutputNamesTable : public ::testing::TestWithParam<NamesCase> {};

TEST_P(OutputNamesTable, ListsWhatTheConversionWrites)
{
    const NamesCase& c = GetParam();
    const VUD::OutputNameList names = VUD::GetOutputNames(c.format, c.pageCount, c.pages, c.path, c.htmlIndex);
    std::vector<std::wstring> got;
    for (const VUD::OutputName& name : names)
        got.push_back(name.path + (name.folder ? L"/" : L""));
    EXPECT_EQ(got, c.expected);
}

const NamesCase kNames[] = {
    // Single files keep the chosen name whatever it ends with.
    {"docx", OutputFormat::MSWord2007, 40, {1, 2, 3}, L"/o/big.pdf", false, {L"/o/big.pdf"}},
    {"text_one_page", OutputFormat::Text, 1, {1}, L"out.txt", false, {L"out.txt"}},
    {"spreadsheet", OutputFormat::MSExcel2007, 3, {2}, L"/o/t.xlsx", true, {L"/o/t.xlsx"}},
    {"searchable", OutputFormat::SearchablePDF, 3, {1}, L"/o/s.pdf", false, {L"/o/s.pdf"}},
    // Companion folders follow their file, named after its base.
    {"html", OutputFormat::HTML, 5, {1}, L"/o/x.htm", false, {L"/o/x.htm", L"/o/x_files/"}},
    {"html_dots", OutputFormat::HTML, 5, {1}, L"/o/a.b.html", false, {L"/o/a.b.html", L"/o/a.b_files/"}},
    {"xml_no_folder_part", OutputFormat::XMLDocument, 2, {1, 2}, L"r.xml", false, {L"r.xml", L"r_files/"}},
    // A one-page document writes the chosen name itself, in the format's
    // extension.
    {"png_one_page", OutputFormat::PNG, 1, {1}, L"/o/one.png", false, {L"/o/one.png"}},
    {"dxf_one_page_other_suffix", OutputFormat::DXF, 1, {1}, L"/o/in.pdf", false, {L"/o/in.dxf"}},
    {"jpeg_one_page_jpeg_suffix", OutputFormat::JPEG, 1, {1}, L"/o/p.jpeg", false, {L"/o/p.jpg"}},
    // DXF unpadded, every other page-file format padded to the page count.
    {"dxf_twelve",
     OutputFormat::DXF,
     12,
     {12, 1, 9},
     L"/o/b.dxf",
     false,
     {L"/o/b_1.dxf", L"/o/b_9.dxf", L"/o/b_12.dxf"}},
    {"dwg_twelve", OutputFormat::DWG, 12, {1, 12}, L"/o/b.dwg", false, {L"/o/b_01.dwg", L"/o/b_12.dwg"}},
    {"dwg_hundreds", OutputFormat::DWG, 120, {5}, L"/o/b.dwg", false, {L"/o/b_005.dwg"}},
    {"png_nine_pages", OutputFormat::PNG, 9, {3}, L"/o/scan.png", false, {L"/o/scan_3.png"}},
    {"png_twelve_selected",
     OutputFormat::PNG,
     12,
     {11, 3},
     L"/o/scan.png",
     false,
     {L"/o/scan_03.png", L"/o/scan_11.png"}},
    {"dxf_extension_from_format", OutputFormat::DXF, 2, {1, 2}, L"/o/in.pdf", false, {L"/o/in_1.dxf", L"/o/in_2.dxf"}},
    {"tiff_ext", OutputFormat::TIFF, 2, {2}, L"/o/t.tiff", false, {L"/o/t_2.tif"}},
    {"gif_base_without_dot", OutputFormat::GIF, 2, {1}, L"/o/scan", false, {L"/o/scan_1.gif"}},
    {"bmp_duplicates_and_strays", OutputFormat::BMP, 3, {2, 2, 7, 0}, L"/o/s.bmp", false, {L"/o/s_2.bmp"}},
    // Multi-page images: one file.
    {"gif_all", OutputFormat::MultiPageGIF, 12, {1, 5}, L"/o/a.gif", false, {L"/o/a.gif"}},
    {"tiff_all", OutputFormat::MultiPageTIFF, 3, {1, 2, 3}, L"/o/a.b.png", false, {L"/o/a.b.tif"}},
    // The index page of images comes last; no page selected, only it.
    {"png_index", OutputFormat::PNG, 2, {1, 2}, L"/o/g.png", true, {L"/o/g_1.png", L"/o/g_2.png", L"/o/g.htm"}},
    {"tiff_all_index", OutputFormat::MultiPageTIFF, 2, {1}, L"/o/g.tif", true, {L"/o/g.tif", L"/o/g.htm"}},
    {"png_no_selection_index", OutputFormat::PNG, 4, {}, L"/o/g.png", true, {L"/o/g.htm"}},
    {"dxf_no_selection", OutputFormat::DXF, 4, {}, L"/o/g.dxf", true, {}},
    {"hidden_name_is_its_own_base", OutputFormat::PNG, 2, {1}, L"/o/.x", false, {L"/o/.x_1.png"}},
};

INSTANTIATE_TEST_SUITE_P(Formats, OutputNamesTable, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.label); });

TEST(OutputNames, RefusesPathsThatNameNoFile)
{
    for (const std::wstring path : {L"", L"/o/", L"/o/.", L"..", L"dir/"}) {
        try {
            VUD::GetOutputNames(OutputFormat::PNG, 3, {1}, path);
            ADD_FAILURE() << "accepted " << std::string(path.begin(), path.end());
        } catch (const VUD::Error& error) {
            EXPECT_EQ(error.Code(), VUD::ERR_WRONG_PARAM);
        }
    }
    EXPECT_THROW(VUD::GetOutputNames(OutputFormat::Text, 0, {}, L"/o/a.txt"), VUD::Error);
}

TEST(OutputNames, FolderEntriesAreMarked)
{
    const VUD::OutputNameList names = VUD::GetOutputNames(OutputFormat::HTML, 1, {1}, L"/o/x.htm");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_FALSE(names[0].folder);
    EXPECT_TRUE(names[1].folder);
}

// Which existing companion folders hold only what the writers put there.
TEST(OutputNames, CompanionFolderReplaceableOnlyWithWriterFilesInIt)
{
    using TestSupport::WriteFile;
    struct Case {
        const char* label;
        std::vector<std::string> files; // "sub/" makes a folder, "@name" a link
        bool replaceable;
    };
    const Case cases[] = {
        {"empty", {}, true},
        {"writer_files",
         {"image1.jpg", "image12.jpg", "image003.jpg", "background07.jpg", "background1.jpg", "wz_jsgraphics.js"},
         true},
        {"foreign_file", {"image1.jpg", "mine.txt"}, false},
        {"near_miss_names", {"image.jpg"}, false},
        {"other_extension", {"image1.png"}, false},
        {"letters_in_number", {"background1a.jpg"}, false},
        {"subfolder", {"image1.jpg", "sub/"}, false},
        {"subfolder_with_writer_name", {"image2.jpg/"}, false},
        {"link_with_writer_name", {"@image1.jpg"}, false},
        {"hidden_file", {".DS_Store"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestSupport::ScratchDir dir;
        const std::string folder = dir / "x_files";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        WriteFile(dir / "target.txt", "t");
        for (const std::string& name : c.files) {
            if (name.back() == '/')
                ASSERT_EQ(::mkdir((folder + "/" + name).c_str(), 0700), 0);
            else if (name[0] == '@')
                ASSERT_EQ(::symlink((dir / "target.txt").c_str(), (folder + "/" + name.substr(1)).c_str()), 0);
            else
                WriteFile(folder + "/" + name, "x");
        }
        EXPECT_EQ(VUD::IsReplaceableCompanionFolder(std::wstring(folder.begin(), folder.end())), c.replaceable);
    }
}

TEST(OutputNames, CompanionFolderThatIsNoFolderIsNotReplaceable)
{
    TestSupport::ScratchDir dir;
    const auto wide = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
    EXPECT_FALSE(VUD::IsReplaceableCompanionFolder(wide(dir / "missing_files")));
    TestSupport::WriteFile(dir / "file_files", "x");
    EXPECT_FALSE(VUD::IsReplaceableCompanionFolder(wide(dir / "file_files")));
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((dir / "real").c_str(), (dir / "link_files").c_str()), 0);
    EXPECT_FALSE(VUD::IsReplaceableCompanionFolder(wide(dir / "link_files")));
    EXPECT_TRUE(VUD::IsReplaceableCompanionFolder(wide(dir / "real")));
}

#if defined(__x86_64__)
// Conversions of one base name share its companion folder: while one looks
// at the folder to see whether it may replace it, another may take its
// pictures out or put new ones in. The folder is read in a child process
// stopped at each look at an entry, and the entry is changed just before
// the look: a picture taken out leaves the folder the writers' (it was
// refused as the user's before), one that became a folder or the user's
// file does not.
TEST(OutputNames, ACompanionFolderChangedWhileItIsReadIsJudgedByWhatStands)
{
    enum class Change { TakeOut, MakeFolder };
    const struct {
        const char* label;
        Change change;
        bool replaceable;
    } cases[] = {
        {"each picture taken out as it is looked at", Change::TakeOut, true},
        {"each picture turned into a folder as it is looked at", Change::MakeFolder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestSupport::ScratchDir dir;
        const std::string folder = dir / "x_files";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        for (const char* name : {"image1.jpg", "image2.jpg", "background1.jpg", "wz_jsgraphics.js"})
            TestSupport::WriteFile(folder + "/" + name, "x");
        int changed = 0;
        const int status = TestSupport::RunTraced(
            [&] { return VUD::IsReplaceableCompanionFolder(std::wstring(folder.begin(), folder.end())) ? 1 : 0; },
            [&](TestSupport::SyscallStop& stop) {
                if (stop.OnReturn() || stop.Number() != SYS_newfstatat)
                    return false;
                const std::string name = stop.StringArg(1);
                if (name.empty() || name.find('/') != std::string::npos)
                    return false;
                const std::string path = folder + "/" + name;
                if (::unlink(path.c_str()) != 0)
                    return false;
                if (c.change == Change::MakeFolder)
                    ::mkdir(path.c_str(), 0700);
                ++changed;
                return false;
            });
        ASSERT_NE(status, TestSupport::kCannotTrace);
        EXPECT_GT(changed, 0) << "no entry was looked at";
        EXPECT_EQ(status, c.replaceable ? 1 : 0);
    }
}
#endif

} // namespace
