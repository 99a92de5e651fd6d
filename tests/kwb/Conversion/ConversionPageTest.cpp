// Conversion pages: the mapping between user space and the engine's space at
// every rotation and user unit, and the page's kind and rotation; the
// progress monitor's signals and cancel.

#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicConversionPage;
using KWB::ProgressMonitor;

// Page 1 of the Letter/A4 document turned by qpdf.
QString Turned(int degrees)
{
    // Returns an empty path when the source or the turned file cannot be made; the callers skip or
    // fail on that. 0 degrees is the source itself and needs no qpdf.
    const QString source = LetterA4Pdf();
    if (source.isEmpty() || degrees == 0)
        return source;
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("turned-%1.pdf").arg(degrees));
    // A file made earlier is used again, so each angle is turned once and not for every test case.
    if (QFileInfo::exists(path))
        return path;
    // qpdf writes under another name and the rename comes last. If it fails or is stopped midway,
    // no incomplete file is left under the name that the check above trusts.
    const QString partial = path + QStringLiteral(".part");
    if (!RunProgram(QStringLiteral("qpdf"),
                    {source, QStringLiteral("--rotate=+%1:1").arg(degrees), partial}) ||
        !QFile::rename(partial, path))
        return QString();
    return path;
}

// pdftotext -bbox words of page 1 as user-space rectangles of a page `height`
// high whose crop box starts at 0.
QList<QRectF> PdftotextWords(const QString& path, double height)
{
    // An empty list means that pdftotext could not be run or found no words; the caller skips
    // then.
    QByteArray html;
    QList<QRectF> words;
    if (!RunProgram(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                     QStringLiteral("1"), path, QStringLiteral("-")},
                    &html))
        return words;
    QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
    auto it = word.globalMatch(QString::fromUtf8(html));
    while (it.hasNext()) {
        const auto m = it.next();
        const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
        const double x2 = m.captured(3).toDouble(), y2 = m.captured(4).toDouble();
        // pdftotext counts y downwards from the top of the page, while user space here has its 0
        // at the bottom and negative values above it. On a page 792 high, a word starting at 72
        // gets the top -720.
        words << QRectF(x1, y1 - height, x2 - x1, y2 - y1);
    }
    return words;
}

class ConversionPageTest : public DocumentTest {};

