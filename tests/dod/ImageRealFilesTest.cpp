// Images of real files through the image handle: a Ghostscript program with
// images of each colour family and depth, a file written here with what
// Ghostscript does not write (16-bit samples, Lab, ICC profiles, a truncated
// image), the image-filter program of the real-file corpus, and some of the
// machine's PDF files. Every image XObject's size, depth and colour family
// agree with pdfimages -list; gray and RGB images converted into their own
// model and space equal the pixels pdfimages writes (16-bit ones within one
// 8-bit step, as pdfimages keeps the high byte); the other families agree with
// a transform made here with Little CMS within one 8-bit step (Separation and
// DeviceN, whose tint transforms only the layer evaluates, with its
// single-colour conversion).

#include "DALCoreTestSupport.h"
#include "ImageFiltersProgram.h"
#include "MachinePdfs.h"
#include "SRGBProfileBytes.h"

#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_ICC_Profile.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/DAL/Image.h"
#include "support/Ghostscript.h"

#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using CS = ADP::ColorSpace;
using Bytes = std::string;

// Pseudo-random bytes, the same every run.
std::string Noise(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        // The multiplier and increment work modulo 2^32, where the lowest bits repeat after a few
        // steps, so each byte comes from bits 16 to 23.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would index before the digit table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Images of every family Ghostscript writes as it found them.
std::string FamiliesProgram()
{
    std::ostringstream ps;
    ps << "%!PS\n<< /PageSize [400 400] >> setpagedevice\n";
    int slot = 0;
    // Writes one image at the next place of the grid. Its samples come from Noise seeded by the
    // slot, so each image has its own bytes.
    const auto image = [&](const std::string& space, int bits, int n, const std::string& decode) {
        const int w = 23, h = 7;
        // Each row is padded to whole bytes. A width of 23 makes the padding matter: 4-bit RGB
        // needs 276 bits a row, so 35 bytes, and 245 for the seven rows.
        const std::size_t bytes = std::size_t((w * n * bits + 7) / 8) * h;
        // Six images to a row, 60 points apart: slot 7 lands at x 70, y 70.
        ps << "gsave " << (10 + (slot % 6) * 60) << " " << (10 + (slot / 6) * 60) << " translate 50 50 scale " << space
           << " setcolorspace\n<< /ImageType 1 /Width " << w << " /Height " << h << " /BitsPerComponent " << bits
           << " /Decode [" << decode << "] /ImageMatrix [" << w << " 0 0 -" << h << " 0 " << h << "] /DataSource <"
           << Hex(Noise(bytes, static_cast<unsigned>(slot + 1))) << "> >> image grestore\n";
        ++slot;
    };
    for (int bits : {1, 2, 4, 8})
        image("/DeviceGray", bits, 1, "0 1");
    image("/DeviceRGB", 8, 3, "0 1 0 1 0 1");
    image("/DeviceRGB", 4, 3, "0 1 0 1 0 1");
    image("/DeviceCMYK", 8, 4, "0 1 0 1 0 1 0 1");
    // Four palette entries of three bytes. The decode array 0 3 keeps a 2-bit sample as its own
    // index.
    image("[/Indexed /DeviceRGB 3 <FF000000FF000000FF808080>]", 2, 1, "0 3");
    image("[/Indexed /DeviceRGB 255 <" + Hex(Noise(768, 99)) + ">]", 8, 1, "0 255");
    // A tint t becomes the CMYK colour (0.5t, 0, t, 0).
    image("[/Separation /Spot /DeviceCMYK {dup 0.5 mul exch 0 exch 0}]", 8, 1, "0 1");
    // The two tints c and s become the CMYK colour (c, 0, 0, s): the roll brings s from the bottom
    // of the stack to the top.
    image("[/DeviceN [/Cyan /Spot] /DeviceCMYK {exch 0 0 4 -1 roll}]", 8, 2, "0 1 0 1");
    // A stencil mask of two bytes a row for eight rows. It has no colour space, so Check looks at
    // its size and depth but leaves it out of its count.
    ps << "gsave 300 300 translate 50 50 scale 16 8 true [16 0 0 -8 0 8] <" << Hex(Noise(16, 7))
       << "> imagemask grestore\nshowpage\n";
    return ps.str();
}

// What Ghostscript does not write: 16-bit gray and RGB, Lab, an ICC-based
// image, and an RGB image whose data stop half-way.
std::string WrittenHere()
{
    PdfBuilder b;
    std::string resources, content;
    const int w = 9, h = 5;
    const struct {
        const char* space;
        int bits, n;
    } images[] = {
        {"/DeviceGray", 16, 1},
        {"/DeviceRGB", 16, 3},
        {"[/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-100 100 -100 100] >>]", 8, 3},
        {"[/ICCBased 20 0 R]", 8, 3},
        {"/DeviceRGB", 8, 3},
    };
    // The images become objects 10 to 14. The number also seeds the noise, names the resource and
    // sets the place on the page.
    ObjectNumber number = 10;
    for (const auto& image : images) {
        std::string data = Noise(std::size_t((w * image.n * image.bits + 7) / 8) * h, number);
        // Object 14 is the 8-bit RGB image at the end of the table. Its 135 bytes are cut to 67,
        // which is 22 whole pixels and one byte of the next, so the data end inside a pixel.
        if (number == 14)
            data.resize(data.size() / 2);
        b.Stream(number,
                 "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                     " /ColorSpace " + image.space + " /BitsPerComponent " + std::to_string(image.bits),
                 data);
        resources += "/Im" + std::to_string(number) + " " + std::to_string(number) + " 0 R ";
        content +=
            "q 30 0 0 30 " + std::to_string((number - 10) * 35) + " 10 cm /Im" + std::to_string(number) + " Do Q\n";
        ++number;
    }
    // The profile that the ICC-based image above refers to as 20 0 R, so the two numbers must stay
    // the same.
    b.Stream(20, "/N 3", CorvantaTest::SRGBProfileBytes());
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 60] /Contents 4 0 R /Resources << /XObject << " +
                    resources + ">> >> >>");
    b.Stream(4, "", content);
    // Size is the highest object number, 20, plus one. Raise it when adding an object with a
    // higher number.
    b.ClassicXRef("/Size 21 /Root 1 0 R");
    return b.data;
}

