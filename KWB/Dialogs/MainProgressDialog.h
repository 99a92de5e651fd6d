#pragma once
// The progress panel with its content: a progress bar with a percentage
// label beside it and a message line whose trailing dots are animated. Its
// owner connects the work's start (range, value, message) to Initialize, its
// progress to SetProgress, its message to SetMessage, its end to accept()
// and CancelClicked() to its cancel handler. A cancel shows "Cancelling..."
// and emits CancelClicked() once; from then on the bar stays where it was
// (progress and SetFinished no longer move it: a cancelled job never looks
// finished), and the panel stays open until its owner closes it when the
// work has ended.

#include "KWB/Dialogs/ProgressDialog.h"

#include <QString>

namespace Corvanta {
namespace KWB {

namespace Progress {
class AnimatedDotsLabel;
class ProgressBar;
class ProgressLabel;
} // namespace Progress

class MainProgressDialog : public ProgressDialog {
    Q_OBJECT

public:
    // The flag is kept with the panel for its owner (true for conversions,
    // printing and document openings); nothing here reads it.
    explicit MainProgressDialog(bool flag, QWidget* parent = nullptr);
    ~MainProgressDialog() override;

    bool GetFlag() const { return m_flag; }
    Progress::AnimatedDotsLabel* GetMessageLabel() const { return m_messageLabel; }
    Progress::ProgressBar* GetProgressBar() const { return m_progressBar; }
    Progress::ProgressLabel* GetProgressLabel() const { return m_progressLabel; }

signals:
    void CancelClicked();

public slots:
    void Initialize(int minimum, int maximum, int value, QString message);
    void SetProgress(int value);
    // Cancel disabled, close left enabled, the bar full (unless cancelled).
    void SetFinished();
    void SetMessage(QString message);
    void OnCancelButtonClicked();

private:
    Progress::AnimatedDotsLabel* m_messageLabel;
    Progress::ProgressBar* m_progressBar;
    Progress::ProgressLabel* m_progressLabel;
    bool m_flag;
    bool m_cancelled = false;
};

} // namespace KWB
} // namespace Corvanta
