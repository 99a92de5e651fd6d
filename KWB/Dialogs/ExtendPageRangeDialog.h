#pragma once
// The modal dialog "Extend Page Range" of the custom spreadsheet mode: it
// widens a page range around a source page. "From:" runs from the lowest
// page to the range's start, "To:" from the range's end to the highest
// page, so the range can only grow. The dialog only hands back the two
// bounds. No help page.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class SpinBox;

class ExtendPageRangeDialog : public Dialog {
    Q_OBJECT

public:
    ExtendPageRangeDialog(unsigned int rangeStart, unsigned int rangeEnd, unsigned int sourcePageNo,
                          unsigned int lowestPage, unsigned int highestPage, QWidget* parent = nullptr);
    ~ExtendPageRangeDialog() override;

    int GetStartPage() const;
    int GetEndPage() const;
    unsigned int GetSourcePageNo() const { return m_sourcePageNo; }
    void SetPageRangeMinimum(unsigned int minimum);
    void SetPageRangeMaximum(unsigned int maximum);

    SpinBox* GetFromBox() const { return m_from; }
    SpinBox* GetToBox() const { return m_to; }

private:
    unsigned int m_sourcePageNo;
    SpinBox* m_from;
    SpinBox* m_to;
    FooterButton* m_ok;
    FooterButton* m_cancel;
};

} // namespace KWB
} // namespace Corvanta