// One row of pdfimages -list, up to the object number. The number field is the one pdfimages also
// puts into the names of the files it extracts.
struct Listed {
    unsigned page, number;
    std::string type;
    std::uint32_t width, height;
    std::string color;
    unsigned comp, bpc;
    unsigned object;
};

std::vector<Listed> ListImages(const std::string& path)
{
    const TestTools::Result r = TestTools::Run({"pdfimages", "-list", path});
    std::vector<Listed> listed;
    std::istringstream lines(r.output);
    std::string line;
    bool body = false;
    while (std::getline(lines, line)) {
        // The rows of the table start after the line of dashes; output without such a line gives
        // an empty list.
        if (line.compare(0, 5, "-----") == 0) {
            body = true;
            continue;
        }
        if (!body)
            continue;
        std::istringstream fields(line);
        Listed l;
        std::string enc, interp, object;
        // Reading stops at the eleventh column; the rest of the row is ignored, and a row that
        // does not parse this far is dropped.
        if (fields >> l.page >> l.number >> l.type >> l.width >> l.height >> l.color >> l.comp >> l.bpc >> enc >>
            interp >> object) {
            // Text that is not a number, as pdfimages prints for an inline image, becomes 0, and
            // Check passes over such rows.
            l.object = static_cast<unsigned>(std::atoi(object.c_str()));
            listed.push_back(l);
        }
    }
    return listed;
}

