#pragma once
// Asks for a page range and the percentage (1 to 1000) to scale its pages,
// contents and annotations by. "&Scale" is enabled for a range in order and a
// percentage other than 100.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class DoubleSpinBox;
class FooterButton;
class SpinBox;

class ScalePagesDialog : public Dialog {
    Q_OBJECT

public:
    ScalePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount, QWidget* parent = nullptr);
    ~ScalePagesDialog() override;

    int GetFirstPage() const;
    int GetLastPage() const;
    // The factor: the percentage divided by 100.
    double GetScaleValue() const;
    bool IsStateValid() const;

    SpinBox* GetFirstPageSpinBox() const { return m_firstPage; }
    SpinBox* GetLastPageSpinBox() const { return m_lastPage; }
    DoubleSpinBox* GetScaleSpinBox() const { return m_scale; }
    FooterButton* GetScaleButton() const { return m_scaleButton; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }

public slots:
    void OnFirstPageChanged(int);
    void OnLastPageChanged(int);
    void OnScaleValueChanged(double);

private:
    void UpdateButton();

    quint32 m_pageCount;
    SpinBox* m_firstPage;
    SpinBox* m_lastPage;
    DoubleSpinBox* m_scale;
    FooterButton* m_scaleButton;
    FooterButton* m_cancelButton;
};

} // namespace KWB
} // namespace Corvanta
