#pragma once
// "Create PDF..." of folivex: the user chooses files; each becomes a
// creation job with a new temporary destination ("pcr...pdf" in the private
// temporary folder) and a progress dialog in the creation panel; all start
// at once. While jobs run the footer bar's creation-progress button
// (action 109) is enabled and, with balloon hints on, the creation bubble
// points at it; the button toggles the panel. Every created document is
// passed on with NewPDFDocumentCreated, to be opened in a new tab. Failures
// are shown by the dispatcher; a cancel opens and shows nothing. Jobs still
// running when the controller goes are cancelled and waited for.
// GUI thread only.

#include <QObject>
#include <QString>

namespace Corvanta {
namespace KWB {

class CreationProgressBubble;
class PDFCreationDispatcher;
class SolicitedPDFCreationProgressPanel;

class PDFCreationController : public QObject {
    Q_OBJECT

public:
    PDFCreationController(SolicitedPDFCreationProgressPanel* panel, QObject* parent = nullptr);
    ~PDFCreationController() override;

    // The main window's creation bubble and its balloon switch: the bubble is
    // shown only while the switch is on.
    void SetCreationBubble(CreationProgressBubble* bubble, bool balloonsOn);
    void SetBalloonsOn(bool on) { m_balloonsOn = on; }
    PDFCreationDispatcher* GetDispatcher() const { return m_dispatcher; }

signals:
    void NewPDFDocumentCreated(QString filePath, QString sourceFilePath, QString password);

public slots:
    void CreatePDF();
    void ShowProgressDialogPanel();
    void OneCreationJobFinished();

private:
    void ShowBubble(bool show);

    SolicitedPDFCreationProgressPanel* m_panel;
    PDFCreationDispatcher* m_dispatcher;
    CreationProgressBubble* m_bubble = nullptr;
    bool m_balloonsOn = false;
};

} // namespace KWB
} // namespace Corvanta