// The pixels of a netpbm file pdfimages wrote, as 8-bit gray or RGB.
bool ReadNetpbm(const std::string& path, std::string& pixels, unsigned& channels)
{
    const std::string bytes = Corvanta::TestSupport::ReadFile(path);
    std::istringstream in(bytes);
    std::string magic;
    unsigned width = 0, height = 0, max = 1;
    in >> magic >> width >> height;
    // A P4 bitmap has no maximum value in its header.
    if (magic != "P4")
        in >> max;
    // Exactly one whitespace byte ends the header. Skipping more could swallow pixels whose values
    // happen to be whitespace codes.
    in.get();
    const std::string data = bytes.substr(static_cast<std::size_t>(in.tellg()));
    pixels.clear();
    // Bitmap rows are padded to whole bytes, with the leftmost pixel in the top bit, and a set bit
    // is black. A byte 0xA0 therefore starts with the pixels 0, 255, 0, 255.
    if (magic == "P4") {
        channels = 1;
        const unsigned row = (width + 7) / 8;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                pixels += (static_cast<unsigned char>(data[y * row + x / 8]) >> (7 - x % 8)) & 1 ? '\0' : '\xFF';
        return true;
    }
    channels = magic == "P5" ? 1 : 3;
    pixels = data.substr(0, std::size_t(width) * height * channels);
    // Samples of any other depth than 8 bits are refused, and Check then skips the comparison.
    return max == 255;
}

// Little CMS wants the white point as chromaticity and luminance, while the PDF colour space holds
// XYZ. The caller closes the profile.
cmsHPROFILE Lab(const double white[3])
{
    const cmsCIEXYZ point = {white[0], white[1], white[2]};
    cmsCIExyY xyY;
    cmsXYZ2xyY(&xyY, &point);
    return cmsCreateLab4Profile(&xyY);
}

