// Whole-page edits of the PDF document: the saved file judged by pdftotext,
// pdfinfo and qpdf, and the conversion document judged by its own text of
// each page, which must follow the PDF's pages.
#include "kwb/Wrappers/EditFixture.h"

#include "KWB/Wrappers/PdfPage.h"

#include "KWB/PreviewPanel/Model/AttachmentTableDataItem.h"

#include "converter/input/PDF/Document.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

using PageEditsTest = EditTest;

// Ten pages "Page 1" .. "Page 10", odd pages Letter, even pages A4.
QString TenPagePdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("tenpages.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs"))
        return QString();
    QByteArray ps = "%!PS\n";
    for (int n = 1; n <= 10; ++n) {
        ps += n % 2 ? "<< /PageSize [612 792] >> setpagedevice\n" : "<< /PageSize [595 842] >> setpagedevice\n";
        ps += "/Helvetica findfont 30 scalefont setfont 72 600 moveto (Page " + QByteArray::number(n) +
              ") show showpage\n";
    }
    const QString source = WriteFixture(QStringLiteral("tenpages.ps"), ps);
    const QString made = path + QStringLiteral(".part");
    if (!PdfFromPostScript(source, made))
        return QString();
    QFile::rename(made, path);
    return path;
}

// The "Page N" numbers of the saved file's pages, by pdftotext.
std::vector<int> PdfOrder(const QString& path)
{
    std::vector<int> order;
    const int count = PdfInfoPageCount(path);
    for (int n = 1; n <= count; ++n) {
        QByteArray out;
        RunProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n), path,
                    QStringLiteral("-")},
                   &out);
        const QString text = QString::fromUtf8(out).simplified();
        order.push_back(text.startsWith(QStringLiteral("Page ")) ? text.mid(5).toInt() : 0);
    }
    return order;
}

// The same from the conversion document's plain-text conversion of each page.
std::vector<int> ConversionOrder(PdfDocument& doc)
{
    std::vector<int> order;
    const auto vud = std::dynamic_pointer_cast<VUD::PDF::Document>(doc.GetVUDDocument());
    if (!vud)
        return order;
    doc.Lock();
    for (VUD::PageNumber n = 1; n <= vud->GetPagesNum(); ++n) {
        vud->ClearAllSelections();
        vud->SelectPage(n);
        std::wstring text;
        vud->ConvertToText(text, nullptr, nullptr);
        const QString page = QString::fromStdWString(text).simplified();
        order.push_back(page.startsWith(QStringLiteral("Page ")) ? page.mid(5).toInt() : 0);
    }
    vud->ClearAllSelections();
    doc.Unlock();
    return order;
}

// /UserUnit of page `n` (1 when absent) from qpdf's JSON.
double QpdfUserUnit(const QString& path, int n)
{
    const QJsonObject json = QpdfJson(path, {QStringLiteral("pages"), QStringLiteral("qpdf")});
    const QString ref =
        json.value(QStringLiteral("pages")).toArray().at(n - 1).toObject().value(QStringLiteral("object")).toString();
    const QJsonValue unit = QpdfObject(json, ref).value(QStringLiteral("/UserUnit"));
    return unit.isUndefined() ? 1.0 : unit.toDouble();
}

