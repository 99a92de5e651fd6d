#pragma once
// The choices of splitting a document: by number of pages, by file size or
// by top-level bookmarks. The dialog offers the widgets only; nothing acts
// on them yet.

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Corvanta {
namespace KWB {

class SplitDialog : public QDialog {
    Q_OBJECT

public:
    explicit SplitDialog(QWidget* parent = nullptr);
    ~SplitDialog() override;

    QRadioButton* GetPagesButton() const { return m_byPages; }
    QPushButton* GetOkButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QLabel* m_splitLabel;
    QLabel* m_maxPagesLabel;
    QLabel* m_maxMBLabel;
    QRadioButton* m_byPages;
    QRadioButton* m_bySize;
    QRadioButton* m_byBookmarks;
    QSpinBox* m_maxPages;
    QSpinBox* m_maxMB;
    QPushButton* m_outputOptions;
    QPushButton* m_applyToMultiple;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QDialogButtonBox* m_buttonBox;
};

} // namespace KWB
} // namespace Corvanta
