// Conversions through the application's document: every output format of a
// real document judged by an independent reader, the selection deciding the
// content, refusals, cancel and conversions beside other engine calls.

#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/Conversion/OutputReaders.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Util/Model/ErrorNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicConversionDocument;
using KWB::ProgressMonitor;

// The first three words stand in the report's text, the last two are the first and last cells of
// its table of four rows and three columns. The leading R matters: the format test uses it to pick
// the words a spreadsheet must hold.
const QStringList kReportWords{QStringLiteral("Quarterly"), QStringLiteral("Alpha"), QStringLiteral("Beta"),
                               QStringLiteral("R1C1"), QStringLiteral("R4C3")};

// Whether another thread gets the document lock within five minutes (a
// loaded sanitizer build is slow; a held lock is never given).
bool LockIsFree(BasicConversionDocument& doc)
{
    // The lock is asked for on another thread because a lock that its owner may take twice would
    // let the calling thread through even while it is still held. The async policy forces a real
    // thread: a deferred task would make wait_for answer "deferred" and never "ready".
    auto probe = std::async(std::launch::async, [&doc] {
        doc.Lock();
        doc.Unlock();
    });
    return probe.wait_for(std::chrono::minutes(5)) == std::future_status::ready;
}

class ConversionCallsTest : public DocumentTest {
protected:
    // Gives the report with every page selected and that selection applied, ready to convert. A
    // null result means that the PDF could not be made or opened, and the tests then skip. A test
    // that wants less than all the pages has to deselect and apply again.
    static std::unique_ptr<BasicConversionDocument> Report()
    {
        const QString pdf = ReportPdf();
        if (pdf.isEmpty())
            return nullptr;
        auto doc = OpenForConversion(pdf);
        if (doc) {
            doc->SelectAllPages();
            doc->ApplyConversionSelection(nullptr);
        }
        return doc;
    }
};

