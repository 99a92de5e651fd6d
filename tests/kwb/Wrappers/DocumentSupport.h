#pragma once
// Shared pieces of the document tests: the suite fixture that starts the
// engines, pdfinfo's boxes, renders of our own and pdftoppm's as images of
// the comparison metric.

#include "kwb/Wrappers/DocumentFixtures.h"
#include "support/ImageCompare.h"

#include "KWB/Model/Error.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"
#include "KWB/Wrappers/TextDocument.h"
#include "KWB/Wrappers/TextPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonObject>
#include <QStringList>
#include <QRectF>

#include <memory>

namespace Corvanta {
namespace KWBTest {

class DocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EngineScope::Start(); }
    static void TearDownTestSuite() { EngineScope::Stop(); }
};

// The last entry's code of a record: the code callers test.
inline KWB::ErrorCode LastCode(const KWB::Error& error)
{
    return error.GetCount() ? error.GetErrorCode(error.GetCount() - 1) : KWB::ERR_SUCCESS;
}

struct PdfInfoPage {
    QRectF media, crop; // as pdfinfo prints them: x1 y1 x2 y2 in a QRectF's four numbers
    int rotation = -1;
};
// pdfinfo -box of page `n`; false when pdfinfo is missing or fails.
bool PdfInfo(const QString& path, int n, PdfInfoPage& page);
int PdfInfoPageCount(const QString& path);

// qpdf --json (version 2) of `path` with the given --json-key values; an
// empty object when qpdf fails.
QJsonObject QpdfJson(const QString& path, const QStringList& keys);
// The value of indirect object `ref` ("5 0 R") of such a JSON with the key
// "qpdf", and the document catalog.
QJsonObject QpdfObject(const QJsonObject& json, const QString& ref);
QJsonObject QpdfCatalog(const QJsonObject& json);

std::unique_ptr<KWB::PdfDocument> OpenPdf(const QString& path, const QString& password = QString());

// A white 24-bit RGB image of the page's crop box at `dpi`, or of the given
// size, rendered under the document lock.
QImage RenderPage(KWB::BasicConversionDocument& doc, unsigned n, QSize size, KWB::IAbortEvent::Ptr abort = nullptr,
                  const QList<QRectF>& boxes = {});
TestSupport::Image ToTestImage(const QImage& image);
// pdftoppm's render of page `n` at `dpi` (or scaled to `size` when given),
// with the options `extra` added.
bool Pdftoppm(const QString& path, int n, int dpi, TestSupport::Image& out, QSize size = QSize(),
              const QStringList& extra = {});

} // namespace KWBTest
} // namespace Corvanta