// Expected points, round trips, rectangles, the document's own transfer and the engine's words are
// all checked at four rotations and two user units, so an error in one direction of the mapping
// cannot hide behind the other.
TEST_F(ConversionPageTest, MappingAtEveryRotation)
{
    const QString plain = Turned(0);
    if (plain.isEmpty())
        GTEST_SKIP() << "Ghostscript or qpdf is missing";
    // 792 points is the height of a Letter page. The words come from the unturned page and serve
    // as reference for every rotation, because turning a page does not move its text in user
    // space.
    const QList<QRectF> words = PdftotextWords(plain, 792);
    if (words.isEmpty())
        GTEST_SKIP() << "pdftotext is missing";

    struct Case {
        int degrees;
        QPoint user;
        QPoint engine; // of the user point
        double top, bottom, left, right; // of the user rectangle (100, -700, 200, 50), unit 1
    };
    // For a page of 612 by 792, the user point (10, -700) lies 92 below the top, since 792 - 700 =
    // 92. Unturned it is (10, 92). At 90 degrees the distances swap to (700, 10), at 180 they are
    // taken from the far sides, 612 - 10 = 602 and 700, and at 270 they are (92, 602).
    const Case cases[] = {
        {0, QPoint(10, -700), QPoint(10, 92), 92, 142, 100, 300},
        {90, QPoint(10, -700), QPoint(700, 10), 100, 300, 650, 700},
        {180, QPoint(10, -700), QPoint(602, 700), 650, 700, 312, 512},
        {270, QPoint(10, -700), QPoint(92, 602), 312, 512, 92, 142},
    };
    for (const int unit : {1, 2})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        SCOPED_TRACE(unit);
        const QString path = unit == 1 ? Turned(c.degrees) : UnitTwo(Turned(c.degrees));
        ASSERT_FALSE(path.isEmpty());
        const auto doc = OpenForConversion(path);
        ASSERT_TRUE(doc);
        const std::shared_ptr<BasicConversionPage> page = doc->GetConversionPage(1);
        ASSERT_TRUE(page);
        KWB::Error error;
        EXPECT_EQ(page->GetVUDRotation(&error), quint32(c.degrees));
        EXPECT_DOUBLE_EQ(page->GetPointsInUnit(), unit);

        // The crop box starts at 0: engine points scale with the unit.
        const VUD::PointI engine = page->MapToVUDFromUserSpace(c.user);
        // With unit 2 the engine point is twice the table's value, for example (20, 184) for (10,
        // 92). It divides evenly, so the way back is exact even in whole numbers.
        EXPECT_EQ(QPoint(engine.x, engine.y), c.engine * unit);
        EXPECT_EQ(page->MapFromVUDToUserSpace(engine), c.user);

        // Round trips of real points, and rectangles that come out ordered.
        for (const QPointF p : {QPointF(0.25, -0.5), QPointF(611.3, -1.7), QPointF(305.5, -400.25)}) {
            const VUD::PointF e = page->MapToVUDFromUserSpace(p);
            const QPointF back = page->MapFromVUDToUserSpace(e);
            EXPECT_NEAR(back.x(), p.x(), 1e-3);
            EXPECT_NEAR(back.y(), p.y(), 1e-3);
        }
        const VUD::Document::Selection s = page->MapToVUDFromUserSpace(QRectF(100, -700, 200, 50));
        // A rotation changes which corner comes first, so the mapping has to sort the edges again;
        // a selection with Top below Bottom would be empty or inverted.
        EXPECT_LT(s.Top, s.Bottom);
        EXPECT_LT(s.Left, s.Right);
        // The area does not depend on the rotation, only on the unit: 200 by 50 is 10000 with unit
        // 1 and 40000 with unit 2.
        EXPECT_NEAR((s.Bottom - s.Top) * (s.Right - s.Left), 200.0 * 50.0 * unit * unit, 1e-2);
        EXPECT_NEAR(s.Top, c.top * unit, 1e-3);
        EXPECT_NEAR(s.Bottom, c.bottom * unit, 1e-3);
        EXPECT_NEAR(s.Left, c.left * unit, 1e-3);
        EXPECT_NEAR(s.Right, c.right * unit, 1e-3);
        // The document's transfer maps exactly as the page does.
        doc->AddSelection({{1, QRectF(100, -700, 200, 50)}, {1, QRectF(0.5, -791.5, 611, 791)}});
        doc->ApplyConversionSelection(&error);
        EXPECT_TRUE(error.IsEmpty());
        const VUD::Document::PageSelections held = doc->GetVUDDocument()->GetSelection(1);
        ASSERT_EQ(held.size(), 2u);
        const VUD::Document::Selection t = page->MapToVUDFromUserSpace(QRectF(0.5, -791.5, 611, 791));
        // Compared exactly, not within a tolerance: the transfer has to give the same numbers as
        // the page's own mapping, and keep the two rectangles in the order they were added.
        EXPECT_EQ(std::make_tuple(held[0].Top, held[0].Bottom, held[0].Left, held[0].Right),
                  std::make_tuple(s.Top, s.Bottom, s.Left, s.Right));
        EXPECT_EQ(std::make_tuple(held[1].Top, held[1].Bottom, held[1].Left, held[1].Right),
                  std::make_tuple(t.Top, t.Bottom, t.Left, t.Right));

        // The engine's token boxes in user space are where pdftotext finds
        // the words on the unturned page.
        VUD::TokenInfos tokens;
        doc->GetVUDDocument()->GetTokenInfos(1, tokens, nullptr);
        int matched = 0;
        for (const QRectF& w : words) {
            for (const VUD::TokenInfo& t : tokens) {
                const QRectF box = page->MapFromVUDToUserSpace(t);
                // Sideways the token must cover the word to within 1 unit, but in height an
                // overlap is enough, because the two programs need not agree on how tall a word's
                // box is.
                if (t.Type == 0 && box.left() <= w.left() + 1 && box.right() >= w.right() - 1 &&
                    box.top() < w.bottom() && box.bottom() > w.top()) {
                    ++matched;
                    // Each word counts once even if several tokens cover it, so the total can
                    // equal the number of words.
                    break;
                }
            }
        }
        EXPECT_EQ(matched, words.size());
        // And the text starts where pdftotext's first word does.
        double left = 1e9;
        // The overlap test alone would accept tokens that are far too wide. The leftmost token
        // edge has to meet the first word, which on this page is also the leftmost.
        for (const VUD::TokenInfo& t : tokens)
            if (t.Type == 0)
                left = std::min(left, page->MapFromVUDToUserSpace(t).left());
        EXPECT_NEAR(left, words.first().left(), 1);
    }
}