// Each case pairs one conversion call with a reader of its output, so one loop can judge all the
// formats by the same words.
TEST_F(ConversionCallsTest, EveryDocumentFormatReadsBackInItsReader)
{
    const auto doc = Report();
    if (!doc)
        GTEST_SKIP() << "python3-docx or LibreOffice is missing";
    using Call = std::function<void(const QString&, KWB::Error*)>;
    using Check = std::function<QString(const QString&)>;
    // The lambdas copy this plain pointer; `doc` keeps the ownership and outlives them all.
    BasicConversionDocument* d = doc.get();
    struct Case {
        const char* file;
        Call call;
        Check read;
    };
    const Check lo = [](const QString& p) { return LibreOfficeText(p); };
    const Case cases[] = {
        {"out.docx", [d](const QString& p, KWB::Error* e) { d->ConvertToMSWord2007(p, nullptr, KWB::Word2007ConversionOptions::Standard, e); },
         [](const QString& p) { return PythonReader(kDocxReader, p); }},
        {"out.xlsx", [d](const QString& p, KWB::Error* e) { d->ConvertToMSExcel2007(p, nullptr, e); },
         [](const QString& p) { return PythonReader(kXlsxReader, p); }},
        {"out.odt", [d](const QString& p, KWB::Error* e) { d->ConvertToOOoWriter(p, nullptr, e); },
         [](const QString& p) { return PythonReader(kOdfReader, p); }},
        {"out.ods", [d](const QString& p, KWB::Error* e) { d->ConvertToOOoCalc(p, nullptr, e); },
         [](const QString& p) { return PythonReader(kOdfReader, p); }},
        {"out.odp", [d](const QString& p, KWB::Error* e) { d->ConvertToOOoImpress(p, nullptr, e); },
         [](const QString& p) { return PythonReader(kOdfReader, p); }},
        {"out.dxf", [d](const QString& p, KWB::Error* e) {
             // The two CAD cases differ in palette, units, line width and the flag before the
             // scale, so between them both values of each are tried. The scale is 1 in both, as 0
             // is refused.
             d->ConvertToACAD(p, KWB::ConversionParams::AutoCADDXF, KWB::AutoCADConversionOptions::RGBPalette,
                              KWB::AutoCADConversionOptions::Millimeters, KWB::AutoCADConversionOptions::WidthFromSource,
                              0, 0, false, 1, nullptr, e);
         }, [](const QString& p) { return PythonReader(kDxfReader, p); }},
        {"out.dwg", [d](const QString& p, KWB::Error* e) {
             d->ConvertToACAD(p, KWB::ConversionParams::AutoCADDWG, KWB::AutoCADConversionOptions::StandardPalette,
                              KWB::AutoCADConversionOptions::Inches, KWB::AutoCADConversionOptions::WidthZero, 0, 0,
                              true, 1, nullptr, e);
         }, OgrinfoText},
        {"out.rtf", [d](const QString& p, KWB::Error* e) { d->ConvertToMSWordRTF(p, nullptr, KWB::WordRTFConversionOptions::Standard, e); }, lo},
        {"out.pptx", [d](const QString& p, KWB::Error* e) { d->ConvertToMSPowerPoint2007(p, nullptr, e); }, lo},
        {"out.html", [d](const QString& p, KWB::Error* e) { d->ConvertToHTML(p, nullptr, e); }, lo},
        {"out.csv", [d](const QString& p, KWB::Error* e) { d->ConvertToCSV(p, nullptr, e); }, ReadText},
        {"out.txt", [d](const QString& p, KWB::Error* e) { d->ConvertToText(p, nullptr, e); }, ReadText},
    };
    const QString folder = NewFolder(QStringLiteral("formats"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(folder).filePath(QLatin1String(c.file));
        // The error starts out filled. A call that succeeds without clearing it would leave the
        // old record behind and fail the check below, which an error that starts empty could not
        // show.
        KWB::Error error(KWB::ERR_UNKNOWN, "x", 1);
        c.call(path, &error);
        EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
        // Stops the test here, since the reader has nothing to read without the file.
        ASSERT_TRUE(QFileInfo::exists(path));
        const QString text = c.read(path);
        // The spreadsheets hold the table; the others every word.
        const bool tableOnly = QString(QLatin1String(c.file)).contains(QRegularExpression(QStringLiteral("xlsx|ods|csv")));
        for (const QString& word : kReportWords) {
            // For out.xlsx only R1C1 and R4C3 are looked for, as they start with R; for out.docx
            // all five words are.
            if (!tableOnly || word.startsWith(QLatin1Char('R'))) {
                EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not in\n" << text.toStdString();
            }
        }
    }

    // The old text must be gone afterwards: the comparison with the file at the end would fail if
    // the conversion appended to the buffer.
    QString buffer = QStringLiteral("old");
    KWB::Error error;
    doc->ConvertToTextBuffer(buffer, nullptr, &error);
    EXPECT_TRUE(error.IsEmpty());
    for (const QString& word : kReportWords)
        EXPECT_TRUE(buffer.contains(word)) << word.toStdString();
    // Buffer and file must hold the same text. The byte order mark is taken out of the file's text
    // first, as the buffer is expected to have none. The file is the one the loop above wrote, so
    // this check has to stay after it.
    EXPECT_EQ(buffer, ReadText(QDir(folder).filePath(QStringLiteral("out.txt"))).remove(QChar(0xfeff)));
}

// Converts only a rectangle of page 1 and checks both sides of its edge: the table's words come
// through, the words around it do not.
TEST_F(ConversionCallsTest, TheSelectionDecidesTheContent)
{
    const auto doc = Report();
    if (!doc)
        GTEST_SKIP() << "python3-docx or LibreOffice is missing";
    // The table's box from pdftotext's words, in user space.
    QByteArray html;
    // With -bbox pdftotext prints each word together with its box, and the last "-" sends the
    // result to the standard output instead of a file.
    ASSERT_TRUE(RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ReportPdf(), QStringLiteral("-")}, &html));
    QRectF table;
    // Only the table's own cells match, R1C1 to R4C3, so no other word of the page can widen the
    // box.
    QRegularExpression word(QStringLiteral(
        "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(R[1-4]C[1-3])<"));
    auto it = word.globalMatch(QString::fromUtf8(html));
    // pdftotext measures y downwards from the top of the page, while the selection has its zero at
    // the bottom edge and negative values above it. Taking the height off converts one into the
    // other: on a page 792 high, a word at yMin 100 gets the top edge -692. Widths and heights
    // stay as they are.
    const double height = doc->GetConversionPage(1)->GetCropBox().height();
    while (it.hasNext()) {
        const auto m = it.next();
        const QRectF box(m.captured(1).toDouble(), m.captured(2).toDouble() - height,
                         m.captured(3).toDouble() - m.captured(1).toDouble(),
                         m.captured(4).toDouble() - m.captured(2).toDouble());
        // A null rectangle means no cell has been found yet; after that the box grows to take in
        // each further cell.
        table = table.isNull() ? box : table.united(box);
    }
    ASSERT_FALSE(table.isNull());
    // The report comes with all its pages selected. Unless that goes first, the whole text would
    // be converted along with the rectangle.
    doc->DeselectAll();
    // The margin of 8 on each side makes the box 16 wider and higher than the words, so that
    // letters at its edge are not cut off.
    doc->AddSelection({{1, table.adjusted(-8, -8, 8, 8)}});
    doc->ApplyConversionSelection(nullptr);
    const QString path = QDir(NewFolder(QStringLiteral("table"))).filePath(QStringLiteral("table.docx"));
    KWB::Error error;
    doc->ConvertToMSWord2007(path, nullptr, KWB::Word2007ConversionOptions::Standard, &error);
    EXPECT_TRUE(error.IsEmpty());
    const QString text = PythonReader(kDocxReader, path);
    // The first and the last cell stand for the whole table: with both there, the selection
    // reached its opposite corners.
    EXPECT_TRUE(text.contains(QStringLiteral("R1C1")) && text.contains(QStringLiteral("R4C3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Alpha")) || text.contains(QStringLiteral("Beta"))) << text.toStdString();
}

