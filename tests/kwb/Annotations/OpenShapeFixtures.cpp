#include "kwb/Annotations/OpenShapeFixtures.h"

#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include <string>

namespace Corvanta {
namespace KWBTest {

namespace {

std::string Zigzag(int count, double x0, double y0, double step, double height)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += std::to_string(x0 + i * step) + " " + std::to_string(y0 + (i % 2) * height) + " ";
    }
    return out;
}

} // namespace

QString OpenShapesPdf()
{
    const std::string many = Zigzag(200, 20, 20, 1.5, 10);
    const std::string program = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[ /Rect [80 100 180 220] /Subtype /Line /L [100 200 160 120] /LE [/Square /Circle] /IC [1 0 0] /BS << /W 2 /S /D /D [3 2] >> /LL 10 /LLE 3 /LLO 2 /Cap true /CP /Top /CO [4 7] /C [0 0 1] /CA 0.333 /T (Ann) /Subj (Sub) /PrivKey (keep me) /ANN pdfmark
[ /Rect [30 30 170 70] /Subtype /Line /L [50 50 150 50] /LL -10 /LLE 3 /LE [/OpenArrow /ClosedArrow] /BS << /W 1.5 /S /S >> /C [1 0 0] /ANN pdfmark
[ /Rect [30 280 170 320] /Subtype /Line /L [50 300 150 300] /LL 0 /LE [/Diamond /Butt] /BS << /W 1 /S /B >> /C [0 0 0] /ANN pdfmark
[ /Rect [180 280 320 320] /Subtype /Line /L [200 300 300 300] /LE [/ROpenArrow /RClosedArrow] /C [0 0 0] /ANN pdfmark
[ /Rect [180 330 320 370] /Subtype /Line /L [200 350 300 350] /LE [/Slash /None] /C [0 0 0] /ANN pdfmark
[ /Rect [200 100 300 200] /Subtype /PolyLine /Vertices [220 120 280 180] /LE [/Circle /ClosedArrow] /IC [0 1 0] /C [0 0 0] /ANN pdfmark
[ /Rect [300 100 390 200] /Subtype /PolyLine /Vertices [310 110 350 190 380 110] /BS << /W 1 /S /D /D [3 2] >> /LE [/OpenArrow /Square] /C [0 0 1] /PrivKey (poly key) /ANN pdfmark
[ /Rect [10 10 330 40] /Subtype /PolyLine /Vertices [)" + many + R"(] /C [0 0 0] /ANN pdfmark
showpage
)";
    return Ghostscript(QStringLiteral("openshapes.pdf"), QByteArray::fromStdString(program));
}

QString DamagedOpenShapesPdf()
{
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
                             "/Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R] >>";
    return WriteFixture(
        QStringLiteral("openshapes-damaged.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page,
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /Line /Rect [10 10 110 60] /P 3 0 R /L [20 20 100] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /Line /Rect [10 100 110 160] /P 3 0 R /L [20 120 100 140] /IC [1 0] "
                  "/LE [/Square /Square] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [150 10 250 60] /P 3 0 R /Vertices [160] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [150 100 250 160] /P 3 0 R /Vertices [160 110 200] "
                  "/C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [150 200 250 260] /P 3 0 R /Vertices [160 210 240 250] "
                  "/IC [0 1] /LE [/Circle /Circle] /C [0 0 0] >>"}));
}

QString EndingStylesPdf()
{
    static const char* const names[] = {"Square", "Circle", "Diamond", "OpenArrow", "ClosedArrow",
                                        "None",   "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", ""};
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    std::string annots;
    for (int i = 0; i < 10; ++i) {
        const int y = 30 + 30 * i;
        annots += std::to_string(5 + i) + " 0 R ";
        objects.push_back("<< /Type /Annot /Subtype /Line /P 3 0 R /Rect [0 " + std::to_string(y - 30) + " 100 " +
                          std::to_string(y + 20) + "] /L [20 " + std::to_string(y) + " 80 " + std::to_string(y - 10) +
                          "] /LE [/" + names[i] + " /" + names[i] + "] /IC [1 0 0] /C [0 0 1] /BS << /W 2 >> >>");
    }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Annots [" + annots + "] >>";
    return WriteFixture(QStringLiteral("openshapes-endings.pdf"), BuildPdf(objects));
}

QString ClosedShapesPdf()
{
    return Ghostscript(QStringLiteral("closedshapes.pdf"), R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[ /Rect [100 100 200 150] /Subtype /Circle /RD [2 2 2 2] /IC [1 0 0] /BS << /W 2 /S /S >> /C [0 0 1] /PrivKey (circle key) /ANN pdfmark
[ /Rect [0 0 100 100] /Subtype /Square /RD [1 2 3 4] /BS << /W 2.5 /S /D /D [3 2] >> /C [0 0 0] /ANN pdfmark
[ /Rect [250 250 350 300] /Subtype /Circle /BS << /W 1 /S /B >> /C [0 0 0] /ANN pdfmark
[ /Rect [250 50 350 150] /Subtype /Square /CA 0.333 /C [0 1 0] /ANN pdfmark
showpage
)");
}

QString DamagedClosedShapesPdf()
{
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    return WriteFixture(
        QStringLiteral("closedshapes-damaged.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /Circle /Rect [10 10 110 60] /P 3 0 R /IC [1 0] /C [0 0 0] >>",
                  "<< /Type /Annot /Subtype /Square /Rect [10 100 110 160] /P 3 0 R /RD [60 0 60 0] /C [0 0 0] >>"}));
}

QString ManyVerticesPdf(int count)
{
    const std::string content = "0 0 1 rg 350 350 20 20 re f";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
                             "/Annots [5 0 R] >>";
    const double step = 360.0 / count;
    return WriteFixture(
        QStringLiteral("openshapes-many-%1.pdf").arg(count),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page,
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /Annot /Subtype /PolyLine /Rect [10 10 390 100] /P 3 0 R /Vertices [" +
                      Zigzag(count, 20, 20, step, 60) + "] /C [0 0 0] >>"}));
}

} // namespace KWBTest
} // namespace Corvanta
