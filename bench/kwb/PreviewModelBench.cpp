// The spreadsheet preview model against Qt's QStandardItemModel: filling
// 20,000 rows of 20 cells (through SetTableData, as the document refills the
// preview; item by item for the standard model) and reading every cell's
// display data through the model interface. Goal: the preview model at most
// 1.5 times the standard model.
//
//   kwb_bench --benchmark_filter=Preview

#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"

#include <benchmark/benchmark.h>

#include <QStandardItemModel>

using namespace Corvanta;

namespace {

constexpr int kRows = 20000;
constexpr int kColumns = 20;

// Two pages of 10,000 rows each.
const QVector<KWB::CEC::TablePreviewData>& Pages()
{
    static const QVector<KWB::CEC::TablePreviewData> pages = [] {
        QVector<KWB::CEC::TablePreviewData> result(2);
        for (int r = 0; r < kRows; ++r) {
            QVector<QString> cells;
            for (int c = 0; c < kColumns; ++c)
                cells.append(QStringLiteral("r%1c%2").arg(r).arg(c));
            result[r * 2 / kRows].rows.append(KWB::CEC::TablePreviewRowData(cells));
        }
        return result;
    }();
    return pages;
}

qint64 ReadAll(const QAbstractItemModel& model)
{
    qint64 characters = 0;
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            characters += model.data(model.index(r, c), Qt::DisplayRole).toString().size();
    return characters;
}

void BM_PreviewModelFillAndRead(benchmark::State& state)
{
    const auto& pages = Pages();
    for (auto _ : state) {
        KWB::ExcelPreviewModel model;
        model.SetTableData(pages);
        benchmark::DoNotOptimize(ReadAll(model));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_PreviewModelFillAndRead)->Unit(benchmark::kMillisecond);

void BM_StandardItemModelFillAndRead(benchmark::State& state)
{
    const auto& pages = Pages();
    for (auto _ : state) {
        QStandardItemModel model(kRows, kColumns);
        int r = 0;
        for (const KWB::CEC::TablePreviewData& page : pages)
            for (const KWB::CEC::TablePreviewRowData& row : page.rows) {
                for (int c = 0; c < row.cells.size(); ++c)
                    model.setItem(r, c, new QStandardItem(row.cells.at(c)));
                ++r;
            }
        benchmark::DoNotOptimize(ReadAll(model));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_StandardItemModelFillAndRead)->Unit(benchmark::kMillisecond);

} // namespace
