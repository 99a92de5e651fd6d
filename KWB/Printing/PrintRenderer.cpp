/*
 * Makes one page image per Render call, sized for the printable area, and hands it on as a pointer
 * while m_image keeps owning it. The ways through Render end in a signal, because the other side
 * of the job waits for an answer before anything goes on. Running out of memory, or an image too
 * large even at the lowest resolution, ends the job; other errors give a blank page and the job
 * continues. m_current carries the progress from call to call.
 */
#include "KWB/Printing/PrintRenderer.h"

#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Util/Model/AbortEventFactory.h"

#include <QTransform>

#include <cmath>
#include <new>

namespace Corvanta {
namespace KWB {

PrintRenderer::PrintRenderer(IReadOnlyDoc* document, quint32 first, quint32 last, QSizeF renderSize, int resolution,
                             QObject* parent, int maxResolution)
    : QObject(parent), m_document(document), m_current(first), m_last(last), m_renderSize(renderSize),
      m_resolution(resolution), m_maxResolution(maxResolution)
{
}

int PrintRenderer::ImageResolutionCap(int printerResolution, int chosenResolution)
{
    // A 1200 dpi printer gets 600 with nothing chosen and 1200 when 1200 was chosen; a 300 dpi
    // printer stays at 300 in both cases.
    if (chosenResolution > 0)
        return printerResolution > 0 ? qMin(printerResolution, chosenResolution) : chosenResolution;
    return printerResolution > 0 ? qMin(printerResolution, int(kDefaultMaxResolution)) : int(kDefaultMaxResolution);
}

QImage PrintRenderer::GreyWhenColourless(const QImage& image)
{
    if (image.format() != QImage::Format_RGB888)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, line += 3)
            if (line[0] != line[1] || line[1] != line[2])
                return image;
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

PrintRenderer::~PrintRenderer() = default;

QSize PrintRenderer::ImageSize(double cropWidth, double cropHeight, quint32 rotation, QSizeF box, int resolution,
                               int& renderResolution, QSizeF& target, int maxResolution)
{
    double w = box.width(), h = box.height();
    // The page is drawn unrotated and turned later, so for a quarter turn it is fitted into the
    // box lying on its side.
    if (rotation % 90 == 0 && (rotation / 90) % 2 == 1)
        std::swap(w, h);
    const bool usable = std::isfinite(cropWidth) && std::isfinite(cropHeight) && cropWidth > 0 && cropHeight > 0;
    if (usable) {
        // Compares the two shapes. A crop of 600 x 800 in a box of 4800 x 6600 is limited by the
        // width and becomes 4800 x 6400; one of 500 x 1000 is limited by the height and becomes
        // 3300 x 6600.
        const double q = (h / w) / (cropHeight / cropWidth);
        if (std::fabs(q - 1) > 0.0001) {
            if (h / w > cropHeight / cropWidth)
                h = cropHeight * w / cropWidth;
            else
                w = cropWidth * h / cropHeight;
        }
    }
    target = QSizeF(w, h);
    // Halve the resolution until the image can be had, not below 72 dpi.
    const int full = resolution > 0 ? resolution : 72;
    for (int dpi = maxResolution > 0 && maxResolution < full ? maxResolution : full;; dpi /= 2) {
        const double scale = double(dpi) / full;
        const qint64 iw = qint64(w * scale), ih = qint64(h * scale);
        // RGB888 rows are padded to 4 bytes: 5 pixels take 15 bytes and count as 16.
        const qint64 stride = ((iw * 3 + 3) / 4) * 4;
        if (iw > 0 && ih > 0 && iw < (1 << 20) && ih < (1 << 20) && stride * ih <= kMaxImageBytes) {
            renderResolution = dpi;
            return QSize(int(iw), int(ih));
        }
        // Starting at 600 the tries are 600, 300, 150 and 75; a start below 72 is tried once.
        if (dpi / 2 < 72)
            break;
    }
    renderResolution = 0;
    return QSize();
}

void PrintRenderer::Render(bool proceed)
{
    if (!proceed) {
        emit Cancelled();
        return;
    }
    if (m_current > m_last) {
        emit Finished();
        return;
    }
    try {
        const std::shared_ptr<IPage> page = m_document->GetPage(m_current);
        if (!page)
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, m_current);
        const quint32 rotation = page->GetRotation();
        const QRectF crop = page->GetCropBox();
        const double cw = std::fabs(crop.width()), ch = std::fabs(crop.height());
        int dpi = 0;
        QSizeF target;
        const QSize size = ImageSize(cw, ch, rotation, m_renderSize, m_resolution, dpi, target, m_maxResolution);
        if (size.isEmpty()) {
            emit Failed(tr("The page image of page %1 is too large to print.").arg(m_current));
            return;
        }
        m_image.reset(new QImage(size, QImage::Format_RGB888));
        // QImage reports a failed allocation as a null image, not by throwing; the throw here
        // leads to the memory message below.
        if (m_image->isNull())
            throw std::bad_alloc();
        m_image->fill(Qt::white);
        const bool usable = std::isfinite(cw) && std::isfinite(ch) && cw > 0 && ch > 0;
        if (usable) {
            std::unique_ptr<IAbortEvent> abort(AbortEventFactory::GetAbortEvent(page));
            IAbortEvent::Ptr abortEvent(abort.release());
            try {
                // Held for the rendering alone, so other threads can lock the document while the
                // page is painted.
                ScopedLock lock(dynamic_cast<Lockable*>(m_document));
                page->Render(*m_image, abortEvent, QList<QRectF>(), true);
            } catch (const Error& error) {
                // Any failure, logged: the page is printed blank.
                KWB_LOG << Message(error);
                m_image->fill(Qt::white);
            } catch (...) {
                // As above.
                KWB_LOG << Message("Some non DOD exception is caught");
                m_image->fill(Qt::white);
            }
        }
        *m_image = GreyWhenColourless(*m_image);
        if (rotation % 360 != 0) {
            QTransform turn;
            turn.rotate(rotation % 360);
            *m_image = m_image->transformed(turn, Qt::FastTransformation);
            // Swapped for every turn and swapped back for 180, so just the quarter turns exchange
            // width and height.
            std::swap(target.rwidth(), target.rheight());
            if (rotation % 180 == 0)
                std::swap(target.rwidth(), target.rheight());
        }
        m_image->setText(QStringLiteral("TargetWidth"), QString::number(target.width(), 'f', 3));
        m_image->setText(QStringLiteral("TargetHeight"), QString::number(target.height(), 'f', 3));
    } catch (const std::bad_alloc&) {
        emit Failed(tr("There is not enough memory to print page %1.").arg(m_current));
        return;
    } catch (const Error& error) {
        // Any failure but std::bad_alloc (above), logged: the page is
        // printed blank.
        KWB_LOG << Message(error);
        // With no image yet, a single white pixel stands for the page; an image left from the page
        // before is whitened and used again.
        if (!m_image)
            m_image.reset(new QImage(QSize(1, 1), QImage::Format_RGB888));
        m_image->fill(Qt::white);
    } catch (...) {
        // As above.
        KWB_LOG << Message("Some non DOD exception is caught");
        if (!m_image)
            m_image.reset(new QImage(QSize(1, 1), QImage::Format_RGB888));
        m_image->fill(Qt::white);
    }
    // Advanced before the signal, so the next Render takes the following page. With more false the
    // service finishes the job and does not ask again.
    const quint32 page = m_current++;
    emit Rendered(page, m_image.get(), page < m_last);
}

} // namespace KWB
} // namespace Corvanta
