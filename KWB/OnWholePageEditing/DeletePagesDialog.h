#pragma once
// Asks which pages to delete: a first and a last page, 1 to the page count.
// "&Delete" is enabled only for a range that is in order and is not the
// whole document.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class FooterButton;
class SpinBox;

class DeletePagesDialog : public Dialog {
    Q_OBJECT

public:
    DeletePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount, QWidget* parent = nullptr);
    ~DeletePagesDialog() override;

    int GetFirstPage() const;
    int GetLastPage() const;
    bool IsStateValid() const;

    SpinBox* GetFirstPageSpinBox() const { return m_firstPage; }
    SpinBox* GetLastPageSpinBox() const { return m_lastPage; }
    FooterButton* GetDeleteButton() const { return m_deleteButton; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }

public slots:
    void OnFirstPageChanged(int);
    void OnLastPageChanged(int);

private:
    quint32 m_pageCount;
    SpinBox* m_firstPage;
    SpinBox* m_lastPage;
    FooterButton* m_deleteButton;
    FooterButton* m_cancelButton;
};

} // namespace KWB
} // namespace Corvanta