// The reference of an image of another family in sRGB, from its samples.
std::string Reference(DAL::Core& core, const ADP::Stream_XObject_Image& image)
{
    const CS& cs = *image.colorSpace.operator->();
    const std::uint32_t pixels = image.width * image.height;
    const std::string& data = image.Data;
    const unsigned n = DAL::Colors::GetNumberOfComponents(image.colorSpace);
    const unsigned bits = image.bitsPerComponent;
    const std::size_t stride = (std::size_t(image.width) * n * bits + 7) / 8;
    // One stored sample scaled to 0..1, without regard to a Decode array. For 4-bit RGB 23 pixels
    // wide, component 2 of pixel 24 (row 1, column 1) starts at bit 35 * 8 + 5 * 4 = 300, the low
    // half of byte 37.
    const auto sample = [&](std::uint32_t pixel, unsigned k) -> double {
        const std::uint32_t y = pixel / image.width, x = pixel % image.width;
        const std::size_t bit = y * stride * 8 + (std::size_t(x) * n + k) * bits;
        // Samples past the end of truncated data count as zero.
        if (bit / 8 >= data.size())
            return 0;
        const unsigned max = (1u << bits) - 1;
        // 16-bit samples are stored high byte first. If the data end between the two bytes, the
        // low one reads as zero, since a std::string yields a null character at its own size.
        if (bits == 16)
            return (static_cast<unsigned char>(data[bit / 8]) * 256 + static_cast<unsigned char>(data[bit / 8 + 1])) /
                   65535.0;
        return ((static_cast<unsigned char>(data[bit / 8]) >> (8 - bits - bit % 8)) & max) / double(max);
    };
    std::vector<double> in(std::size_t(pixels) * n), out(std::size_t(pixels) * 3);
    for (std::uint32_t p = 0; p < pixels; ++p)
        for (unsigned k = 0; k < n; ++k)
            in[std::size_t(p) * n + k] = sample(p, k);
    cmsHPROFILE input = nullptr;
    cmsUInt32Number format = TYPE_RGB_DBL;
    switch (cs.type) {
    case CS::TYPE_DEVICE_CMYK:
        input = cmsOpenProfileFromFile((std::string(CORVANTA_DATA_DIR) + "/ICCs/ISOcoated_v2_bas.ICC").c_str(), "r");
        format = TYPE_CMYK_DBL;
        // Little CMS takes CMYK doubles as ink percentages, 0 to 100.
        for (double& v : in)
            v *= 100;
        break;
    case CS::TYPE_LAB:
        input = Lab(cs.lab.whitePoint);
        format = TYPE_Lab_DBL;
        // L runs from 0 to 100, while a and b are spread over the range of the colour space: with
        // -100 to 100, a stored byte 204 is 0.8 and becomes 60.
        for (std::size_t i = 0; i < in.size(); i += 3) {
            in[i] *= 100;
            in[i + 1] = cs.lab.range[0] + in[i + 1] * (cs.lab.range[1] - cs.lab.range[0]);
            in[i + 2] = cs.lab.range[2] + in[i + 2] * (cs.lab.range[3] - cs.lab.range[2]);
        }
        break;
    case CS::TYPE_ICCBASED: {
        const std::string& profile = cs.iccBased.profile->Data;
        input = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
        break;
    }
    default: {
        // Indexed, Separation, DeviceN: the layer's own colour conversion.
        std::vector<double> colour(n), result;
        std::string reference;
        // Pixel by pixel through ConvertColor, so Check compares the conversion of whole images
        // with that of single colours. An indexed sample is first scaled back to its index: 2/3 of
        // a 2-bit sample becomes 2.
        for (std::uint32_t p = 0; p < pixels; ++p) {
            for (unsigned k = 0; k < n; ++k)
                colour[k] = in[std::size_t(p) * n + k] * (cs.type == CS::TYPE_INDEXED ? (1u << bits) - 1 : 1);
            core.Colors.ConvertColor(image.colorSpace, colour, DAL::CM_RGB, DAL::CS_SRGB, result, {}, {});
            for (double v : result)
                reference += static_cast<char>(static_cast<int>(std::floor(v * 255 + 0.5)));
        }
        return reference;
    }
    }
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(input, format, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    // A failed transform fails the test but does not end it, so the profiles below are still
    // closed; the reference is then all black.
    EXPECT_NE(transform, nullptr);
    if (transform) {
        cmsDoTransform(transform, in.data(), out.data(), pixels);
        cmsDeleteTransform(transform);
    }
    cmsCloseProfile(srgb);
    cmsCloseProfile(input);
    std::string reference;
    // Doubles from Little CMS can leave 0..1. Without the limits 1.002 would round to 256 and wrap
    // to a black 0 in the byte.
    for (double v : out)
        reference += static_cast<char>(static_cast<int>(std::floor(std::min(1.0, std::max(0.0, v)) * 255 + 0.5)));
    return reference;
}

// The first byte where the two differ by more than `tolerance`; -2 for
// other sizes, -1 when they agree.
long FirstApart(const std::string& a, const std::string& b, int tolerance)
{
    if (a.size() != b.size())
        return -2;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared as unsigned values: as signed chars 0xFF and 0x00 would be only one step apart
        // and pass the tolerance.
        if (std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i]))) > tolerance)
            return static_cast<long>(i);
    }
    return -1;
}

// Maps the colour column of pdfimages -list to the layer's type; a name outside the table gives
// -1.
int Family(const std::string& color)
{
    static const std::map<std::string, int> families = {
        {"gray", CS::TYPE_DEVICE_GRAY}, {"rgb", CS::TYPE_DEVICE_RGB}, {"cmyk", CS::TYPE_DEVICE_CMYK},
        {"lab", CS::TYPE_LAB},          {"icc", CS::TYPE_ICCBASED},   {"index", CS::TYPE_INDEXED},
        {"sep", CS::TYPE_SEPARATION},   {"devn", CS::TYPE_DEVICE_N},
    };
    const auto found = families.find(color);
    return found == families.end() ? -1 : found->second;
}

class ImageRealFilesTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        // A skip in SetUp keeps the test body from running, so the tests need not look for
        // pdfimages themselves.
        if (!TestTools::HaveProgram("pdfimages"))
            GTEST_SKIP() << "pdfimages is not installed";
    }

    std::string Ghostscript(const std::string& program)
    {
        // An empty string tells the caller that Ghostscript is missing.
        if (!TestTools::HaveProgram("gs"))
            return {};
        const std::string ps = m_temp / "program.ps";
        const std::string pdf = m_temp / "program.pdf";
        Corvanta::TestSupport::WriteFile(ps, program);
        // The inline size of 0 makes images XObjects, which Check needs to find them by object
        // number. The other options keep samples, sizes and colour families as the program gives
        // them, unless it sets its own distiller parameters.
        const TestTools::Result r = TestTools::PdfFromPostScript(
            ps, pdf,
            {"-dMaxInlineImageSize=0", "-dAutoFilterColorImages=false", "-dAutoFilterGrayImages=false",
             "-sColorImageFilter=FlateEncode", "-sGrayImageFilter=FlateEncode", "-dDownsampleColorImages=false",
             "-dDownsampleGrayImages=false", "-dDownsampleMonoImages=false",
             "-sColorConversionStrategy=LeaveColorUnchanged"});
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return Corvanta::TestSupport::ReadFile(pdf);
    }

    // Checks every image XObject of `pdf`; the number of images checked.
    std::size_t Check(const std::string& pdf, const std::string& name)
    {
        SCOPED_TRACE(name);
        const std::string path = m_temp / (name + ".pdf");
        Corvanta::TestSupport::WriteFile(path, pdf);
        const std::vector<Listed> listed = ListImages(path);
        const std::string prefix = m_temp / (name + "-img");
        TestTools::Run({"pdfimages", path, prefix});
        DAL::Core::Ptr core = OpenCore(pdf);
        std::set<unsigned> seen;
        std::size_t checked = 0;
        for (const Listed& l : listed) {
            // An image drawn several times has several rows; only the first row of an object is
            // checked.
            if (l.object == 0 || !seen.insert(l.object).second)
                continue;
            SCOPED_TRACE("object " + std::to_string(l.object));
            auto stream = Ref<ADP::Stream_XObject_ImagePtr>(*core, l.object);
            const DAL::Image image(core, stream);
            EXPECT_EQ(image.GetWidth(), l.width);
            EXPECT_EQ(image.GetHeight(), l.height);
            // An image without a colour space is taken as a stencil mask: one bit deep, with no
            // pixels compared and not counted.
            if (stream->colorSpace.IsEmpty()) {
                EXPECT_EQ(image.GetBPC(), DAL::BPC_1);
                EXPECT_EQ(l.bpc, 1u);
                continue;
            }
            const CS::Type type = stream->colorSpace->type;
            const int family = Family(l.color);
            // The calibrated spaces have no name of their own in Family; they are expected under
            // gray and rgb.
            if (type == CS::TYPE_CAL_GRAY || type == CS::TYPE_CAL_RGB)
                EXPECT_EQ(family, type == CS::TYPE_CAL_GRAY ? CS::TYPE_DEVICE_GRAY : CS::TYPE_DEVICE_RGB);
            else
                EXPECT_EQ(family, type) << l.color;
            EXPECT_EQ(stream->bitsPerComponent, l.bpc);
            // The handle reports 8 bits for an indexed image whatever the depth of its indices, so
            // a 2-bit one is listed as 2 and gives 8 here.
            EXPECT_EQ(image.GetBPC(), type == CS::TYPE_INDEXED ? 8u : l.bpc);
            // Counted before the pixels are looked at, so images skipped further down are in this
            // count but not in m_compared.
            ++checked;

            char file[32];
            // pdfimages numbers its files with at least three digits: image 7 is in "-007".
            std::snprintf(file, sizeof file, "-%03u", l.number);
            if (type == CS::TYPE_DEVICE_GRAY || type == CS::TYPE_DEVICE_RGB) {
                std::string theirs;
                unsigned channels = 0;
                // Joined before the string below, also called file, hides the array.
                const std::string base = prefix + file;
                std::string file;
                for (const char* extension : {".pbm", ".pgm", ".ppm"}) {
                    if (std::filesystem::exists(base + extension))
                        file = base + extension;
                }
                if (file.empty() || !ReadNetpbm(file, theirs, channels) || !stream->decode.empty())
                    continue;
                const bool gray = type == CS::TYPE_DEVICE_GRAY;
                // Gray images may come as RGB pixels of three equal values.
                if (gray && channels == 3) {
                    std::string single;
                    for (std::size_t i = 0; i < theirs.size(); i += 3) {
                        EXPECT_TRUE(theirs[i] == theirs[i + 1] && theirs[i] == theirs[i + 2]);
                        single += theirs[i];
                    }
                    theirs.swap(single);
                }
                std::string ours;
                // Keeping the image's own model and space leaves only the depth to change, so
                // equality can be asked for: a 2-bit sample 1 becomes 85.
                image.GetData(gray ? DAL::CM_GRAY : DAL::CM_RGB, gray ? DAL::CS_GRAY_GAMMA_1_8 : DAL::CS_SRGB,
                              DAL::BPC_8, ours);
                // Past the data of a truncated image pdfimages writes what it
                // likes; ours are the conversion of zero samples.
                const std::size_t held = l.bpc == 8 ? std::min(stream->Data.size(), ours.size()) : ours.size();
                EXPECT_EQ(FirstApart(ours.substr(0, held), theirs.substr(0, held), l.bpc == 16 ? 1 : 0), -1);
                ++m_compared;
                // For the truncated image, 67 of 135 bytes are held and the other 68 must be zero.
                // At depths other than 8 all bytes are held and this compares two empty strings.
                EXPECT_EQ(ours.substr(held), std::string(ours.size() - held, '\0'));
            } else if (stream->decode.empty()) {
                std::string ours;
                image.GetData(DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, ours);
                // Reference reads the samples as stored, which is why images with a Decode array
                // do not come here.
                const std::string reference = Reference(*core, *stream.operator->());
                EXPECT_EQ(FirstApart(ours, reference, 1), -1) << l.color;
                ++m_compared;
            }
        }
        return checked;
    }

    // Images whose pixels were compared.
    std::size_t m_compared = 0;
};

