#pragma once
// The PDF-creation commands of the main window.
//
// Placeholder: CreatePDF and ShowProgressDialogPanel write one log line each
// and create nothing; NewPDFDocumentCreated is declared for the main
// controller, which opens each created PDF. Filled in place by the PDF
// creation issue. GUI thread only.

#include <QObject>
#include <QString>

namespace Corvanta {
namespace KWB {

class SolicitedPDFCreationProgressPanel;

class PDFCreationController : public QObject {
    Q_OBJECT

public:
    PDFCreationController(SolicitedPDFCreationProgressPanel* panel, QObject* parent = nullptr);
    ~PDFCreationController() override;

public slots:
    void CreatePDF();
    void ShowProgressDialogPanel();

signals:
    void NewPDFDocumentCreated(QString filePath, QString sourceFilePath, QString password);

private:
    SolicitedPDFCreationProgressPanel* m_panel;
};

} // namespace KWB
} // namespace Corvanta
