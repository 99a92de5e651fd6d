#pragma once
// The frameless progress dialog of a running batch: a bar for the current
// file (0 to 1000: each preparatory engine task fills at most 100 of it, the
// main conversion task the rest) and a bar of the files done, each with its
// percentage, under fixed animated captions, and the cancel control of the
// progress dialog base. GUI thread only; the batch thread reaches it queued.

#include "KWB/Dialogs/ProgressDialog.h"

#include <QString>

namespace Corvanta {
namespace KWB {

namespace Progress {
class AnimatedDotsLabel;
class ProgressBar;
class ProgressLabel;
} // namespace Progress

class BatchProgressDialog : public ProgressDialog {
    Q_OBJECT
public:
    explicit BatchProgressDialog(QWidget* parent = nullptr);
    ~BatchProgressDialog() override;

    // Prepares both bars for a batch of `fileCount` files.
    void Initialize(int fileCount);

    Progress::ProgressBar* GetBatchBar() const { return m_batchBar; }
    Progress::ProgressBar* GetDocumentBar() const { return m_documentBar; }

signals:
    // Once per press of the abort control.
    void Cancelled();

public slots:
    void OnDocumentConversionStarted(int minimum, int maximum, int value, QString text, int context, int message);
    void OnDocumentConversionFinished();
    void SetDocumentProgress(int value);
    void SetMessage(const QString& text);

private:
    Progress::ProgressBar* m_batchBar;
    Progress::ProgressBar* m_documentBar;
    Progress::ProgressLabel* m_documentLabel;
    Progress::ProgressLabel* m_batchLabel;
    Progress::AnimatedDotsLabel* m_documentCaption;
    Progress::AnimatedDotsLabel* m_batchCaption;
    float m_offset = 0;
    float m_scale = 1;
    qint32 m_lastMessage = 0;
};

} // namespace KWB
} // namespace Corvanta