TEST_F(PageEditsTest, DeletesAndMovesKeepBothDocumentsInTheSameOrder)
{
    const QString fixture = TenPagePdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "gs missing";
    const std::vector<int> moved{1, 5, 6, 7, 2, 3, 4, 8, 9, 10};
    struct Case {
        const char* what;
        std::function<void(PdfDocument&)> edit;
        std::vector<int> order;
    } cases[] = {
        {"delete 2..4 of six",
         [](PdfDocument& d) {
             d.DeletePages(7, 10, nullptr);
             d.DeletePages(2, 4, nullptr);
         },
         {1, 5, 6}},
        {"move 5..7 to 2", [](PdfDocument& d) { d.MovePages(5, 7, 2, nullptr); }, moved},
        {"move 2..4 to 7", [](PdfDocument& d) { d.MovePages(2, 4, 7, nullptr); }, moved},
        {"empty ranges",
         [](PdfDocument& d) {
             d.DeletePages(4, 3, nullptr);
             d.MovePages(6, 5, 1, nullptr);
             d.RotatePages(3, 2, 90, nullptr);
             d.ResizePages(3, 2, QRectF(0, 0, 10, 10), nullptr);
             d.ScalePages(3, 2, 2.0, nullptr);
             d.MovePages(3, 4, 3, nullptr);
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = OpenCopy(fixture);
        c.edit(*doc);
        EXPECT_EQ(ConversionOrder(*doc), c.order);
        EXPECT_EQ(PdfOrder(Save(*doc)), c.order);
    }
}

TEST_F(PageEditsTest, RefusedEditsLeaveBothDocumentsAsTheyWere)
{
    const QString fixture = TenPagePdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "gs missing";
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case {
        const char* what;
        std::function<void(PdfDocument&, Error*)> edit;
        ErrorCode code;
    } cases[] = {
        {"delete past the end", [](PdfDocument& d, Error* e) { d.DeletePages(8, 11, e); }, ERR_OUT_OF_RANGE},
        {"delete from 0", [](PdfDocument& d, Error* e) { d.DeletePages(0, 2, e); }, ERR_OUT_OF_RANGE},
        {"delete every page", [](PdfDocument& d, Error* e) { d.DeletePages(1, 10, e); },
         ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"move past the end", [](PdfDocument& d, Error* e) { d.MovePages(9, 11, 1, e); }, ERR_OUT_OF_RANGE},
        {"move to 0", [](PdfDocument& d, Error* e) { d.MovePages(2, 3, 0, e); }, ERR_OUT_OF_RANGE},
        {"move beyond the end", [](PdfDocument& d, Error* e) { d.MovePages(2, 3, 11, e); }, ERR_OUT_OF_RANGE},
        {"rotate past the end", [](PdfDocument& d, Error* e) { d.RotatePages(9, 11, 90, e); }, ERR_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = OpenCopy(fixture);
        Error error;
        try {
            c.edit(*doc, &error);
            ADD_FAILURE() << "no error";
        } catch (const Error& thrown) {
            EXPECT_EQ(LastCode(thrown), c.code);
        }
        if (std::string(c.what) != "rotate past the end") {
            EXPECT_EQ(LastCode(error), c.code);
        }
        EXPECT_EQ(ConversionOrder(*doc), all);
        const QString saved = Save(*doc);
        EXPECT_EQ(PdfOrder(saved), all);
        PdfInfoPage info;
        ASSERT_TRUE(PdfInfo(saved, 9, info));
        EXPECT_EQ(info.rotation, 0);
    }
}

TEST_F(PageEditsTest, CustomSpreadsheetModeRefusesEveryEditBeforeThePdfChanges)
{
    const QString fixture = TenPagePdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenCopy(fixture);
    const auto vud = std::dynamic_pointer_cast<VUD::PDF::Document>(doc->GetVUDDocument());
    ASSERT_TRUE(vud);
    doc->Lock();
    vud->EnableCustSpreadsheetMode(VUD::Document::ForecastEachPage, nullptr);
    doc->Unlock();
    const std::function<void(PdfDocument&)> edits[] = {
        [](PdfDocument& d) { d.DeletePages(2, 3, nullptr); },
        [](PdfDocument& d) { d.MovePages(2, 3, 6, nullptr); },
        [](PdfDocument& d) { d.RotatePages(2, 3, 90, nullptr); },
        [](PdfDocument& d) { d.ResizePages(2, 3, QRectF(0, 0, 100, 100), nullptr); },
        [](PdfDocument& d) { d.ScalePages(2, 3, 2.0, nullptr); },
    };
    for (const auto& edit : edits) {
        try {
            edit(*doc);
            ADD_FAILURE() << "no error";
        } catch (const Error& thrown) {
            EXPECT_EQ(LastCode(thrown), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        }
    }
    Error error;
    EXPECT_FALSE(doc->AddBlankPage(1, &error));
    EXPECT_EQ(LastCode(error), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(vud->GetPagesNum(), 10u);
    const QString saved = Save(*doc);
    EXPECT_EQ(PdfOrder(saved), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    PdfInfoPage info;
    ASSERT_TRUE(PdfInfo(saved, 2, info));
    EXPECT_EQ(info.rotation, 0);
    EXPECT_NEAR(info.crop.width() - info.crop.x(), 595, 1);
    EXPECT_DOUBLE_EQ(QpdfUserUnit(saved, 2), 1.0);
}

TEST_F(PageEditsTest, RotationsAddTheDeltaWithinAWholeTurn)
{
    const QString fixture = TenPagePdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenCopy(fixture);
    const struct {
        quint16 start;
        int delta;
        int result;
    } cases[] = {{270, 90, 0}, {0, -90, 270}, {90, 180, 270}, {0, 450, 90}, {180, -360, 180}};
    quint32 n = 1;
    for (const auto& c : cases) {
        doc->GetPdfPage(n)->SetRotation(c.start, nullptr);
        doc->RotatePages(n, n, quint32(c.delta), nullptr);
        ++n;
    }
    const QString saved = Save(*doc);
    n = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        PdfInfoPage info;
        ASSERT_TRUE(PdfInfo(saved, int(n), info));
        EXPECT_EQ(info.rotation, c.result);
        EXPECT_EQ(int(doc->GetPdfPage(n)->GetRotation()), c.result);
        ++n;
    }
}

TEST_F(PageEditsTest, ResizeKeepsTheCentreAndGrowsTheMediaBoxOnlyWhenNeeded)
{
    const QString fixture = WriteFixture(QStringLiteral("resize600x800.pdf"),
                                         OnePagePdf("/MediaBox [0 0 600 800]", "0 0 1 rg 10 10 50 50 re f"));
    const auto doc = OpenCopy(fixture);
    doc->AddBlankPage(2, nullptr);
    for (quint32 n = 1; n <= 2; ++n) {
        const auto page = doc->GetPdfPage(n);
        page->SetMediaBox(QRectF(0, -800, 600, 800));
        page->SetCropBox(QRectF(0, -800, 600, 800));
    }
    doc->ResizePages(1, 1, QRectF(7, 7, 400, 400), nullptr);
    doc->ResizePages(2, 2, QRectF(0, 0, 700, 800), nullptr);
    const QString saved = Save(*doc);
    PdfInfoPage one, two;
    ASSERT_TRUE(PdfInfo(saved, 1, one));
    ASSERT_TRUE(PdfInfo(saved, 2, two));
    // pdfinfo's x1 y1 x2 y2
    EXPECT_EQ(one.crop, QRectF(100, 200, 500, 600));
    EXPECT_EQ(one.media, QRectF(0, 0, 600, 800));
    EXPECT_EQ(two.crop, QRectF(-50, 0, 650, 800));
    EXPECT_EQ(two.media, QRectF(-80, -30, 680, 830));
}

TEST_F(PageEditsTest, ScaleMultipliesTheUserUnitAndThePageSizes)
{
    const QString fixture = TenPagePdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenCopy(fixture);
    QVector<QSizeF> before(10), after(10, QSizeF(-1, -1));
    doc->GetPageSizes(before, 1, 10);
    EXPECT_NEAR(before[0].width(), 612, 0.5);
    EXPECT_NEAR(before[1].height(), 842, 0.5);
    doc->ScalePages(2, 3, 1.5, nullptr);
    doc->GetPageSizes(after, 2, 4);
    EXPECT_EQ(after[0], QSizeF(-1, -1)); // outside the range: kept
    EXPECT_NEAR(after[1].width(), before[1].width() * 1.5, 0.01);
    EXPECT_NEAR(after[2].height(), before[2].height() * 1.5, 0.01);
    EXPECT_NEAR(after[3].width(), before[3].width(), 0.01);
    const QString saved = Save(*doc);
    EXPECT_DOUBLE_EQ(QpdfUserUnit(saved, 2), 1.5);
    EXPECT_DOUBLE_EQ(QpdfUserUnit(saved, 3), 1.5);
    EXPECT_DOUBLE_EQ(QpdfUserUnit(saved, 4), 1.0);

    const struct {
        quint32 first, last;
        std::int64_t extra;
    } bad[] = {{0, 4, 4}, {3, 2, 300002}, {9, 11, 900011}};
    for (const auto& b : bad) {
        try {
            doc->GetPageSizes(after, b.first, b.last);
            ADD_FAILURE() << "no error for " << b.first << ".." << b.last;
        } catch (const Error& thrown) {
            EXPECT_EQ(LastCode(thrown), ERR_OUT_OF_RANGE);
            EXPECT_EQ(thrown.GetSystemErrorCode(thrown.GetCount() - 1), b.extra);
        }
    }
}

TEST_F(PageEditsTest, BlankPagesJoinBothDocuments)
{
    const QString fixture = TenPagePdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenCopy(fixture);
    for (quint32 refused : {0u, 12u}) {
        Error error;
        EXPECT_FALSE(doc->AddBlankPage(refused, &error));
        EXPECT_EQ(LastCode(error), ERR_OUT_OF_RANGE);
    }
    const auto page = doc->AddBlankPage(3, nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetPageNo(), 3u);
    EXPECT_TRUE(page->GetVUDPage());
    ASSERT_TRUE(doc->AddBlankPage(12, nullptr));
    const std::vector<int> order{1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 0};
    EXPECT_EQ(ConversionOrder(*doc), order);
    EXPECT_EQ(PdfOrder(Save(*doc)), order);
}

} // namespace

namespace {

TEST_F(PageEditsTest, EditsWhileOtherThreadsRenderAndRead)
{
    const QString fixture = TenPagePdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenCopy(fixture);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0}, calls{0};
    auto reader = [&](unsigned seed) {
        unsigned n = seed;
        while (!stop) {
            n = n * 1103515245u + 12345u;
            try {
                doc->Lock();
                const quint32 count = doc->GetPageCount();
                const quint32 page = count ? 1 + (n >> 8) % count : 1;
                QVector<QSizeF> sizes(static_cast<int>(count));
                if (count)
                    doc->GetPageSizes(sizes, 1, count);
                RenderPage(*doc, page, QSize(60, 80));
                doc->Unlock();
                qDeleteAll(doc->GetBookmarks(nullptr));
                Error error;
                qDeleteAll(doc->GetAttachments(&error));
                ++calls;
            } catch (const Error& e) {
                if (doc->IsLockedByCurrentThread())
                    doc->Unlock();
                if (LastCode(e) != ERR_ABORTED && LastCode(e) != ERR_OUT_OF_RANGE)
                    ++unexpected;
            } catch (...) {
                ++unexpected;
            }
        }
    };
    // Readers whose calls are aborted by the edits count only when they
    // complete: wait (bounded) for completed calls before and after.
    auto awaitCalls = [&](int atLeast) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (calls.load() < atLeast && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    std::thread a(reader, 1u), b(reader, 2u);
    awaitCalls(2);
    for (int round = 0; round < 4; ++round) {
        doc->MovePages(2, 4, 7, nullptr);
        doc->RotatePages(1, 3, 90, nullptr);
        doc->AddBlankPage(5, nullptr);
        doc->DeletePages(5, 5, nullptr);
        doc->MovePages(5, 7, 2, nullptr);
    }
    doc->DeletePages(8, 10, nullptr);
    const int before = calls.load();
    awaitCalls(before + 2);
    stop = true;
    a.join();
    b.join();
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_GE(calls.load(), before + 2);
    EXPECT_EQ(PdfOrder(Save(*doc)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

} // namespace
