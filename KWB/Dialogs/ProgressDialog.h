#pragma once
// The translucent progress panel of long operations: a rounded grey panel
// (RGB 178, 178, 178 at alpha 200, corner radius scaled 2) with a small
// close button at its top right and a "&Cancel" button on the left of a
// content area (GetContentLayout) that derived panels fill. Either button
// disables both and emits Aborted() once; Init() enables them again for
// another run. User-interface thread only: workers reach the panels through
// queued connections.

#include <QDialog>

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

namespace Progress {
class CloseButton;
class StandardButton;
} // namespace Progress

class ProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void Init();
    // Called once, at the end of the derived constructor.
    void FinishLayout();

    QVBoxLayout* GetContentLayout() const { return m_contentLayout; }
    Progress::CloseButton* GetCloseButton() const { return m_closeButton; }
    Progress::StandardButton* GetCancelButton() const { return m_cancelButton; }

signals:
    void Aborted();

public slots:
    void OnAbort();

protected:
    void paintEvent(QPaintEvent* event) override;

    QVBoxLayout* m_contentLayout;
    Progress::CloseButton* m_closeButton;
    Progress::StandardButton* m_cancelButton;
    QVBoxLayout* m_mainLayout;
};

} // namespace KWB
} // namespace Corvanta