// The document has two points to the user unit, so 10 points are 5 units and x 10 becomes engine x
// 20.
TEST_F(ConversionPageTest, HalvesRoundUpwardsAndUserUnits)
{
    const auto doc = OpenForConversion(UserUnitPdf());
    ASSERT_TRUE(doc);
    const std::shared_ptr<BasicConversionPage> page = doc->GetConversionPage(1);
    ASSERT_TRUE(page);
    EXPECT_DOUBLE_EQ(page->MapPointsToUserUnits(10), 5);
    EXPECT_DOUBLE_EQ(page->MapUserUnitsToPoints(5), 10);
    const VUD::PointF e = page->MapToVUDFromUserSpace(QPointF(10, -190));
    EXPECT_DOUBLE_EQ(e.x, 20);
    const QPointF back = page->MapFromVUDToUserSpace(e);
    EXPECT_NEAR(back.x(), 10, 1e-4);
    EXPECT_NEAR(back.y(), -190, 1e-4);

    // Odd engine points are half user units: rounded upwards on both sides
    // of 0 (2.5 gives 3, -2.5 gives -2).
    EXPECT_EQ(page->MapFromVUDToUserSpace(VUD::PointI{5, 0}).x(), 3);
    EXPECT_EQ(page->MapFromVUDToUserSpace(VUD::PointI{-5, 0}).x(), -2);
    // An even value has no half to round: -4 is exactly -2.
    EXPECT_EQ(page->MapFromVUDToUserSpace(VUD::PointI{-4, 0}).x(), -2);

    // A hostile user unit counts as 1: finite engine coordinates.
    for (const char* unit : {"0", "-2", "1e400"}) {
        SCOPED_TRACE(unit);
        const QString path = WriteFixture(QStringLiteral("unit-%1.pdf").arg(QLatin1String(unit)),
                                          OnePagePdf(std::string("/MediaBox [0 0 300 200] /UserUnit ") + unit,
                                                     "0 0 1 rg 10 10 100 50 re f"));
        const auto hostile = OpenForConversion(path);
        ASSERT_TRUE(hostile);
        const auto hp = hostile->GetConversionPage(1);
        ASSERT_TRUE(hp);
        EXPECT_DOUBLE_EQ(hp->GetPointsInUnit(), 1);
        const QPointF p = hp->MapFromVUDToUserSpace(QPointF(10, 10));
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        EXPECT_DOUBLE_EQ(p.x(), 10);
    }
}

TEST_F(ConversionPageTest, KindRotationAndSkippedOutsideTheSpreadsheetMode)
{
    const auto doc = OpenForConversion(Turned(90));
    if (!doc)
        GTEST_SKIP() << "Ghostscript or qpdf is missing";
    const auto page = doc->GetConversionPage(1);
    KWB::Error error;
    // The error pointer is optional: null must be accepted and give the same kind.
    EXPECT_EQ(page->GetPageKind(&error), page->GetPageKind(nullptr));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_FALSE(page->IsOcrPage());
    // True comes with an error here: outside the spreadsheet mode the question is not supported,
    // so the answer alone does not tell why the page counts as skipped.
    EXPECT_TRUE(page->IsSkipped(&error));
    EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);

    // A page without engine page.
    page->SetVUDPage(nullptr);
    // The error starts out filled, so the check below shows that the call clears it and does not
    // merely leave an empty one alone.
    KWB::Error cleared(KWB::ERR_UNKNOWN, "x", 1);
    EXPECT_TRUE(page->IsSkipped(&cleared));
    EXPECT_TRUE(cleared.IsEmpty());
    EXPECT_FALSE(page->IsOcrPage());
}