// The bar follows the work: 100 % is never shown before the output file is
// there; once the pages are counted the writing says so.
TEST_F(ConversionCallsTest, TheBarNeverReadsFullBeforeTheOutputExists)
{
    auto doc = Report();
    if (!doc)
        GTEST_SKIP() << "Ghostscript is missing";
    // A fresh folder, so the output cannot be there before the conversion writes it and each
    // sample tells the truth about this run.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("book.odp"));
    ProgressMonitor monitor(ProgressMonitor::Converting);
    QList<QPair<int, bool>> samples;
    QStringList messages;
    // Connected without a receiver object, the lambda runs at once inside the signal. The file is
    // therefore looked for at the very moment the value is shown, not later when it may have
    // appeared.
    QObject::connect(&monitor, &ProgressMonitor::Progress, [&](int value) {
        samples << qMakePair(value, QFileInfo::exists(path));
    });
    QObject::connect(&monitor, &ProgressMonitor::MessageChanged, [&](const QString& text) { messages << text; });
    KWB::Error error;
    doc->ConvertToOOoImpress(path, &monitor, &error);
    ASSERT_TRUE(error.IsEmpty()) << KWB::Util::GetCompleteErrorDescription(error, true).toStdString();
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_FALSE(samples.isEmpty());
    int highest = 0;
    for (const auto& sample : samples) {
        highest = qMax(highest, sample.first);
        // A sample of 99 passes with or without the file; one of 100 passes only if the file was
        // there at that moment.
        EXPECT_TRUE(sample.first < 100 || sample.second) << sample.first;
    }
    // Stricter than the loop: the monitor's signal has to get as far as 99 and must not reach 100
    // at all, even once the file exists.
    EXPECT_EQ(highest, 99);
    EXPECT_TRUE(messages.contains(QStringLiteral("Saving..."))) << messages.join('|').toStdString();
}

