/*
 * Turns the structure of a page's range into one line of text, saves the document's structures as
 * a template next to that text, and loads the template back when a later reading differs. The text
 * only answers whether something changed, while the restoring itself is done from the template. A
 * snapshot must therefore be taken before the edit and compared with the same page number after
 * it. The count of row lines is held by the page converter, so it is carried beside the template
 * and set again after a successful load.
 */
#include "KWB/CustomExcelConversion/CECPageControllerSupport.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/CECPageConverter.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Wrappers/EngineCall.h"
#include "converter/Document.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include <QStringList>

namespace Corvanta {
namespace KWB {
namespace CEC {

#define KWB_SITE KWB_CALL_SITE("KWB/CustomExcelConversion/cecpagecontroller")


namespace {

// A missing converter or page converter counts as 0 row lines, so callers may pass a null
// converter.
quint64 RowLineCount(CECDocConverter* converter, quint32 pageNo)
{
    CECPageConverter* pageConverter = converter ? converter->GetCECPageConverter(pageNo) : nullptr;
    return pageConverter ? pageConverter->GetNumberOfHorizontalLines() : 0;
}

} // namespace

QString ReadPageStructure(BasicConversionPage& page, CECDocConverter* converter, quint32 pageNo)
{
    QStringList parts;
    const PageRange range = page.GetRange(nullptr);
    parts << QStringLiteral("range %1-%2 header %3 %4 footer %5 %6")
                 .arg(range.firstPage)
                 .arg(range.lastPage)
                 .arg(page.GetUseHeader(nullptr))
                 .arg(page.GetHeaderPos(nullptr))
                 .arg(page.GetUseFooter(nullptr))
                 .arg(page.GetFooterPos(nullptr));
    // With custom rows on, the calculation settings are left out of the text below, so a change in
    // them alone does not count as a difference.
    const bool customRows = page.IsCustomHorizontalLinesEnabled(nullptr);
    const quint64 rowCount = RowLineCount(converter, pageNo);
    parts << QStringLiteral("custom-rows %1 count %2").arg(customRows).arg(rowCount);
    const quint64 n = page.GetNumberOfSections(nullptr);
    for (quint64 s = 0; s < n; ++s) {
        QString section = QStringLiteral("[%1 %2 %3")
                              .arg(page.GetSectionTopPos(s, nullptr))
                              .arg(page.GetSectionBottomPos(s, nullptr))
                              .arg(page.IsSectionSkipped(s, nullptr) ? "skip" : "table");
        for (quint64 l = 0; l < page.GetNumberOfVerticalLines(s, nullptr); ++l)
            section += QStringLiteral(" %1:%2")
                           .arg(page.GetVerticalLinePos(s, l, nullptr))
                           .arg(page.GetVerticalLineColumnType(s, l, nullptr));
        // A skipped section adds its positions and column lines but no row data. A table from 700
        // to 100 with column lines at 50 and 300 of types 0 and 1 begins "[700 100 table 50:0
        // 300:1".
        if (!page.IsSectionSkipped(s, nullptr)) {
            if (!customRows)
                section += QStringLiteral(" calc %1 key %2 shift %3")
                               .arg(page.GetHorizontalLinesCalcMode(s, nullptr))
                               .arg(page.GetHorizontalLinesCalcKeyColumn(s, nullptr))
                               .arg(page.GetHorizontalLinesShift(s, nullptr));
            for (double y : page.GetHorizontalLines(rowCount, s, nullptr))
                section += QStringLiteral(" r%1").arg(y);
        }
        parts << section + QLatin1Char(']');
    }
    return parts.join(QLatin1Char(' '));
}

std::unique_ptr<PageStructureSnapshot> TakeStructureSnapshot(BasicConversionDocument& doc, BasicConversionPage& page,
                                                             CECDocConverter* converter, quint32 pageNo)
{
    auto snapshot = std::make_unique<PageStructureSnapshot>();
    snapshot->reading = ReadPageStructure(page, converter, pageNo);
    snapshot->rowCount = RowLineCount(converter, pageNo);
    const std::shared_ptr<VUD::Document> engine = doc.GetVUDDocument();
    if (!engine)
        return nullptr;
    KWB::Error error;
    const bool saved = Wrappers::Guarded(&doc, KWB_SITE, &error, false, [&] {
        // The XML document is created first because the same call sets up the root node that
        // SaveTemplate writes into. The snapshot holds both, since restoring reads the root again.
        snapshot->file = std::make_unique<VUD::XML::Doc>(VUD::Document::CreateVUDDocAndNode(snapshot->root));
        engine->SaveTemplate(snapshot->root, true, nullptr);
        return true;
    });
    if (!saved) {
        KWB_LOG << Message("the structure cannot be kept:") << Message(error);
        return nullptr;
    }
    return snapshot;
}

bool RestoreStructureSnapshot(const PageStructureSnapshot& snapshot, BasicConversionDocument& doc,
                              BasicConversionPage& page, CECDocConverter* converter, quint32 pageNo)
{
    // Equal texts mean there is nothing to undo, and the costly load is avoided. The result is
    // also false when the load fails, so false alone does not tell the caller which of the two
    // happened.
    if (ReadPageStructure(page, converter, pageNo) == snapshot.reading)
        return false;
    const std::shared_ptr<VUD::Document> engine = doc.GetVUDDocument();
    if (!engine || !snapshot.file)
        return false;
    KWB::Error error;
    Wrappers::GuardedVoid(&doc, KWB_SITE, &error, [&] { engine->LoadTemplate(snapshot.root, nullptr); });
    // After a failed load the row-line count stays untouched, because it would not belong to the
    // structure then in place.
    if (CEC::Failed(&error)) {
        KWB_LOG << Message("the structure cannot be put back:") << Message(error);
        return false;
    }
    // The row-line count belongs to the structure put back.
    if (CECPageConverter* pageConverter = converter ? converter->GetCECPageConverter(pageNo) : nullptr)
        pageConverter->SetNumberOfHorizontalLines(snapshot.rowCount);
    return true;
}

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
