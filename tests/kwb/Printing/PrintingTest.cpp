// Printing through Qt's print support into the printer's PDF output: every
// page of a document with a turned page comes out in order and fills its
// sheet; ranges are clamped; a cancel leaves no job output; a view closed
// while printing stops the job; the renderer's sizing rules.
#include "KWB/Printing/PrintController.h"
#include "KWB/Printing/PrintRenderer.h"

#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "kwb/MainView/MainViewSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

class Printing : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (!HasProgram("qpdf") || !HasProgram("pdfinfo") || !HasProgram("pdftoppm"))
            GTEST_SKIP() << "qpdf or poppler-utils missing";
        const QString plain = EditableCopy(m_dir, 3, QStringLiteral("plain.pdf"));
        if (plain.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        // Page 2 is turned: a landscape page in a portrait document.
        m_path = m_dir.filePath(QStringLiteral("turned.pdf"));
        ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"), {plain, QStringLiteral("--rotate=+90:2"), m_path}));
        m_view = std::make_unique<KWB::MainDocView>(new KWB::PdfDocument(m_path, QString(), QString(), nullptr));
        m_output = m_dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter& printer = m_controller.GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_output);
        printer.setResolution(72);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    // Starts a job and waits for its end.
    bool PrintAndWait(quint32 first, quint32 last, const std::function<void()>& during = nullptr)
    {
        KWB::KitTest::ScopedScale scale(1.0);
        QSignalSpy ended(&m_controller, &KWB::PrintController::JobEnded);
        if (!m_controller.StartJob(m_view.get(), first, last))
            return false;
        if (during)
            during();
        // The caller judges by the result: a job still printing is a failed wait.
        (void)QTest::qWaitFor([&] { return !ended.isEmpty() || !m_controller.IsPrinting(); }, 300000);
        return !m_controller.IsPrinting();
    }

    QTemporaryDir m_dir;
    QString m_path, m_output;
    std::unique_ptr<KWB::MainDocView> m_view;
    KWB::PrintController m_controller;
};

// The share of dark pixels in the left and right halves of a page render.
std::pair<double, double> DarkHalves(const QString& pdf, int page, QTemporaryDir& dir)
{
    const QString out = dir.filePath(QStringLiteral("half"));
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"),
                                            QString::number(page), QStringLiteral("-l"), QString::number(page),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, out});
    const QImage image(out + QStringLiteral(".png"));
    int left = 0, right = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++(x < image.width() / 2 ? left : right);
    const double half = double(image.width() * image.height()) / 2;
    return {left / half, right / half};
}

TEST_F(Printing, EveryPageInOrderAndTheTurnedPageFillsItsSheet)
{
    ASSERT_TRUE(PrintAndWait(1, 3));
    ASSERT_TRUE(QFile::exists(m_output));
    EXPECT_EQ(PdfInfoPageCount(m_output), 3);
    PdfInfoPage sheet;
    ASSERT_TRUE(PdfInfo(m_output, 2, sheet));
    EXPECT_NEAR(sheet.media.width() - sheet.media.x(), 612, 1);
    EXPECT_NEAR(sheet.media.height() - sheet.media.y(), 792, 1);
    // Each printed page looks like the source page as shown.
    for (int page = 1; page <= 3; ++page) {
        const auto printed = DarkHalves(m_output, page, m_dir);
        const auto source = DarkHalves(m_path, page, m_dir);
        EXPECT_GT(printed.first + printed.second, 0.001) << page;
        EXPECT_NEAR(printed.first, source.first, 0.02) << page;
        EXPECT_NEAR(printed.second, source.second, 0.02) << page;
    }
}

TEST_F(Printing, RangesAreClampedAndOneJobRunsAtATime)
{
    ASSERT_TRUE(PrintAndWait(2, 99));
    EXPECT_EQ(PdfInfoPageCount(m_output), 2);
    QFile::remove(m_output);
    ASSERT_TRUE(PrintAndWait(3, 3, [this] { EXPECT_FALSE(m_controller.StartJob(m_view.get(), 1, 3)); }));
    EXPECT_EQ(PdfInfoPageCount(m_output), 1);
}

TEST_F(Printing, ACancelLeavesNoJobOutput)
{
    ASSERT_TRUE(PrintAndWait(1, 3, [this] { m_controller.CancelAndWait(); }));
    EXPECT_LE(PdfInfoPageCount(m_output), 0);
}

TEST_F(Printing, AViewClosedWhilePrintingEndsTheJobFirst)
{
    // The tab closes the view when the view asks to close its document.
    ASSERT_TRUE(PrintAndWait(1, 3, [this] {
        m_view->CloseDocument();
        m_view.reset();
    }));
    EXPECT_FALSE(m_controller.IsPrinting());
}

