// The custom spreadsheet mode of a conversion document: switching it on and
// off, the normal form of the page ranges' structures, the range operations,
// table previews and templates.

#include "KWB/Conversion/Model/BasicConversionDocument.h"

#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/StagedOutput.h"
#include "converter/XML/Doc.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/basicconversiondocument")

namespace {

std::wstring EnginePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

VUD::PageRange EngineRange(const CEC::PageRange& range)
{
    return VUD::PageRange{range.firstPage, range.lastPage};
}

VUD::Document::CustSpreadsheetForecastType ForecastOf(CEC::CustomExcelConversionType type)
{
    switch (type) {
    case CEC::SimilarPagesConversion:
        return VUD::Document::ForecastSimilarPages;
    case CEC::OneRangeConversion:
        return VUD::Document::ForecastOneRange;
    case CEC::EachPageConversion:
        return VUD::Document::ForecastEachPage;
    default:
        return VUD::Document::ForecastNone;
    }
}

// The wrapper's shape: the record cleared, the neutral result without engine
// document, else the call under the document's lock with its failure
// recorded.
template <typename Result, typename Call>
Result Wrapped(const BasicConversionDocument* doc, const Wrappers::CallSite& site, Error* error, Result neutral,
               Call&& call)
{
    if (error)
        error->Clear();
    if (!doc->GetVUDDocument())
        return neutral;
    return Wrappers::Guarded(const_cast<BasicConversionDocument*>(doc), site, error, neutral,
                             std::forward<Call>(call));
}

const std::vector<VUD::Page::VertLineExch> kSkippedLines{{0, VUD::VertLine::Skip}};

// Makes section `pos` a skipped band in front of the content that stood
// there. Normally a new section one unit below the section's top takes the
// content over and the section keeps a band one unit tall; a section that is
// itself only one unit tall holds no text row and becomes the skipped band.
// True when a section was added.
bool InsertSkippedSection(VUD::Page& page, std::size_t pos)
{
    const std::size_t count = page.GetNumberOfSections();
    if (pos < count) {
        const int top = page.GetSectTopPos(pos);
        if (page.GetSectBottomPos(pos) <= top + 1) {
            page.SetVertLines(pos, kSkippedLines);
            return false;
        }
        const std::vector<VUD::Page::VertLineExch> lines = page.GetVertLines(pos);
        const std::size_t added = page.AddSection(top + 1);
        if (added != pos + 1 || page.GetNumberOfSections() != count + 1) {
            // No new band: never move the lines onto another section.
            page.SetVertLines(pos, kSkippedLines);
            return false;
        }
        page.SetVertLines(pos + 1, lines);
        page.SetVertLines(pos, kSkippedLines);
        return true;
    }
    const int y = std::max<long long>(static_cast<long long>(page.GetSectTopPos(pos - 1)) + 1,
                                      static_cast<long long>(page.GetPageLength(true)));
    const std::size_t added = page.AddSection(y);
    page.SetVertLines(added, kSkippedLines);
    return true;
}

// Makes line `c` of section `s` the left edge of a skipped column one unit
// wide in front of the former column `c`; appends a skipped line at the
// page's right edge when `c` is the line count.
void InsertSkippedColumn(VUD::Page& page, std::size_t s, std::size_t c)
{
    const std::size_t count = page.GetNumberOfVertLines(s);
    if (c < count) {
        const int x = page.GetVertLinePos(s, c);
        const VUD::VertLine::ColumnType type = page.GetVertLineColumnType(s, c);
        page.AddVertLine(s, x + 1, type);
        page.SetVertLineColumnType(s, c, VUD::VertLine::Skip);
        // The key column keeps naming its column. The engine does not give
        // the calculation mode while custom row lines are on; the key column
        // then stays as the line insertion left it.
        if (!page.IsCustHorLinesEnabled() && page.GetHorLinesCalcMode(s) == VUD::Section::KeyColumn &&
            page.GetHorLinesCalcKeyColumn(s) == c)
            page.SetHorLinesCalcKeyColumn(s, c + 1);
        return;
    }
    const int x = std::max<long long>(static_cast<long long>(page.GetVertLinePos(s, c - 1)) + 1,
                                      static_cast<long long>(page.GetPageWidth(true)));
    page.AddVertLine(s, x, VUD::VertLine::Skip);
}

void NormalizePage(VUD::Page& page)
{
    if (page.GetNumberOfSections() == 0)
        return;
    if (!page.IsSkippedSection(0))
        InsertSkippedSection(page, 0);
    const std::size_t n = page.GetNumberOfSections();
    if (!page.IsSkippedSection(n - 1))
        InsertSkippedSection(page, n);

    bool prevSkipped = false;
    std::size_t i = 0;
    while (i < page.GetNumberOfSections()) {
        if (page.IsSkippedSection(i)) {
            if (i == 0 || !prevSkipped) {
                prevSkipped = true;
                ++i;
            } else {
                page.DeleteSection(i);
            }
        } else if (i == 0 || prevSkipped) {
            prevSkipped = false;
            ++i;
        } else if (InsertSkippedSection(page, i)) {
            prevSkipped = false;
            i += 2;
        } else {
            // The one-unit table became the skipped band.
            prevSkipped = true;
            ++i;
        }
    }

    for (std::size_t s = 0; s < page.GetNumberOfSections(); ++s) {
        if (page.IsSkippedSection(s))
            continue;
        if (page.GetVertLineColumnType(s, 0) != VUD::VertLine::Skip)
            InsertSkippedColumn(page, s, 0);
        const std::size_t m = page.GetNumberOfVertLines(s);
        if (page.GetVertLineColumnType(s, m - 1) != VUD::VertLine::Skip)
            InsertSkippedColumn(page, s, m);
    }
}

} // namespace