TEST_F(ConversionCallsTest, TextOutsideTheBasicPlaneComesBackUnchanged)
{
    // Both signs lie above U+FFFF, so each takes two units in a QString and four bytes in UTF-8.
    // Code that handles the units one by one would split them, and the line would not be found
    // again in the result.
    const QString line = QStringLiteral("Clef \U0001D11E and smile \U0001F600 here");
    QByteArray bytes = line.toUtf8() + "\n";
    const QString path = WriteFixture(QStringLiteral("astral.txt"), bytes);
    const auto doc = OpenForConversion(path);
    ASSERT_TRUE(doc);
    doc->DoBatchSelection();
    doc->ApplyConversionSelection(nullptr);
    QString text;
    KWB::Error error;
    doc->ConvertToTextBuffer(text, nullptr, &error);
    EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
    EXPECT_TRUE(text.contains(line)) << text.toStdString();
}

// Checks file names, sizes, colours and frame counts through an independent image reader, with two
// pages selected in each document.
TEST_F(ConversionCallsTest, ImagesAreNamedAndSizedAsAsked)
{
    if (!HasPythonModule("PIL"))
        GTEST_SKIP() << "python3-pil is missing";
    // The number in a file name is as wide as the document's page count, not the highest page
    // selected. Page 3 becomes scan_03 in the document of twelve pages and scan_3 in the one of
    // nine.
    const auto twelve = OpenForConversion(SeveralPagesPdf(12));
    const auto nine = OpenForConversion(SeveralPagesPdf(9));
    if (!twelve || !nine)
        GTEST_SKIP() << "Ghostscript is missing";
    for (BasicConversionDocument* d : {twelve.get(), nine.get()}) {
        d->SelectPage(3);
        // The selection is pages 3 and 11 of the longer document, so that a padded number and a
        // full one both occur, and pages 3 and 4 of the shorter.
        d->SelectPage(d->GetPageCount() == 12 ? 11 : 4);
        d->ApplyConversionSelection(nullptr);
    }
    struct Case {
        BasicConversionDocument* doc;
        std::function<void(BasicConversionDocument*, const QString&, KWB::Error*)> call;
        const char* path;
        QStringList files;
        const char* firstImage; // the reader's line of the first file
    };
    // The pages are 612 by 792 at 72 dpi. The three numbers after the flags are resolution, height
    // and width, one of them set and the other found from the page's shape: 36 dpi or a height of
    // 396 gives 306 by 396, a width of 153 gives 153 by 198. In "a.b.jpeg" only the last suffix is
    // replaced, which leaves "a.b_3.jpg". The GIF and TIFF cases put both pages into one file,
    // hence the 2 in their lines.
    const Case cases[] = {
        {twelve.get(), [](BasicConversionDocument* d, const QString& p, KWB::Error* e) { d->ConvertToPNG(p, nullptr, false, false, 72, 0, 0, e); },
         "scan.png", {"scan_03.png", "scan_11.png"}, "612 792 RGB 1 0"},
        {nine.get(), [](BasicConversionDocument* d, const QString& p, KWB::Error* e) { d->ConvertToPNG(p, nullptr, true, true, 0, 396, 0, e); },
         "scan.png", {"scan_3.png", "scan_4.png", "scan.htm"}, "306 396 L 1 0"},
        {nine.get(), [](BasicConversionDocument* d, const QString& p, KWB::Error* e) { d->ConvertToJPEG(p, nullptr, false, false, 0, 0, 153, 90, e); },
         "a.b.jpeg", {"a.b_3.jpg", "a.b_4.jpg"}, "153 198 RGB 1 0"},
        {nine.get(), [](BasicConversionDocument* d, const QString& p, KWB::Error* e) { d->ConvertToBMP(p, nullptr, false, false, 36, 0, 0, e); },
         "scan.bmp", {"scan_3.bmp", "scan_4.bmp"}, "306 396 RGB 1 0"},
        {nine.get(), [](BasicConversionDocument* d, const QString& p, KWB::Error* e) { d->ConvertToGIF(p, nullptr, true, false, false, 36, 0, 0, 50, e); },
         "anim.gif", {"anim.gif"}, "306 396 P 2 500"},
        {nine.get(), [](BasicConversionDocument* d, const QString& p, KWB::Error* e) { d->ConvertToTIFF(p, nullptr, true, false, false, 36, 0, 0, e); },
         "multi.tif", {"multi.tif"}, "306 396 RGB 2 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The listing below has to match exactly, so each case needs a folder without the files of
        // the case before.
        const QString folder = NewFolder(QStringLiteral("images"));
        KWB::Error error;
        c.call(c.doc, QDir(folder).filePath(QLatin1String(c.path)), &error);
        EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
        QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
        QStringList expected = c.files;
        // Sorted in a copy, to match the listing by name. The case's own list keeps its order
        // because its first entry must be an image: sorted, "scan.htm" would come before
        // "scan_3.png" and be handed to the image reader.
        expected.sort();
        EXPECT_EQ(written, expected);
        QByteArray out;
        ASSERT_TRUE(Python(QLatin1String(kImageReader), {QDir(folder).filePath(c.files.first())}, &out));
        EXPECT_EQ(QString::fromUtf8(out).trimmed(), QLatin1String(c.firstImage));
        // tiffinfo prints one "TIFF Directory" heading for each page, which gives a second opinion
        // on the page count. It is left out where the program is not installed.
        if (QString(QLatin1String(c.path)).endsWith(QLatin1String(".tif")) && HasProgram("tiffinfo")) {
            QByteArray info;
            RunProgram(QStringLiteral("tiffinfo"), {QDir(folder).filePath(c.files.first())}, &info);
            EXPECT_EQ(QString::fromUtf8(info).count(QStringLiteral("TIFF Directory")), 2);
        }
    }
}

// Each refused call has to give its own code, leave the folder empty and give the document lock
// back. The last part then shows which calls a document mode allows without a selection.
TEST_F(ConversionCallsTest, RefusalsWriteNothingAndFreeTheLock)
{
    const auto doc = OpenForConversion(SeveralPagesPdf(6));
    if (!doc)
        GTEST_SKIP() << "Ghostscript is missing";
    const QString folder = NewFolder(QStringLiteral("refused"));
    // Several folders of this path are absent, so a call that creates folders on its way would
    // leave at least "no" behind.
    const QString missing = QDir(folder).filePath(QStringLiteral("no/such/folder/out.png"));
    struct Case {
        const char* name;
        bool select;
        std::function<void(const QString&, KWB::Error*)> call;
        KWB::ErrorCode code;
    };
    BasicConversionDocument* d = doc.get();
    // The quality is tried just outside both ends, at 0 and at 101, which leaves 1 to 100. "Two
    // sizes" gives a resolution of 72 and a height of 100 together, where only one of them may be
    // set.
    const Case cases[] = {
        {"no selection", false, [d](const QString& p, KWB::Error* e) { d->ConvertToOOoWriter(p, nullptr, e); }, KWB::ERR_NO_SELECTION},
        {"no selection, images", false, [d](const QString& p, KWB::Error* e) { d->ConvertToPNG(p, nullptr, false, false, 72, 0, 0, e); }, KWB::ERR_NO_SELECTION},
        {"CAD scale 0", true, [d](const QString& p, KWB::Error* e) {
             d->ConvertToACAD(p, KWB::ConversionParams::AutoCADDXF, KWB::AutoCADConversionOptions::RGBPalette,
                              KWB::AutoCADConversionOptions::Millimeters, KWB::AutoCADConversionOptions::WidthFromSource,
                              0, 0, false, 0, nullptr, e);
         }, KWB::ERR_OUT_OF_RANGE},
        {"JPEG quality 0", true, [d](const QString& p, KWB::Error* e) { d->ConvertToJPEG(p, nullptr, false, false, 72, 0, 0, 0, e); }, KWB::ERR_WRONG_PARAM},
        {"JPEG quality 101", true, [d](const QString& p, KWB::Error* e) { d->ConvertToJPEG(p, nullptr, false, false, 72, 0, 0, 101, e); }, KWB::ERR_WRONG_PARAM},
        {"two sizes", true, [d](const QString& p, KWB::Error* e) { d->ConvertToPNG(p, nullptr, false, false, 72, 100, 0, e); }, KWB::ERR_WRONG_PARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty selection; otherwise the pages selected for one case
        // would stay selected in the next. Applying the empty selection is what brings about the
        // two "no selection" cases.
        doc->DeselectAll();
        if (c.select)
            doc->SelectAllPages();
        doc->ApplyConversionSelection(nullptr);
        KWB::Error error;
        // All formats share one output name here, as the folder must stay empty whatever the
        // format.
        c.call(QDir(folder).filePath(QStringLiteral("out.dxf")), &error);
        EXPECT_EQ(LastCode(error), c.code);
        // Folders are listed too, so a subfolder left behind by a refused call also counts as
        // output.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        // Asked after each case: a refusal that returned with the lock held would otherwise show
        // up only as a hang in some later call.
        EXPECT_TRUE(LockIsFree(*doc));
    }
    // An output folder that does not exist.
    KWB::Error error;
    // All pages are still selected from the last case, so the absent folder is the only reason
    // left to refuse.
    doc->ConvertToPNG(missing, nullptr, false, false, 72, 0, 0, &error);
    EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("no"))));
    // The CAD settings stay as the failed call set them.
    EXPECT_TRUE(doc->GetVUDDocument()->ConvOptions.GetACADUnitsMM());
    EXPECT_TRUE(LockIsFree(*doc));

    // The custom spreadsheet mode: the spreadsheets convert without a
    // selection, HTML is refused.
    doc->DeselectAll();
    doc->ApplyConversionSelection(nullptr);
    doc->GetVUDDocument()->EnableCustSpreadsheetMode(VUD::Document::CustSpreadsheetForecastType(0), nullptr);
    KWB::Error html;
    doc->ConvertToHTML(QDir(folder).filePath(QStringLiteral("mode.html")), nullptr, &html);
    // The selection is empty as well, yet the code is not ERR_NO_SELECTION: the mode has to be
    // judged before the selection.
    EXPECT_EQ(LastCode(html), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("mode.html"))));
    KWB::Error csv;
    doc->ConvertToCSV(QDir(folder).filePath(QStringLiteral("mode.csv")), nullptr, &csv);
    EXPECT_TRUE(csv.IsEmpty()) << LastCode(csv);
    KWB::Error xlsx;
    doc->ConvertToMSExcel2007(QDir(folder).filePath(QStringLiteral("mode.xlsx")), nullptr, &xlsx);
    EXPECT_TRUE(xlsx.IsEmpty()) << LastCode(xlsx);
    EXPECT_TRUE(LockIsFree(*doc));
}