TEST_F(ImageRealFilesTest, EveryFamilyAgreesWithPdfimagesAndLittleCMS)
{
    // These images need no Ghostscript, so they are checked before the test can be skipped for
    // lack of it.
    EXPECT_EQ(Check(WrittenHere(), "written"), 5u);
    EXPECT_EQ(m_compared, 5u);
    const std::string families = Ghostscript(FamiliesProgram());
    if (families.empty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // The eleven images with a colour space; the mask is not among them.
    EXPECT_GE(Check(families, "families"), 11u);
    EXPECT_GE(m_compared, 5u + 11u);
    Check(Ghostscript(kImageFiltersProgram), "filters");
}

TEST_F(ImageRealFilesTest, MachineFiles)
{
    std::size_t files = 0;
    for (const std::string& path : MachinePdfs()) {
        // Files over 2 MiB are passed over. The empty path is tested first because file_size
        // throws for a path it cannot find.
        if (path.empty() || std::filesystem::file_size(path) > (2u << 20))
            continue;
        // The count makes the names of the temporary files differ. The result is not tested, as a
        // file may hold no images.
        Check(Corvanta::TestSupport::ReadFile(path), "machine" + std::to_string(files));
        if (++files == 6)
            break;
    }
    if (!files)
        GTEST_SKIP() << "no PDF files on this machine";
}

} // namespace
} // namespace CorvantaTest
