#pragma once
// One page of what the screen and paper show differently: content of a
// layer meant for the screen only and of one meant for print only (the
// configuration's usage applications), and stamps, a check box and a turned
// appearance flagged in every way that matters (none, Print, Hidden,
// NoView, NoView with Print) or tied to either layer.
#include "kwb/Wrappers/DocumentFixtures.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace UsagePage {

// The page is 200 x 40 points. Upper row (y 20..40), content: column 0 red
// in the screen's layer (object 6), column 1 blue in the print layer
// (object 7), column 2 black in none. Lower row (y 0..20): ten 20-point
// annotations drawing black, flagged or tied as kAnnotations says.
struct Annotation {
    const char* name;
    const char* entries;
    bool viewed, printed;
    // Whether Ghostscript, which reads no optional content of annotations,
    // is a judge of the case.
    bool ghostscriptJudges;
};
inline const Annotation kAnnotations[] = {
    {"no flags", "/F 0", true, false, true},
    {"Print", "/F 4", true, true, true},
    {"Hidden and Print", "/F 6", false, false, true},
    {"NoView", "/F 32", false, false, true},
    {"NoView and Print", "/F 36", false, true, true},
    {"Print, screen layer", "/F 4 /OC 6 0 R", true, false, false},
    {"Print, print layer", "/F 4 /OC 7 0 R", false, true, false},
    {"Print, check box on", "/F 4 /AS /On", true, true, true},
    {"Print, check box off", "/F 4 /AS /Off", false, false, true},
    {"Print, turned appearance", "/F 4", true, true, true},
};
constexpr int kCount = int(sizeof kAnnotations / sizeof kAnnotations[0]);

inline QString UsagePdf(const QString& name)
{
    const std::string content = "/OC /screen BDC 1 0 0 rg 0 20 20 20 re f EMC "
                                "/OC /print BDC 0 0 1 rg 20 20 20 20 re f EMC 0 g 40 20 20 20 re f";
    std::string annots;
    for (int i = 0; i < kCount; ++i)
        annots += std::to_string(11 + i) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R] /D << /OFF [7 0 R] /AS [ << /Event "
        "/View /Category [/View] /OCGs [6 0 R 7 0 R] >> << /Event /Print /Category [/Print] /OCGs [6 0 R 7 0 R] "
        ">> ] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 40] /Contents 4 0 R /Resources << /Properties << /screen "
        "6 0 R /print 7 0 R >> >> /Annots [" +
            annots + "] >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Producer (test) >>",
        "<< /Type /OCG /Name (screen) /Usage << /View << /ViewState /ON >> /Print << /PrintState /OFF >> >> >>",
        "<< /Type /OCG /Name (print) /Usage << /View << /ViewState /OFF >> /Print << /PrintState /ON >> >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 18 >>\nstream\n0 g 0 0 10 10 re f\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [0 1 -1 0 0 0] /Length 18 >>\nstream\n0 g 0 0 "
        "10 10 re f\nendstream",
    };
    for (int i = 0; i < kCount; ++i) {
        const std::string rect = "/Rect [" + std::to_string(i * 20) + " 0 " + std::to_string(i * 20 + 20) + " 20]";
        const bool box = i == 7 || i == 8;
        const std::string ap = box      ? "/AP << /N << /On 8 0 R /Off 9 0 R >> >>"
                               : i == 9 ? "/AP << /N 10 0 R >>"
                                        : "/AP << /N 8 0 R >>";
        const std::string subtype =
            box ? "/Subtype /Widget /FT /Btn /T (box" + std::to_string(i) + ")" : std::string("/Subtype /Stamp");
        objects.push_back("<< /Type /Annot " + subtype + " " + rect + " " + ap + " /P 3 0 R " +
                          kAnnotations[i].entries + " >>");
    }
    return WriteFixture(name, BuildPdf(objects, "/Info 5 0 R"));
}

// Whether the point (x, y) of the page (y up) is inked in an image of the
// whole 200 x 40 page.
inline bool Inked(const QImage& image, double x, double y)
{
    const QColor c = image.pixelColor(int(x / 200 * image.width()), int((40 - y) / 40 * image.height()));
    return c.red() < 200 || c.green() < 200 || c.blue() < 200;
}

} // namespace UsagePage
} // namespace KWBTest
} // namespace Corvanta
