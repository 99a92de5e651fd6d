/*
 * Paints each image with one painter that stays open for the whole job, and answers with
 * Printed(true) for the next page or with a signal that ends the job. m_cancelled is never set
 * back, so an instance serves one job.
 */
#include "KWB/Printing/PrintService.h"

#include <QImage>
#include <QPrinter>

#include <cstdlib>

namespace Corvanta {
namespace KWB {

PrintService::PrintService(QPrinter* printer, quint32 first, quint32, QObject* parent)
    : QObject(parent), m_printer(printer), m_first(first)
{
}

PrintService::~PrintService()
{
    if (m_painter.isActive()) {
        // A job that did not end normally prints nothing.
        m_printer->abort();
        m_painter.end();
    }
}

void PrintService::Fail(const QString& step)
{
    m_cancelled = true;
    if (m_painter.isActive()) {
        // The abort comes before end(), which would otherwise hand the pages painted so far to the
        // printer.
        m_printer->abort();
        m_painter.end();
    }
    // Failed goes out first, so the controller has the message before Printed(false) sets off the
    // end of the job.
    emit Failed(step);
    emit Printed(false);
}

void PrintService::Print(quint32 page, const QImage* image, bool more)
{
    if (m_cancelled)
        return;
    emit Printing(tr("Printing page %1 on %3...").arg(page).arg(m_printer->printerName()));
    emit Printing(int(page - m_first + 1));
    // begin() opens the first sheet itself; newPage() is needed from the second on.
    if (m_firstPage) {
        m_firstPage = false;
        if (!m_painter.begin(m_printer)) {
            Fail(tr("The printer could not begin the print job."));
            return;
        }
        // The page images go compressed without loss (not as JPEG).
        m_painter.setRenderHint(QPainter::LosslessImageRendering);
    } else if (!m_printer->newPage()) {
        Fail(tr("The printer could not start page %1.").arg(page));
        return;
    }
    const QRect paper = m_printer->pageLayout().fullRectPixels(m_printer->resolution());
    bool okW = false, okH = false;
    const double tw = image->text(QStringLiteral("TargetWidth")).toDouble(&okW);
    const double th = image->text(QStringLiteral("TargetHeight")).toDouble(&okH);
    const int w = okW ? int(tw) : image->width(), h = okH ? int(th) : image->height();
    const int x = std::abs(paper.width() - w) / 2, y = std::abs(paper.height() - h) / 2;
    // The painter's origin is the printable area's corner.
    const QRect page_ = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    // On a sheet 5100 wide an image 4800 wide gets x 150; with a printable area starting at 150 it
    // is drawn at 0.
    const QRect target(x - (page_.left() - paper.left()), y - (page_.top() - paper.top()), w, h);
    // The sizes differ when the image was rendered at a reduced resolution; it is then scaled up.
    if (image->size() == target.size())
        m_painter.drawImage(target.topLeft(), *image);
    else
        m_painter.drawImage(target, *image);
    if (more) {
        emit Printed(true);
        return;
    }
    if (!m_painter.end()) {
        Fail(tr("The printer could not finish the print job."));
        return;
    }
    emit Finished();
}

void PrintService::OnCancel()
{
    m_cancelled = true;
    if (m_painter.isActive()) {
        m_printer->abort();
        m_painter.end();
    }
    emit Printed(false);
    emit Printing(tr("Cancelling..."));
}

} // namespace KWB
} // namespace Corvanta