// Runs three formats over two selections of the same file, so the good page is the only difference
// between success and failure.
TEST_F(ConversionCallsTest, ADamagedPageIsLeftEmptyAndOnlyADamagedSelectionFails)
{
    // Page 2's content stream claims Flate but holds no compressed data: the
    // file opens and is selected. With the good page selected too, every
    // conversion writes its file with the damaged page left empty; with the
    // damaged page alone, nothing can be read: it fails with the library's
    // record and writes nothing.
    const std::string good = "BT /F1 12 Tf 20 100 Td (Fine) Tj ET";
    // An object's number is its place in this list: the page tree is 2, the pages are 3 and 5,
    // their contents 4 and 6, the font 7. An object put in between shifts the numbers after it,
    // and the references have to follow. The damaged stream's length of 20 is right, so the fault
    // lies in its data alone.
    const QString path = WriteFixture(
        QStringLiteral("damaged-page.pdf"),
        BuildPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 "
                  "7 0 R >> >> >>",
                  "<< /Length " + std::to_string(good.size()) + " >>\nstream\n" + good + "\nendstream",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 6 0 R >>",
                  "<< /Length 20 /Filter /FlateDecode >>\nstream\nxxxxxxxxxxxxxxxxxxxx\nendstream",
                  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}));
    const auto doc = OpenForConversion(path);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetPageCount(), 2u);
    BasicConversionDocument* d = doc.get();
    const std::pair<const char*, std::function<void(const QString&, KWB::Error*)>> calls[] = {
        {"txt", [d](const QString& p, KWB::Error* e) { d->ConvertToText(p, nullptr, e); }},
        {"docx", [d](const QString& p, KWB::Error* e) {
             d->ConvertToMSWord2007(p, nullptr, KWB::Word2007ConversionOptions::MSWord2007Format(0), e);
         }},
        {"xlsx", [d](const QString& p, KWB::Error* e) { d->ConvertToMSExcel2007(p, nullptr, e); }},
    };
    // `converts` is the expected outcome and picks the checks in the loop below.
    const struct {
        const char* what;
        std::vector<unsigned> pages;
        bool converts;
    } selections[] = {{"both pages", {1, 2}, true}, {"the damaged page alone", {2}, false}};
    for (const auto& selection : selections) {
        SCOPED_TRACE(selection.what);
        // SelectPage adds to what is selected, so without this the second round would still
        // contain page 1 and convert.
        doc->DeselectAll();
        for (unsigned page : selection.pages)
            doc->SelectPage(page);
        // Applying must succeed even for the damaged page alone: the damage is to be reported by
        // the conversion, not by the selection.
        KWB::Error applied;
        doc->ApplyConversionSelection(&applied);
        EXPECT_TRUE(applied.IsEmpty());
        // The three formats of one selection share a folder. In the failing round it must
        // therefore still be empty after each call, and in the other round out.txt is still there
        // for the check after the loop.
        const QString folder = NewFolder(QString::fromLatin1(selection.converts ? "damaged-both" : "damaged-alone"));
        for (const auto& call : calls) {
            SCOPED_TRACE(call.first);
            const QString out = QDir(folder).filePath(QStringLiteral("out.") + QString::fromLatin1(call.first));
            KWB::Error error;
            call.second(out, &error);
            if (selection.converts) {
                EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
                EXPECT_TRUE(QFileInfo(out).isFile());
            } else {
                // The code has to name the damaged stream, rather than pass the page off as an
                // empty selection.
                EXPECT_EQ(LastCode(error), KWB::ERR_PDF_STREAM_CORRUPTED);
                EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
            }
            EXPECT_TRUE(LockIsFree(*doc));
        }
        if (selection.converts) {
            // An existing file is not enough: the good page's word must be in it, which shows that
            // the damaged page did not cost the other one its text.
            QFile text(QDir(folder).filePath(QStringLiteral("out.txt")));
            ASSERT_TRUE(text.open(QIODevice::ReadOnly));
            EXPECT_TRUE(text.readAll().contains("Fine"));
        }
    }
    // The good page alone converts.
    doc->DeselectAll();
    // By now the document has been through three failed conversions, so this also shows that they
    // leave it usable.
    doc->SelectPage(1);
    doc->ApplyConversionSelection(nullptr);
    QString text;
    KWB::Error error;
    doc->ConvertToTextBuffer(text, nullptr, &error);
    EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
    EXPECT_TRUE(text.contains(QStringLiteral("Fine"))) << text.toStdString();
}

