/*
 * Runs poppler's and qpdf's command-line programs on a PDF and turns what they print into numbers,
 * boxes and JSON objects, and opens and renders documents through the wrappers, so that a test can
 * set one beside the other. Pictures from both sides end as TestSupport::Image: our own by
 * RenderPage and then ToTestImage, pdftoppm's by way of a PNG in a temporary folder. Nothing is
 * kept between calls. A program that fails shows in the answer (false, -1 or an empty object),
 * which the caller has to check.
 */
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/Lockable.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>

namespace Corvanta {
namespace KWBTest {

// Asks for page `n` alone by giving it as first and last page. The media box is stored before the
// crop box is looked for, so after false `page` may be partly filled.
bool PdfInfo(const QString& path, int n, PdfInfoPage& page)
{
    QByteArray out;
    if (!HasProgram("pdfinfo") || !RunProgram(QStringLiteral("pdfinfo"),
                                              {QStringLiteral("-box"), QStringLiteral("-f"), QString::number(n),
                                               QStringLiteral("-l"), QString::number(n), path},
                                              &out))
        return false;
    const QString text = QString::fromUtf8(out);
    auto box = [&](const char* name, QRectF& rect) {
        // pdfinfo pads the page number and the values with spaces, hence the " +" between the
        // parts.
        const QRegularExpression re(QStringLiteral("Page +%1 %2: +([-0-9.]+) +([-0-9.]+) +([-0-9.]+) +([-0-9.]+)")
                                        .arg(n)
                                        .arg(QLatin1String(name)));
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch())
            return false;
        // The second corner goes in as it is, without subtracting the first: a box printed as 50
        // 50 562 742 gives width() 562, not 512. Compare the four numbers, not right() or
        // bottom().
        rect = QRectF(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble());
        return true;
    };
    const QRegularExpressionMatch rot =
        QRegularExpression(QStringLiteral("Page +%1 rot: +([0-9]+)").arg(n)).match(text);
    if (!box("MediaBox", page.media) || !box("CropBox", page.crop))
        return false;
    // Both boxes are required, but a report without a "rot" line counts as not turned.
    page.rotation = rot.hasMatch() ? rot.captured(1).toInt() : 0;
    return true;
}

int PdfInfoPageCount(const QString& path)
{
    QByteArray out;
    // -1 stands for a failed run as well as for a report without a "Pages:" line, so it can't be
    // mistaken for a count.
    if (!RunProgram(QStringLiteral("pdfinfo"), {path}, &out))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages: +([0-9]+)")).match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QJsonObject QpdfJson(const QString& path, const QStringList& keys)
{
    QStringList args{QStringLiteral("--json")};
    for (const QString& key : keys)
        args << QStringLiteral("--json-key=") + key;
    QByteArray out;
    // qpdf ends with status 3 when it has only warnings, and RunProgram takes that as a failure
    // too: a file qpdf merely warns about gives an empty object.
    if (!RunProgram(QStringLiteral("qpdf"), args << path, &out))
        return QJsonObject();
    return QJsonDocument::fromJson(out).object();
}

QJsonObject QpdfObject(const QJsonObject& json, const QString& ref)
{
    // In version 2 the "qpdf" value is an array with a header first and the map of objects second.
    // Without that key, at(1) is undefined and the result an empty object. Stream objects hold
    // "stream" in place of "value", so they come out empty as well.
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    return objects.value(QStringLiteral("obj:") + ref).toObject().value(QStringLiteral("value")).toObject();
}

QJsonObject QpdfCatalog(const QJsonObject& json)
{
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    const QJsonObject trailer = objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
    // The trailer names the catalog by reference, for example "1 0 R", which is then looked up as
    // "obj:1 0 R".
    return QpdfObject(json, trailer.value(QStringLiteral("/Root")).toString());
}

std::unique_ptr<KWB::PdfDocument> OpenPdf(const QString& path, const QString& password)
{
    return std::unique_ptr<KWB::PdfDocument>(KWB::PdfDocument::CreateNew(path, QString(), password, nullptr));
}

QImage RenderPage(KWB::BasicConversionDocument& doc, unsigned n, QSize size, KWB::IAbortEvent::Ptr abort,
                  const QList<QRectF>& boxes)
{
    const std::shared_ptr<KWB::IPage> page = doc.GetPage(n);
    QImage image(size, QImage::Format_RGB888);
    // A new QImage has undefined pixels; without the fill, places the page does not paint would
    // hold garbage.
    image.fill(Qt::white);
    // Held until the function returns, so the whole render runs under the document's lock.
    KWB::ScopedLock lock(&doc);
    page->Render(image, abort, boxes, false);
    return image;
}

TestSupport::Image ToTestImage(const QImage& source)
{
    // A picture with transparency is judged as shown over a white page.
    QImage image = source;
    if (source.hasAlphaChannel()) {
        image = QImage(source.size(), QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawImage(0, 0, source);
    }
    // Does nothing more for a picture just painted over white; for an opaque one this is the step
    // that gives three bytes a pixel.
    image = image.convertToFormat(QImage::Format_RGB888);
    TestSupport::Image out;
    out.width = unsigned(image.width());
    out.height = unsigned(image.height());
    out.channels = 3;
    out.pixels.resize(std::size_t(out.width) * out.height * 3);
    // QImage pads each row to a multiple of four bytes, the metric's image does not: a row 5
    // pixels wide has 15 bytes of colour in 16 of storage. Copying row by row leaves the padding
    // out.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * out.width * 3, image.constScanLine(y), out.width * 3);
    return out;
}

bool Pdftoppm(const QString& path, int n, int dpi, TestSupport::Image& out, QSize size, const QStringList& extra)
{
    if (!HasProgram("pdftoppm"))
        return false;
    // Deleted with its contents on return, so the PNG has to be read into `out` before that.
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).filePath(QStringLiteral("page"));
    // With -singlefile the output is exactly `root` plus ".png"; otherwise pdftoppm would add the
    // page number and the read at the end would miss it.
    QStringList args{QStringLiteral("-png"), QStringLiteral("-cropbox"), QStringLiteral("-singlefile"),
                     QStringLiteral("-f"),   QString::number(n),         QStringLiteral("-l"),
                     QString::number(n)};
    // A default QSize is invalid and leaves the choice to `dpi`; a valid one makes `dpi`
    // irrelevant and may change the proportions.
    if (size.isValid())
        args << QStringLiteral("-scale-to-x") << QString::number(size.width()) << QStringLiteral("-scale-to-y")
             << QString::number(size.height());
    else
        args << QStringLiteral("-r") << QString::number(dpi);
    if (!RunProgram(QStringLiteral("pdftoppm"), args + extra + QStringList{path, root}))
        return false;
    return TestSupport::ReadPng((root + QStringLiteral(".png")).toStdString(), out);
}

} // namespace KWBTest
} // namespace Corvanta
