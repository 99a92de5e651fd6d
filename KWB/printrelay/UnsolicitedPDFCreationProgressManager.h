#pragma once
// Places the progress windows of the print relay's jobs: each job gets a
// PDFCreationProgressDialog without parent; up to five stand in a column
// around the middle of the main screen, newest on top, and move when one is
// added or closes. A sixth and later ones go to the screen's top left
// corner. A window stays listed until its close request (queued) has been
// handled, then it is deleted later. GUI thread only.

#include <QList>
#include <QObject>
#include <QString>

namespace Corvanta {
namespace KWB {

class PDFCreationProgressDialog;

class UnsolicitedPDFCreationProgressManager : public QObject {
    Q_OBJECT
public:
    explicit UnsolicitedPDFCreationProgressManager(QObject* parent = nullptr);
    ~UnsolicitedPDFCreationProgressManager() override;

    PDFCreationProgressDialog* AddProgressDialog(const QString& text, const QString& pdfPath);
    // Shows `dialog` and places it as the newest of count + 1 windows.
    void LayoutDialog(int count, PDFCreationProgressDialog* dialog);
    void ActivateAllDialogs();

    const QList<PDFCreationProgressDialog*>& GetDialogs() const { return m_dialogs; }
    int GetLeft() const { return m_left; }
    int GetTop() const { return m_top; }
    // The top edge of column slot 0 (top) to 4 (bottom).
    int SlotTop(int slot) const;

public slots:
    void OneDialogIsClosed(KWB::PDFCreationProgressDialog* dialog);

private:
    // Moves the listed windows (without `except`) to their slots for
    // `count` windows.
    void Arrange(int count, PDFCreationProgressDialog* except);
    void Place(PDFCreationProgressDialog* dialog, int slot) const;

    QList<PDFCreationProgressDialog*> m_dialogs;
    int m_left;
    int m_top;
};

} // namespace KWB
} // namespace Corvanta