// Cancels from inside the first progress signal, then uses the same monitor for a second run that
// must complete.
TEST_F(ConversionCallsTest, CancelThroughTheMonitorEndsWithAborted)
{
    // With 400 pages there is plenty of work left after the first progress signal, so the cancel
    // cannot come too late.
    const auto doc = OpenForConversion(SeveralPagesPdf(400));
    if (!doc)
        GTEST_SKIP() << "Ghostscript is missing";
    doc->SelectAllPages();
    doc->ApplyConversionSelection(nullptr);
    ProgressMonitor monitor(ProgressMonitor::Converting);
    int progress = 0;
    int finished = 0;
    // The count goes up on every signal but only the first one cancels. Still being 1 at the end,
    // it proves that no progress was reported after the cancel.
    QObject::connect(&monitor, &ProgressMonitor::Progress, [&] {
        if (progress++ == 0)
            monitor.Cancel();
    });
    // Counted in both runs: a cancelled conversion has to send its end signal as well, and just
    // once.
    QObject::connect(&monitor, &ProgressMonitor::Finished, [&] { ++finished; });
    const QString path = QDir(NewFolder(QStringLiteral("cancel"))).filePath(QStringLiteral("big.docx"));
    KWB::Error error;
    doc->ConvertToMSWord2007(path, &monitor, KWB::Word2007ConversionOptions::Standard, &error);
    EXPECT_EQ(LastCode(error), KWB::ERR_ABORTED);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(finished, 1);
    // The request stays set after the aborted run, which is why the monitor is reset before it is
    // used again.
    EXPECT_TRUE(monitor.InterruptionRequested());
    // Nothing half written may stay under the output's name.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(LockIsFree(*doc));

    // After Reset the same monitor runs a conversion to its end.
    monitor.Reset();
    progress = 1; // no further cancel
    KWB::Error done;
    doc->DeselectAll();
    doc->SelectPage(1);
    doc->ApplyConversionSelection(nullptr);
    doc->ConvertToText(path + QStringLiteral(".txt"), &monitor, &done);
    EXPECT_TRUE(done.IsEmpty());
    // One end signal from the cancelled run and one from the completed run.
    EXPECT_EQ(finished, 2);
}

