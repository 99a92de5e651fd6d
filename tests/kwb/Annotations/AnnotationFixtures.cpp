/*
 * Builds the PDF files the annotation tests read, and the small checks and the test class they
 * share. One document comes from PostScript pdfmarks run through Ghostscript; the variants are put
 * together object by object, which allows exact control over odd values such as a two-number /C.
 * The test class names the Ghostscript document as its template argument, opens a copy of it
 * during set-up and holds the document and its page until tear-down.
 */
#include "kwb/Annotations/AnnotationFixtures.h"

#include "kwb/Wrappers/DocumentSupport.h"

#include <QJsonArray>

#include <string>

namespace Corvanta {
namespace KWBTest {

QString ModelsPdf()
{
    // The order of the pdfmarks gives the /Annots indexes listed in the header, so a new
    // annotation belongs at the end. Names in braces tie objects together: the pop-up points to
    // the note by /Parent, and a separate /PUT adds the /Popup entry that points back.
    return Ghostscript(QStringLiteral("annotmodels.pdf"), R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[ /_objdef {note} /Rect [10 20 110 70] /Subtype /Text /Contents (note text) /C [1 0 0] /Border [0 0 2 [3 2]] /M (D:20230405061530+02'00') /CreationDate (D:20220102030405Z) /F 4 /T (Alice) /Subj (Subject) /CA 2 /RC (<body>rich</body>) /NM (n1) /PrivKey (keep me) /ANN pdfmark
[ /_objdef {pop} /Subtype /Popup /Rect [120 20 220 70] /Parent {note} /ANN pdfmark
[ {note} << /Popup {pop} >> /PUT pdfmark
[ /_objdef {r1} /Rect [10 80 30 100] /Subtype /Text /Contents (reply 1) /IRT {note} /RT /R /T (Bob) /ANN pdfmark
[ /Rect [10 110 30 130] /Subtype /Text /Contents (reply 2) /IRT {r1} /RT /R /ANN pdfmark
[ /Rect [10 140 30 160] /Subtype /Text /Contents (state) /IRT {note} /RT /R /State (Accepted) /StateModel (Review) /ANN pdfmark
[ /Rect [40 140 60 160] /Subtype /Link /Border [0 0 0] /C [0 0 1] /IRT {note} /A << /S /URI /URI (https://example.com/) >> /ANN pdfmark
[ /_objdef {ft} /Rect [40 170 140 200] /Subtype /FreeText /Contents (free) /DA (/Helv 12 Tf 0 g) /C [0.2 0.4 0.6] /CA 0.5 /M (not a date) /ANN pdfmark
[ /Rect [40 210 140 230] /Subtype /Line /L [40 220 140 220] /C [0] /Border [0 0 3] /IRT {ft} /RT /Group /ANN pdfmark
[ /Rect [150 20 190 60] /Subtype /Square /C [0 0 0 1] /IRT {ft} /RT /Group /F 6 /ANN pdfmark
[ /Rect [200 20 240 60] /Subtype /Circle /C [0 1 0] /ANN pdfmark
[ /Rect [250 20 290 60] /Subtype /Polygon /Vertices [250 20 290 20 270 60] /ANN pdfmark
[ /Rect [300 20 340 60] /Subtype /PolyLine /Vertices [300 20 340 60] /ANN pdfmark
[ /Rect [150 70 250 90] /Subtype /Highlight /QuadPoints [150 90 250 90 150 70 250 70] /C [1 1 0] /ANN pdfmark
[ /Rect [150 100 250 120] /Subtype /Underline /QuadPoints [150 120 250 120 150 100 250 100 150 110 250 110 150 100 250 100] /ANN pdfmark
[ /Rect [150 130 250 150] /Subtype /Squiggly /QuadPoints [150 150 250 150 150 130 250 130] /ANN pdfmark
[ /Rect [150 160 250 180] /Subtype /StrikeOut /QuadPoints [150 180 250 180 150 160 250 160] /ANN pdfmark
[ /Rect [260 70 320 100] /Subtype /Stamp /Name /Approved /ANN pdfmark
[ /Rect [260 110 280 130] /Subtype /Caret /ANN pdfmark
[ /Rect [260 140 320 180] /Subtype /Ink /InkList [[260 140 320 180]] /ANN pdfmark
[ /Rect [330 70 350 90] /Subtype /FileAttachment /FS << /Type /Filespec /F (a.txt) >> /ANN pdfmark
[ /Rect [330 100 350 120] /Subtype /Sound /ANN pdfmark
[ /Rect [330 130 370 170] /Subtype /Movie /Movie << /F (m.mpg) >> /ANN pdfmark
[ /Rect [330 180 370 220] /Subtype /Screen /ANN pdfmark
showpage
)");
}

QString VariantPdf(const char* kind)
{
    const std::string k(kind);
    std::string note = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /P 3 0 R /Contents (v) ";
    // Only "noM" and "c2" are compared; another string gets the page with the five-number dash.
    if (k == "noM")
        note += "/T (t) >>";
    else if (k == "c2")
        note += "/C [1 0] /M (D:20200101000000Z) >>";
    else
        note += "/Border [0 0 1 [1 2 3 4 5]] /M (D:20200101000000Z) >>";
    // The stream's /Length is taken from this string (25 bytes), so the drawing can change without
    // a count to correct.
    const std::string content = "0 0 1 rg 50 50 20 20 re f";
    // References such as 4 0 R rely on the order of this list, counted from 1: catalog, page tree,
    // page, content, annotation. The kind is part of the file name, so variants do not overwrite
    // one another.
    return WriteFixture(QStringLiteral("annotvariant-%1.pdf").arg(QLatin1String(kind)),
                        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
                                  "/Annots [5 0 R] >>",
                                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                      "\nendstream",
                                  note}));
}

QString QpdfText(const QJsonObject& object, const char* key)
{
    // A missing key or a value that is not a string gives an empty text here, so a caller cannot
    // tell it from an empty entry.
    QString text = object.value(QLatin1String(key)).toString();
    if (text.startsWith(QLatin1String("u:")))
        text.remove(0, 2);
    return text;
}

void ExpectLogLines(LogTail& log, int lines, const char* what)
{
    // Without a log the check passes silently. Empty lines are not counted, so a final line feed
    // adds nothing to the number.
    if (log.Available()) {
        EXPECT_EQ(log.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), lines) << what;
    }
}

void ModelsPageTest::SetUp()
{
    GhostscriptFixtureTest<&ModelsPdf>::SetUp();
    // A skip in the base class only returns from its own SetUp, so it has to be looked for again
    // before the fixture is used.
    if (IsSkipped())
        return;
    m_doc = OpenCopy(m_fixture);
    ASSERT_TRUE(m_doc);
    m_page = m_doc->GetPdfPage(1);
    ASSERT_TRUE(m_page);
}

void ModelsPageTest::TearDown()
{
    // The page goes before the document it was taken from. This also runs after a skipped or
    // failed set-up, when either pointer may be null, and resetting a null pointer does nothing.
    m_page.reset();
    m_doc.reset();
}

} // namespace KWBTest
} // namespace Corvanta
