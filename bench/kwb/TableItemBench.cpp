// Painting a custom spreadsheet table item of 200 rows and 30 columns with
// the rectangles of its page's 6,000 text tokens, against QPainter's
// drawLines and fillRect of the same segments and rectangles on the same
// image. Goal: the item at most 1.5 times the plain painter calls.
//
//   kwb_bench --benchmark_filter='TableItem'   (needs gs on the PATH)

#include "BenchEngines.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

// Prints a grid of short labels to PostScript, turns it into a one-page PDF with gs, opens that
// page in spreadsheet mode and lays a table item over it whose lines follow the same grid. The
// fixture reads line positions and token rectangles back from the item, so both benchmarks draw
// the same geometry. Each pass starts with Begin, which wipes the one shared image, and must end
// its painter before the next, as an image takes one active painter at a time.
constexpr int kRows = 200;
constexpr int kColumns = 30;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<KWB::PdfDocument> doc;
    std::unique_ptr<KWB::MainDocViewPageItem> item;
    // Stays null when the document does not open; item and image are then not set up either, so
    // the benchmarks test this pointer first.
    KWB::CECTableGraphicsItem* table = nullptr;
    QImage image;
    QVector<QLineF> segments;
    QList<QRectF> tokens;
    QList<QRectF> handles;

    Fixture()
    {
        KWBBench::App();
        KWBBench::StartEngines();
        KWB::SetUIScaleFactor(1.0);
        // 1540 by 4060 units: the grid plus margins of 20 at the left, right and top and 40 at the
        // bottom.
        const int width = 40 + 50 * kColumns, height = 60 + 20 * kRows;
        QByteArray ps = "%!PS\n<< /PageSize [" + QByteArray::number(width) + " " + QByteArray::number(height) +
                        "] >> setpagedevice\n/Helvetica findfont 8 scalefont setfont\n";
        // Row 0 has its baseline at 4060 - 40 = 4020 and row 199 at 40. The row lines added below
        // fall at 4040, 4020 and so on down to 40, so each label stands on its row's lower line, 5
        // units right of its column line.
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col)
                ps += QByteArray::number(25 + 50 * col) + " " + QByteArray::number(height - 40 - 20 * row) +
                      " moveto (r" + QByteArray::number(row) + "c" + QByteArray::number(col) + ") show\n";
        ps += "showpage\n";
        const QString source = QDir(dir.path()).filePath(QStringLiteral("table.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("table.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
        if (!doc)
            return;
        doc->InitializeForConversion();
        KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
        KWB::Error error;
        doc->ActivateCustomSpreadsheetMode(KWB::CEC::EachPageConversion, &monitor, &error);
        item = std::make_unique<KWB::MainDocViewPageItem>(doc->GetConversionPage(1), nullptr);
        table = new KWB::CECTableGraphicsItem(item.get(), item->GetLayer(KWB::MainDocViewPageItem::CECTablesLayer));
        const double unit = item->MapFromUserSpaceX(1.0);
        for (int col = 0; col <= kColumns; ++col)
            table->AddVerticalLine({qint32((20 + 50 * col) * unit), KWB::CEC::GeneralColumn});
        // The subtraction gives the rows negative y: with a unit of 1, row 0 lies at 20 - 4060 =
        // -4040 and row 200 at -40.
        for (int row = 0; row <= kRows; ++row)
            table->AddHorizontalLine((20 + 20 * row) * unit - item->boundingRect().height());
        table->SetLeftStartIndex(0);
        table->SetRightStartIndex(kColumns);
        table->UpdateTokensRectangles();
        tokens = table->GetTokenRectangles();
        const QRectF page = item->boundingRect();
        image = QImage(page.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // The same segments and rectangles as the item paints.
        const QList<double> rows = table->GetRowLines();
        const QList<KWB::CEC::VertLine> columns = table->GetColumnLines();
        // Each column line gives one horizontal piece per row line plus its own vertical; the last
        // has no neighbour and runs to the page's right edge. For 31 columns and 201 rows that is
        // 31 * 202 = 6,262 segments.
        for (int j = 0; j < columns.size(); ++j) {
            const double x = columns[j].position;
            const double next = j + 1 < columns.size() ? columns[j + 1].position : page.x() + page.width();
            for (double y : rows)
                segments.append(QLineF(x, y, next, y));
            segments.append(QLineF(x, rows.first(), x, rows.last()));
        }
        for (int n = 0; n < 8; ++n)
            handles.append(QRectF(columns.first().position + n, rows.first(), 5, 5));
    }
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

// Runs inside the timed loop of both benchmarks, so it adds the same cost to each. The translation
// brings the page's top left corner to pixel (0, 0); without it, rows at negative y would miss the
// image.
void Begin(QPainter& painter, Fixture& f)
{
    f.image.fill(Qt::white);
    painter.begin(&f.image);
    painter.translate(-f.item->boundingRect().topLeft());
}

void TableItemPaint(benchmark::State& state)
{
    Fixture& f = Get();
    // With fewer than 3,000 of the 6,000 rectangles the pass would be too light to compare.
    if (!f.table || f.tokens.size() < kRows * kColumns / 2) {
        state.SkipWithError("no table or tokens (gs missing?)");
        return;
    }
    for (auto _ : state) {
        QPainter painter;
        Begin(painter, f);
        f.table->paint(&painter, nullptr, nullptr);
        painter.end();
    }
    state.counters["tokens"] = f.tokens.size();
    state.counters["segments"] = f.segments.size();
}
BENCHMARK(TableItemPaint)->Unit(benchmark::kMillisecond);

void TableItemPlainPainterCalls(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.table) {
        state.SkipWithError("no table (gs missing?)");
        return;
    }
    // Alpha 102 is 40 percent and 191 about 75, so these fills blend with what lies below.
    const QColor token(0, 100, 162, 102);
    const QColor line(0, 0, 0, 191);
    for (auto _ : state) {
        QPainter painter;
        Begin(painter, f);
        painter.setPen(Qt::NoPen);
        for (const QRectF& rect : f.tokens)
            painter.fillRect(rect, token);
        painter.setPen(QPen(QBrush(line), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawLines(f.segments);
        for (const QRectF& rect : f.handles)
            painter.fillRect(rect, line);
        painter.end();
    }
}
BENCHMARK(TableItemPlainPainterCalls)->Unit(benchmark::kMillisecond);

} // namespace
