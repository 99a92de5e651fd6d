#pragma once
// Asks which pages to move and before which page of the present numbering
// to put them: 1 to the page count + 1, the last value shown as "End of
// Document". "&Move" is enabled only for a range that is in order, is not the
// whole document and would really move (the target is not inside the range
// or directly behind it).

#include "KWB/Dialogs/Dialog.h"
#include "KWB/Widgets/SpinBox.h"

namespace Corvanta {
namespace KWB {

class FooterButton;

// A spin box whose maximum reads "End of Document".
class MoveToPageSpinBox : public SpinBox {
    Q_OBJECT

public:
    explicit MoveToPageSpinBox(QWidget* parent = nullptr);
    ~MoveToPageSpinBox() override;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
};

class MovePagesDialog : public Dialog {
    Q_OBJECT

public:
    // The third argument is not used.
    MovePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int, unsigned int pageCount,
                    QWidget* parent = nullptr);
    ~MovePagesDialog() override;

    int GetFirstPage() const;
    int GetLastPage() const;
    unsigned int GetPutBeforePage() const;
    bool IsStateValid() const;

    SpinBox* GetFirstPageSpinBox() const { return m_firstPage; }
    SpinBox* GetLastPageSpinBox() const { return m_lastPage; }
    MoveToPageSpinBox* GetPutBeforeSpinBox() const { return m_putBefore; }
    FooterButton* GetMoveButton() const { return m_moveButton; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }

public slots:
    void OnFirstPageChanged(int);
    void OnLastPageChanged(int);
    void OnMoveToPageChanged(int);

private:
    void UpdateButton();

    quint32 m_pageCount;
    SpinBox* m_firstPage;
    SpinBox* m_lastPage;
    MoveToPageSpinBox* m_putBefore;
    FooterButton* m_moveButton;
    FooterButton* m_cancelButton;
};

} // namespace KWB
} // namespace Corvanta