// The mode

void BasicConversionDocument::ActivateCustomSpreadsheetMode(CEC::CustomExcelConversionType type,
                                                            ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudDocument || CEC::Interrupted(monitor))
        return;
    // The structures are forecast from what the view shows.
    KWB::Error prepared;
    PrepareConversionSource(&prepared);
    if (prepared.GetCount() > 0) {
        if (error)
            *error = prepared;
        return;
    }
    const bool enabled = Wrappers::Guarded(this, KWB_SITE, error, false, [&] {
        m_vudDocument->EnableCustSpreadsheetMode(ForecastOf(type), monitor);
        return true;
    });
    if (enabled)
        NormalizeCSStructuresForKWB(monitor, error);
}

void BasicConversionDocument::NormalizeCSStructuresForKWB(ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudDocument || CEC::Interrupted(monitor))
        return;
    Wrappers::GuardedVoid(this, KWB_SITE, error, [&] {
        if (!m_vudDocument->IsCustSpreadsheetModeEnabled())
            return;
        for (VUD::PageNumber p = 1; p <= m_vudDocument->GetPagesNum();) {
            NormalizePage(*m_vudDocument->GetPage(p));
            const VUD::PageNumber last = m_vudDocument->GetPageRange(p).last;
            p = std::max(last, p) + 1;
        }
    });
}

void BasicConversionDocument::DeactivateCustomSpreadsheetMode(KWB::Error* error)
{
    Wrapped(this, KWB_SITE, error, false, [&] {
        m_vudDocument->DisableCustSpreadsheetMode();
        return true;
    });
}

bool BasicConversionDocument::IsInCustomSpreadsheetMode(KWB::Error* error) const
{
    return Wrapped(this, KWB_SITE, error, false, [&] { return m_vudDocument->IsCustSpreadsheetModeEnabled(); });
}

CEC::PageRange BasicConversionDocument::GetPageRange(unsigned int pageNo, KWB::Error* error) const
{
    return Wrapped(this, KWB_SITE, error, CEC::PageRange{}, [&] {
        const VUD::PageRange range = m_vudDocument->GetPageRange(pageNo);
        return CEC::PageRange{range.first, range.last};
    });
}

bool BasicConversionDocument::IsPageFirstInRange(unsigned int pageNo, KWB::Error* error) const
{
    return Wrapped(this, KWB_SITE, error, false, [&] { return m_vudDocument->IsPageFirstInRange(pageNo); });
}

bool BasicConversionDocument::IsPageLastInRange(unsigned int pageNo, KWB::Error* error) const
{
    return Wrapped(this, KWB_SITE, error, false, [&] { return m_vudDocument->IsPageLastInRange(pageNo); });
}

