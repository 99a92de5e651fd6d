#pragma once
// The window that stacks the progress dialogs of the running PDF-creation
// jobs, oldest on top, each in a slot S(88) high with S(89) between tops;
// the panel is as wide as its widest dialog. It stays hidden until the user
// opens it, and hides itself when its last dialog has been removed. A
// dialog's close request arrives queued, so a dialog is never removed while
// one of its own signals is delivered. GUI thread only.

#include <QDialog>
#include <QList>
#include <QString>

namespace Corvanta {
namespace KWB {

class PDFCreationProgressDialog;

class SolicitedPDFCreationProgressPanel : public QDialog {
    Q_OBJECT

public:
    explicit SolicitedPDFCreationProgressPanel(QWidget* parent = nullptr);
    ~SolicitedPDFCreationProgressPanel() override;

    // The dialog of a new job, headed with `text`, shown in the next slot.
    // The second text is not shown.
    PDFCreationProgressDialog* AddProgressDialog(const QString& text, const QString& secondText);
    // Puts an already listed dialog into the last slot of the list.
    void LayoutDialog(PDFCreationProgressDialog* dialog);
    int CurrentNumberOfDialogs() const { return m_dialogs.size(); }
    const QList<PDFCreationProgressDialog*>& GetDialogs() const { return m_dialogs; }

signals:
    void CalculateManagerWidthSignal();
    void OneDialogIsClosedSignal();

public slots:
    void Show() { QDialog::show(); }
    void Hide() { QDialog::hide(); }
    void OneDialogIsClosed(PDFCreationProgressDialog* dialog);
    void show() { QDialog::show(); }
    void hide() { QDialog::hide(); }
    void CalculateManagerSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place(PDFCreationProgressDialog* dialog, int slot);

    QList<PDFCreationProgressDialog*> m_dialogs;
};

} // namespace KWB
} // namespace Corvanta
