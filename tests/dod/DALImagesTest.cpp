// Images the document handle makes from sample buffers, placed on a new
// document's page through its content editor: pdfimages lists their sizes, colours
// and depths and gives back the gray and RGB samples; refused arguments add
// nothing.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/ImageToken.h"
#include "DOD/DAL/Page.h"
#include "support/Caught.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

Error Caught(const std::function<void()>& action)
{
    return Corvanta::TestSupport::ErrorOf<Error>(action);
}

class DALImagesTest : public DALCoreTest {};

struct ImageCase {
    DAL::ColorModel model;
    DAL::ColorSpace space;
    DAL::BitsPerComponent bits;
    std::uint32_t width, height, padding;
    const char* color; // pdfimages -list's colour column
    unsigned components;
};

// Samples of a test pattern, `padding` bytes after each row.
std::string Samples(const ImageCase& c, std::string* packed)
{
    const std::uint32_t row = (c.width * c.components * static_cast<unsigned>(c.bits) + 7) / 8;
    std::string data;
    for (std::uint32_t y = 0; y < c.height; ++y) {
        std::string line;
        for (std::uint32_t i = 0; i < row; ++i)
            line += static_cast<char>((y * 37 + i * 11) & 0xFF);
        if (packed)
            *packed += line;
        data += line + std::string(c.padding, '\x5A');
    }
    return data;
}

TEST_F(DALImagesTest, ImagesOfEachModelAsPdfimagesReadsThem)
{
    const ImageCase cases[] = {
        // The layer's default spaces, so device spaces (pdfimages then
        // writes the samples as they are).
        {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_8, 5, 3, 3, "gray", 1},
        {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, DAL::BPC_1, 13, 4, 2, "gray", 1},
        {DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, 4, 6, 0, "rgb", 3},
        {DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, 3, 2, 5, "rgb", 3},
        {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, DAL::BPC_8, 2, 2, 1, "cmyk", 4},
    };
    DAL::Document doc(DAL::DocumentOptions{0, false});
    DAL::Core::Ptr core = doc.GetCore();
    DAL::ContentEditor::Ptr editor = doc.GetPage(1)->GetContentEditor();
    std::vector<std::string> packed(std::size(cases));
    int k = 0;
    for (const ImageCase& c : cases) {
        const std::string data = Samples(c, &packed[k]);
        DAL::Image::Ptr image = doc.AddImage(c.width, (c.width * c.components * c.bits + 7) / 8 + c.padding, c.height,
                                             c.model, c.space, c.bits, data);
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        EXPECT_EQ(image->GetBPC(), c.bits);
        // The image is the newest object of the document.
        ADP::Stream_XObject_ImagePtr stream(core->TypedDocument.GetObjects().back());
        EXPECT_EQ(stream->Data, packed[k]);
        // Placed on the page, each above the one before.
        DAL::ImageToken::Ptr token = editor->AddImageTokenBack(image);
        token->SetTransformationMatrix(Matrix(c.width * 10, 0, 0, c.height * 10, 10, 10 + 80 * k));
        ++k;
    }
    EXPECT_EQ(editor->GetNumberOfImageTokens(), std::size(cases));
    std::string saved;
    doc.SaveTo(std::make_shared<IO::StringBuffer>(saved));
    ExpectQpdfClean(saved, m_temp);
    if (!TestTools::HaveProgram("pdfimages"))
        GTEST_SKIP() << "pdfimages is not installed";
    const std::string path = m_temp.Path() + "images.pdf";
    WriteFile(path, saved);
    const TestTools::Result list = TestTools::Run({"pdfimages", "-list", path}, TestTools::ErrorOutput::Passed);
    std::istringstream lines(list.output);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    for (const ImageCase& c : cases) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        std::string pageNo, num, type, width, height, color, comp, bpc;
        fields >> pageNo >> num >> type >> width >> height >> color >> comp >> bpc;
        EXPECT_EQ(width, std::to_string(c.width)) << line;
        EXPECT_EQ(height, std::to_string(c.height)) << line;
        EXPECT_EQ(color, c.color) << line;
        EXPECT_EQ(comp, std::to_string(c.components)) << line;
        EXPECT_EQ(bpc, std::to_string(static_cast<int>(c.bits))) << line;
    }
    // The 8-bit gray and RGB samples come back as written. The save encodes
    // the images its own way (JPEG 2000 here), which pdfimages writes as
    // PPM: a gray sample as three equal bytes.
    ASSERT_EQ(TestTools::Run({"pdfimages", path, m_temp.Path() + "img"}).status, 0);
    const int eight[] = {0, 2, 3};
    for (int i : eight) {
        char file[32];
        std::snprintf(file, sizeof file, "img-%03d", i);
        std::string pnm = Corvanta::TestSupport::ReadFile(m_temp.Path() + file + ".pgm");
        const bool gray = !pnm.empty() || cases[i].components == 3;
        if (pnm.empty())
            pnm = Corvanta::TestSupport::ReadFile(m_temp.Path() + file + ".ppm");
        // Three header lines (magic, size, maximum), then the samples.
        std::size_t at = 0;
        for (int n = 0; n < 3; ++n)
            at = pnm.find('\n', at) + 1;
        std::string samples = pnm.substr(at);
        if (!gray) {
            std::string single;
            for (std::size_t n = 0; n < samples.size(); n += 3)
                single += samples[n];
            samples = single;
        }
        EXPECT_EQ(samples, packed[i]) << file;
    }
}

TEST_F(DALImagesTest, RefusedArgumentsAddNothing)
{
    DAL::Document doc(DAL::DocumentOptions{0, false});
    const std::string data(100, '\0');
    struct Case {
        std::uint32_t width, stride, height;
        DAL::ColorModel model;
        DAL::ColorSpace space;
        int bits;
        std::size_t size;
    } cases[] = {
        {0, 3, 3, DAL::CM_RGB, DAL::CS_SRGB, 8, 100},
        {1, 0, 3, DAL::CM_RGB, DAL::CS_SRGB, 8, 100},
        {1, 3, 0, DAL::CM_RGB, DAL::CS_SRGB, 8, 100},
        {2, 5, 3, DAL::CM_RGB, DAL::CS_SRGB, 8, 100},
        {1, 3, 40, DAL::CM_RGB, DAL::CS_SRGB, 8, 100},
        {1, 3, 3, DAL::CM_RGB, DAL::CS_GRAY_GAMMA_2_2, 8, 100},
        {1, 3, 3, DAL::CM_RGB, DAL::CS_SRGB, 3, 100},
        {0x40000000, 0xFFFFFFFF, 0xFFFFFFFF, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, 8, 100},
    };
    const std::size_t objects = doc.GetCore()->TypedDocument.GetObjects().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Caught([&] {
                      doc.AddImage(c.width, c.stride, c.height, c.model, c.space,
                                   static_cast<DAL::BitsPerComponent>(c.bits), data.substr(0, c.size));
                  }).Code(),
                  ERR_WRONG_PARAM);
    }
    EXPECT_EQ(doc.GetCore()->TypedDocument.GetObjects().size(), objects);
}

} // namespace
