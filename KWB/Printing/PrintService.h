#pragma once
// Paints the rendered pages of a print job on the printer, on the
// print-service thread: each image centred on the sheet at the size it stands
// for. A cancel aborts the printer's job, so nothing of it is printed; a
// printer that cannot begin the job, start a page or finish it ends the job
// with Failed naming the step.

#include <QObject>
#include <QPainter>
#include <QString>

#include <atomic>

class QImage;
class QPrinter;

namespace Corvanta {
namespace KWB {

class PrintService : public QObject {
    Q_OBJECT

public:
    PrintService(QPrinter* printer, quint32 first, quint32 last, QObject* parent = nullptr);
    ~PrintService() override;

    bool IsCancelled() const { return m_cancelled; }
    // From any thread: nothing more is painted; the job's output is dropped
    // when the service goes.
    void RequestCancel() { m_cancelled = true; }

signals:
    void Printing(QString message);
    void Printing(int pagesStarted);
    void Printed(bool proceed);
    void Finished();
    void Failed(QString message);

public slots:
    void Print(quint32 page, const QImage* image, bool more);
    void OnCancel();

private:
    void Fail(const QString& step);

    QPrinter* m_printer;
    QPainter m_painter;
    quint32 m_first;
    std::atomic<bool> m_cancelled{false};
    bool m_firstPage = true;
};

} // namespace KWB
} // namespace Corvanta