TEST_F(Printing, PagesGoAtTheDialogsResolutionAtMost600DpiLosslessAndNamed)
{
    if (!HasProgram("pdfimages"))
        GTEST_SKIP() << "pdfimages missing";
    // The printer's resolution as its settings give it: 1200 dpi (what a
    // high-resolution printer into a PDF file offers) is rendered at 600; a
    // lower one is rendered at its own. A grey job takes grey images.
    struct Case {
        int printerDpi;
        QPrinter::ColorMode mode;
        int imageDpi;
        const char* colour;
    };
    for (const Case& c : {Case{1200, QPrinter::Color, 600, "rgb"}, Case{300, QPrinter::Color, 300, "rgb"},
                          Case{1200, QPrinter::GrayScale, 600, "gray"}}) {
        SCOPED_TRACE(c.printerDpi);
        SCOPED_TRACE(c.colour);
        QFile::remove(m_output);
        m_controller.GetPrinter().setResolution(c.printerDpi);
        m_controller.GetPrinter().setColorMode(c.mode);
        ASSERT_TRUE(PrintAndWait(1, 1));
        QByteArray list;
        ASSERT_TRUE(RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_output}, &list));
        const QStringList lines = QString::fromLatin1(list).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3) << list.toStdString();
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        const QStringList image = lines.at(2).simplified().split(QLatin1Char(' '));
        ASSERT_GE(image.size(), 14) << list.toStdString();
        EXPECT_EQ(lines.size(), 3) << "one image for the page: " << list.toStdString();
        EXPECT_EQ(image.at(5), QString::fromLatin1(c.colour)) << list.toStdString();
        EXPECT_NE(image.at(8), QStringLiteral("jpeg")) << list.toStdString();
        EXPECT_NEAR(image.at(12).toInt(), c.imageDpi, 2) << list.toStdString();
        EXPECT_NEAR(image.at(3).toInt(), 8.5 * c.imageDpi, 2) << list.toStdString();
        // A text page in a lossless image at 600 dpi: a small part of the
        // 1200 dpi colour JPEG it was (about 2.4 megabytes a page).
        if (c.printerDpi == 1200) {
            EXPECT_LT(QFileInfo(m_output).size(), 600 * 1000) << QFileInfo(m_output).size();
        }
        // The job bears the document's name.
        QByteArray info;
        ASSERT_TRUE(RunProgram(QStringLiteral("pdfinfo"), {m_output}, &info));
        EXPECT_TRUE(QString::fromLatin1(info).simplified().contains(QStringLiteral("Title: turned.pdf")))
            << info.toStdString();
    }
}

TEST(PrintRenderer, ImageResolutionCapAndGreyImages)
{
    EXPECT_EQ(KWB::PrintRenderer::ImageResolutionCap(1200, 0), 600);
    EXPECT_EQ(KWB::PrintRenderer::ImageResolutionCap(300, 0), 300);
    EXPECT_EQ(KWB::PrintRenderer::ImageResolutionCap(1200, 1200), 1200);
    EXPECT_EQ(KWB::PrintRenderer::ImageResolutionCap(2400, 1200), 1200);
    int dpi = 0;
    QSizeF target;
    const QSize size = KWB::PrintRenderer::ImageSize(612, 792, 0, QSizeF(10200, 13200), 1200, dpi, target, 600);
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(size, QSize(5100, 6600));
    EXPECT_EQ(target, QSizeF(10200, 13200));
    QImage grey(4, 4, QImage::Format_RGB888);
    grey.fill(QColor(90, 90, 90));
    EXPECT_EQ(KWB::PrintRenderer::GreyWhenColourless(grey).format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(KWB::PrintRenderer::GreyWhenColourless(grey).pixel(1, 1)), 90);
    QImage colour = grey;
    colour.setPixelColor(3, 3, QColor(90, 91, 90));
    EXPECT_EQ(KWB::PrintRenderer::GreyWhenColourless(colour).format(), QImage::Format_RGB888);
}

TEST(PrintRenderer, ImagesAreSizedBeforeTheyAreMade)
{
    int dpi = 0;
    QSizeF target;
    // A Letter page at 1,200 dpi into its own printable area: full size.
    QSize size = KWB::PrintRenderer::ImageSize(612, 792, 0, QSizeF(10200, 13200), 1200, dpi, target);
    EXPECT_EQ(size, QSize(10200, 13200));
    EXPECT_EQ(dpi, 1200);
    // A turned page renders into the swapped box.
    size = KWB::PrintRenderer::ImageSize(612, 792, 90, QSizeF(1000, 1000), 100, dpi, target);
    EXPECT_EQ(size.height(), 1000);
    EXPECT_NEAR(size.width(), 773, 1);
    // Too large at the printer's resolution: halved until it fits, the
    // target staying in printer pixels.
    size = KWB::PrintRenderer::ImageSize(612, 792, 0, QSizeF(20400, 26400), 2400, dpi, target);
    EXPECT_EQ(dpi, 1200);
    EXPECT_EQ(size, QSize(10200, 13200));
    EXPECT_EQ(target, QSizeF(20400, 26400));
    // Nothing fits above 72 dpi.
    size = KWB::PrintRenderer::ImageSize(612, 792, 0, QSizeF(1e6, 1e6), 72, dpi, target);
    EXPECT_TRUE(size.isEmpty());
    EXPECT_EQ(dpi, 0);
    // A crop box without width prints blank into the whole box.
    size = KWB::PrintRenderer::ImageSize(0, 792, 0, QSizeF(100, 200), 72, dpi, target);
    EXPECT_EQ(size, QSize(100, 200));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