TEST(ProgressMonitorTest, TextsAndSignals)
{
    using VUD::ProgressMonitor;
    struct Text {
        int message;
        KWB::ProgressMonitor::Context context;
        const char* text;
    };
    // Message 0 takes its text from the context; the later rows have texts of their own, such as
    // "Saving..." while searching. Context 7 and message 10 are outside the known values and must
    // give an empty text.
    const Text texts[] = {
        {0, KWB::ProgressMonitor::Opening, "Opening..."},
        {0, KWB::ProgressMonitor::Converting, "Converting..."},
        {0, KWB::ProgressMonitor::Searching, "Searching..."},
        {0, KWB::ProgressMonitor::Recalculating, "Recalculating..."},
        {0, KWB::ProgressMonitor::Context(7), ""},
        {1, KWB::ProgressMonitor::Converting, "Performing OCR..."},
        {2, KWB::ProgressMonitor::Converting, "Document Pre-conversion..."},
        {3, KWB::ProgressMonitor::Converting, "Generating Background Image..."},
        {4, KWB::ProgressMonitor::Converting, "Parsing Page Content..."},
        {5, KWB::ProgressMonitor::Converting, "Opening..."},
        {6, KWB::ProgressMonitor::Searching, "Saving..."},
        {7, KWB::ProgressMonitor::Converting, "Calculating Table Structures..."},
        {8, KWB::ProgressMonitor::Converting, "Performing Document Analysis..."},
        {9, KWB::ProgressMonitor::Converting, "Another conversion into this folder is finishing..."},
        {10, KWB::ProgressMonitor::Converting, ""},
    };
    for (const Text& t : texts)
        EXPECT_EQ(KWB::ProgressMonitor::StringFromVUDProgressMessage(ProgressMonitor::Message(t.message), t.context),
                  QLatin1String(t.text))
            << t.message << " " << t.context;

    // Nesting: one start, progress of the outer level only, one end.
    KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
    QSignalSpy started(&monitor, &KWB::ProgressMonitor::Started);
    QSignalSpy extended(&monitor, &KWB::ProgressMonitor::StartedExtended);
    QSignalSpy progress(&monitor, &KWB::ProgressMonitor::Progress);
    QSignalSpy message(&monitor, &KWB::ProgressMonitor::MessageChanged);
    QSignalSpy finished(&monitor, &KWB::ProgressMonitor::Finished);
    EXPECT_EQ(monitor.Show(0, 7, ProgressMonitor::MSG_DEFAULT), 100);
    monitor.SetProgress(10);
    EXPECT_EQ(monitor.Show(0, 3, ProgressMonitor::MSG_PARSING_PAGE), 100);
    // This 50 belongs to the inner level and is swallowed; only the 10 before it and the 20 after
    // the first Hide() are signalled. Message changes do pass from the inner level.
    monitor.SetProgress(50);
    monitor.SetMessage(ProgressMonitor::MSG_SAVING);
    monitor.Hide();
    monitor.SetProgress(20);
    monitor.Hide();
    monitor.Hide(); // unmatched: nothing
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.at(0), (QList<QVariant>{0, 100, 0, QStringLiteral("Converting...")}));
    ASSERT_EQ(extended.size(), 1);
    EXPECT_EQ(extended.at(0).at(4).toInt(), 1);
    EXPECT_EQ(extended.at(0).at(5).toInt(), 0);
    ASSERT_EQ(progress.size(), 2);
    EXPECT_EQ(progress.at(0).at(0).toInt(), 10);
    EXPECT_EQ(progress.at(1).at(0).toInt(), 20);
    // The inner Show() and SetMessage() make the two changes. The outer Show() adds none, as its
    // text travels with Started.
    ASSERT_EQ(message.size(), 2);
    EXPECT_EQ(message.at(0).at(0).toString(), QStringLiteral("Parsing Page Content..."));
    EXPECT_EQ(message.at(1).at(0).toString(), QStringLiteral("Saving..."));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(monitor.GetLastMessage(), ProgressMonitor::MSG_SAVING);

    // Cancel stays through the nesting reset, Reset forgets it.
    monitor.Show(0, 1, ProgressMonitor::MSG_DEFAULT);
    monitor.Cancel();
    // The Show() above has no Hide(), so without this reset the next Show() would be an inner one
    // and send no Started. The count of 3 below depends on it.
    monitor.ResetNesting();
    EXPECT_TRUE(monitor.InterruptionRequested());
    monitor.Show(0, 1, ProgressMonitor::MSG_DEFAULT);
    EXPECT_EQ(started.size(), 3);
    // Reset() forgets the cancel and the open level together, so the Show() after it counts as an
    // outer one again and makes the fourth start.
    monitor.Reset();
    EXPECT_FALSE(monitor.InterruptionRequested());
    monitor.Show(0, 1, ProgressMonitor::MSG_DEFAULT);
    EXPECT_EQ(started.size(), 4);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
