// Telling input files apart by extension and by signature.

#include "pdfcreator/FileType.h"

#include "EngineTest.h"

#include <filesystem>

using namespace Corvanta;
using namespace Corvanta::PCR;

namespace {

class PCRFileType : public ScratchDirTest {};

} // namespace

TEST_F(PCRFileType, ByExtension)
{
    const struct {
        const char* name;
        FileType type;
    } cases[] = {
        {"a.JPG", FT_JPEG},  {"a.Jpeg", FT_JPEG}, {"a.TIFF", FT_TIFF},      {"a.png", FT_PNG}, {"a.bmp", FT_BMP},
        {"noext", FT_EMPTY}, {"dot.", FT_EMPTY},  {"a.tar.gz", FT_UNKNOWN}, {"a.wpd", FT_WPD}, {"a.html", FT_HTML},
    };
    for (const auto& c : cases) {
        // The file has to exist, since a missing one is an error; its content plays no part in the
        // answer.
        WriteAll(m_dir / c.name, "x");
        EXPECT_EQ(DetectFileTypeByExtension(Path(c.name)), c.type) << c.name;
    }
    // The extension is taken from the whole path: a folder's dot counts.
    std::filesystem::create_directories(m_dir / "my.dir");
    WriteAll(m_dir / "my.dir" / "image", "x");
    // The last dot is the one in "my.dir", so the extension becomes "dir/image", which is unknown
    // rather than empty.
    EXPECT_EQ(DetectFileTypeByExtension(Path("my.dir/image")), FT_UNKNOWN);
    EXPECT_PCR_ERROR(DetectFileTypeByExtension(Path("missing.png")), ERR_WRONG_PARAM);
    EXPECT_PCR_ERROR(DetectFileTypeByExtension(L""), ERR_WRONG_PARAM);
}

TEST_F(PCRFileType, ByContent)
{
    // The length is given because the text ends in a zero byte, which a plain C string would lose.
    std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9);
    // 9 + 503 bytes put the second signature at offset 512 and make 517 bytes in all; the row cut
    // to 516 lacks just its last byte.
    std::string doc = compound + std::string(503, '\0') + std::string("\xEC\xA5\xC1\x00\x01", 5);
    const struct {
        std::string content;
        FileType type;
    } cases[] = {
        {"", FT_EMPTY},
        {"BM", FT_UNKNOWN}, // not longer than the signature
        {std::string("BM\0", 3), FT_BMP},
        {"\xFF\xD8\xFF", FT_JPEG},
        {"\x89PNG\r\n\x1A\n", FT_PNG},
        {"GIF89a-", FT_GIF},
        {std::string("II*\0\x08", 5), FT_TIFF},
        {std::string("MM\0*\0", 5), FT_TIFF},
        {compound + "x", FT_OLE},
        {doc, FT_DOC},
        {doc.substr(0, 516), FT_OLE}, // too short for the second row
        {"%!PS-Adobe", FT_UNKNOWN},
    };
    int k = 0;
    for (const auto& c : cases) {
        // Each file is called .jpg whatever it holds, so an answer taken from the name would fail
        // nearly every row.
        const std::string name = "f" + std::to_string(k++) + ".jpg";
        WriteAll(m_dir / name, c.content);
        EXPECT_EQ(DetectFileTypeByContent(Path(name.c_str())), c.type) << name;
    }
    // A missing file is an error, while an existing empty one is FT_EMPTY.
    EXPECT_PCR_ERROR(DetectFileTypeByContent(Path("missing")), ERR_WRONG_PARAM);
}
