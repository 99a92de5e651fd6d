#pragma once
// The pages the annotation model tests open, and what qpdf says of them.

#include "kwb/Wrappers/EditFixture.h"
#include "kwb/Wrappers/LogTail.h"
#include "kwb/Wrappers/PageFixtures.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace Corvanta {
namespace KWBTest {

// Ghostscript pdfmark, one 400 x 400 page. /Annots in order:
//  0 sticky note "n1" (/C 3 components, dash [3 2] width 2, /M with an
//    offset, /CreationDate, /F 4, /T, /Subj, /CA 2, /RC, a private key),
//  1 its pop-up, 2 reply 1 (/T Bob), 3 reply to reply 1, 4 a reply with
//  /State (Accepted) /StateModel (Review), 5 a link replying to the note,
//  6 free text (/M plain text, /CA 0.5), 7 line and 8 square grouped with
//  the free text (/C of one and of four components), 9 circle, 10 polygon,
//  11 polyline, 12 highlight, 13 underline (two quadrilaterals), 14
//  squiggly, 15 strike-out, 16 stamp, 17 caret, 18 ink, 19 file
//  attachment, 20 sound, 21 movie, 22 screen.
QString ModelsPdf();

// Byte-written pages of one annotation each, a sticky note (index 0) with:
// "noM" no /M and no /CreationDate, "c2" a /C of two numbers, "dash5" a
// dash array of five numbers.
QString VariantPdf(const char* kind);

// A qpdf text value without its "u:" mark.
QString QpdfText(const QJsonObject& object, const char* key);

// The log lines written since `log` began (checked when the log is there).
void ExpectLogLines(LogTail& log, int lines, const char* what = "");

// A private copy of ModelsPdf, opened, and its page.
class ModelsPageTest : public GhostscriptFixtureTest<&ModelsPdf> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<KWB::PdfDocument> m_doc;
    std::shared_ptr<KWB::PdfPage> m_page;
};

} // namespace KWBTest
} // namespace Corvanta