void BasicConversionDocument::CopyPageStructure(unsigned int source, const CEC::PageRange& target,
                                                KWB::Error* error)
{
    Wrapped(this, KWB_SITE, error, false, [&] {
        m_vudDocument->CopyPageStructure(source, EngineRange(target));
        return true;
    });
}

bool BasicConversionDocument::ExcludePagesFromTheRange(const CEC::PageRange& pages, bool keepStructure,
                                                       KWB::Error* error)
{
    return Wrapped(this, KWB_SITE, error, false, [&] {
        return m_vudDocument->ExcludePagesFromTheRange(EngineRange(pages), keepStructure);
    });
}

// Previews

void BasicConversionDocument::ConvertToCsvPreview(QString& text, const CEC::PageRange& range,
                                                  ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudDocument || CEC::Interrupted(monitor))
        return;
    std::wstring csv;
    const bool done = Wrappers::Guarded(this, KWB_SITE, error, false, [&] {
        m_vudDocument->ConvertToCSVPreview(csv, monitor, EngineRange(range));
        return true;
    });
    if (done && !CEC::Interrupted(monitor))
        text = QString::fromStdWString(csv);
}

void BasicConversionDocument::ConvertToTablePreview(CEC::TablePreviewData& preview, const CEC::PageRange& range,
                                                    ProgressMonitor* monitor, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudDocument || CEC::Interrupted(monitor))
        return;
    VUD::Table rows;
    const bool done = Wrappers::Guarded(this, KWB_SITE, error, false, [&] {
        const VUD::PageRange engineRange = EngineRange(range);
        for (VUD::PageNumber p = engineRange.first; p >= engineRange.first && p <= engineRange.last; ++p) {
            if (!m_vudDocument->GetPage(p)->IsSkipped()) {
                m_vudDocument->ConvertToTablePreview(rows, monitor, engineRange);
                break;
            }
        }
        return true;
    });
    if (done && !CEC::Interrupted(monitor))
        preview = CEC::TablePreviewData(rows);
}

void BasicConversionDocument::SetTablePreviewDataOnPage(int pageNo, const CEC::TablePreviewData& preview)
{
    if (pageNo >= 1 && static_cast<quint32>(pageNo) <= GetPageCount() && pageNo <= m_tablePreviews.size()) {
        m_tablePreviews[pageNo - 1] = preview;
        return;
    }
    KWB_LOG << Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/basicconversiondocument", __LINE__,
                                                            __PRETTY_FUNCTION__))
            << Message(QStringLiteral("Page number %1 isn't in range").arg(qint64(pageNo) - 1));
}

CEC::TablePreviewData BasicConversionDocument::GetTablePreviewDataFromPage(int pageNo) const
{
    if (pageNo >= 1 && static_cast<quint32>(pageNo) <= GetPageCount() && pageNo <= m_tablePreviews.size())
        return m_tablePreviews[pageNo - 1];
    return CEC::TablePreviewData();
}

void BasicConversionDocument::UpdateCustomExcelPreviewModel()
{
    QVector<CEC::TablePreviewData> tables;
    auto add = [&](quint32 pageNo) {
        const CEC::TablePreviewData preview = GetTablePreviewDataFromPage(static_cast<int>(pageNo));
        if (!preview.rows.isEmpty())
            tables.append(preview);
    };
    if (m_cecSettings->previewLimitedToCurrentPage) {
        add(GetCurrentPage());
    } else {
        for (quint32 n = 1; n <= GetPageCount(); ++n)
            add(n);
    }
    if (!m_customExcelPreviewModel)
        m_customExcelPreviewModel = new ExcelPreviewModel(this);
    m_customExcelPreviewModel->SetTableData(tables);
    emit TablePreviewChanged(this);
}

// Templates