// One thread converts while this one keeps asking the same document for a page's rotation; both
// have to get right answers and come to an end.
TEST_F(ConversionCallsTest, AConversionOnAnotherThreadBesideGuiCalls)
{
    const auto doc = OpenForConversion(SeveralPagesPdf(60));
    if (!doc)
        GTEST_SKIP() << "Ghostscript is missing";
    doc->SelectAllPages();
    doc->ApplyConversionSelection(nullptr);
    const QString path = QDir(NewFolder(QStringLiteral("thread"))).filePath(QStringLiteral("t.txt"));
    KWB::Error error;
    std::atomic<bool> done{false};
    // The worker uses this function's variables by reference, so it must be joined before they go.
    // Until then the checks have to be EXPECT ones: an ASSERT would return early, and destroying a
    // thread that is not joined ends the program.
    std::thread worker([&] {
        doc->ConvertToText(path, nullptr, &error);
        done = true;
    });
    // Fetched after the worker has started, so this call too may run beside the conversion.
    const auto page = doc->GetConversionPage(2);
    int asked = 0;
    // `done` is atomic because both threads use it. The worker sets it last, so the loop goes on
    // asking until the conversion has returned.
    while (!done) {
        KWB::Error rotation;
        EXPECT_EQ(page->GetVUDRotation(&rotation), 0u);
        ++asked;
    }
    worker.join();
    // `error` belongs to the worker until the join and may be read only after it.
    EXPECT_TRUE(error.IsEmpty());
    // With no call made before the end, the two would not have run side by side and the test would
    // have shown nothing.
    EXPECT_GT(asked, 0);
    // The last page's text shows that the conversion went through to the end despite the calls
    // beside it.
    EXPECT_TRUE(ReadText(path).contains(QStringLiteral("Page 60")));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