void BasicConversionDocument::LoadCustomExcelTemplate(const QString& path, ProgressMonitor* monitor,
                                                      KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudDocument)
        return;
    KWB::Error local;
    KWB::Error* record = error ? error : &local;

    // Read and parsed without the lock.
    std::unique_ptr<VUD::XML::Doc> file;
    VUD::XML::Node root;
    const bool read = Wrappers::Guarded(nullptr, KWB_SITE, record, false, [&] {
        file = std::make_unique<VUD::XML::Doc>(EnginePath(path), 0u);
        root = VUD::Document::ReadVUDNode(*file);
        return true;
    });
    if (!read || CEC::Interrupted(monitor))
        return;

    // What stands now, to be put back when the load does not run to its end.
    bool wasOn = false;
    VUD::XML::Node kept;
    std::unique_ptr<VUD::XML::Doc> keptDoc;
    const bool saved = Wrappers::Guarded(this, KWB_SITE, record, false, [&] {
        wasOn = m_vudDocument->IsCustSpreadsheetModeEnabled();
        if (wasOn) {
            keptDoc = std::make_unique<VUD::XML::Doc>(VUD::Document::CreateVUDDocAndNode(kept));
            m_vudDocument->SaveTemplate(kept, true, nullptr);
        }
        return true;
    });
    if (!saved)
        return;

    // The engine's load is all or nothing by itself: when it fails, the
    // document is as it was.
    // A file without the spreadsheet structure is refused by the engine
    // (false, nothing changed): that is no template, and an error to report.
    bool refused = false;
    const bool loaded = Wrappers::Guarded(this, KWB_SITE, record, false, [&] {
        refused = !m_vudDocument->LoadTemplate(root, monitor);
        return true;
    });
    if (!loaded)
        return;
    if (refused && !CEC::Interrupted(monitor)) {
        *record = KWB::Error(ERR_WRONG_FORMAT, __PRETTY_FUNCTION__, __LINE__, 0,
                             "The file holds no custom spreadsheet structure: " + path.toStdString());
        return;
    }
    KWB::Error normalization;
    NormalizeCSStructuresForKWB(monitor, &normalization);
    if (!CEC::Failed(&normalization) && !CEC::Interrupted(monitor))
        return;
    if (CEC::Failed(&normalization))
        *record = normalization;

    // Put back without the monitor: its pending cancel must not stop this.
    Wrappers::GuardedVoid(this, KWB_SITE, nullptr, [&] {
        if (wasOn)
            m_vudDocument->LoadTemplate(kept, nullptr);
        else if (m_vudDocument->IsCustSpreadsheetModeEnabled())
            m_vudDocument->DisableCustSpreadsheetMode();
    });
}

void BasicConversionDocument::SaveCustomExcelTemplate(const QString& path, ProgressMonitor* monitor,
                                                      KWB::Error* error) const
{
    if (error)
        error->Clear();
    if (!m_vudDocument)
        return;
    KWB::Error local;
    KWB::Error* record = error ? error : &local;
    auto* self = const_cast<BasicConversionDocument*>(this);

    VUD::XML::Node root;
    std::unique_ptr<VUD::XML::Doc> doc;
    if (!Wrappers::Guarded(nullptr, KWB_SITE, record, false, [&] {
            doc = std::make_unique<VUD::XML::Doc>(VUD::Document::CreateVUDDocAndNode(root));
            return true;
        }))
        return;
    if (CEC::Interrupted(monitor))
        return;
    if (!Wrappers::Guarded(self, KWB_SITE, record, false, [&] {
            m_vudDocument->ConvOptions.Save(root, false);
            m_vudDocument->SaveTemplate(root, false, monitor);
            return true;
        }))
        return;
    if (CEC::Interrupted(monitor))
        return;

    // The file is written beside its final name and moved over it only when
    // complete, so an existing template stays until then.
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        *record = KWB::Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
        KWB_LOG << Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/basicconversiondocument", __LINE__,
                                                                __PRETTY_FUNCTION__))
                << Message(QStringLiteral("Not a template file name:")) << Message(path);
        return;
    }
    StagedOutput staging;
    if (!staging.Begin(path, record))
        return;
    if (!Wrappers::Guarded(nullptr, KWB_SITE, record, false, [&] {
            doc->Save(EnginePath(staging.GetStagedPath()));
            return true;
        }) ||
        CEC::Interrupted(monitor)) {
        staging.Discard();
        return;
    }
    staging.Commit(record);
}

} // namespace KWB
} // namespace Corvanta
