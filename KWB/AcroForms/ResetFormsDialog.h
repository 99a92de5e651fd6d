#pragma once
// The dialog in which the user picks the form fields a reset action
// clears: a checkable list of field names with "Deselect All" and
// "Select All" beside it, OK and Cancel below.
#include <QDialog>
#include <QGroupBox>
#include <QStringList>

class QListWidgetItem;
class QPushButton;

namespace Corvanta {
namespace KWB {

class ListWidget;

class ResetFormsGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ResetFormsGroupBox(QWidget* parent = nullptr);

    // Every name becomes a checked, user-checkable row.
    void SetFormFieldsList(QStringList& names);
    // Appends the name of every row not unchecked, in row order.
    void FormsForReset(QStringList& names);

    ListWidget* GetList() const { return m_list; }
    QPushButton* GetDeselectAllButton() const { return m_deselectAll; }
    QPushButton* GetSelectAllButton() const { return m_selectAll; }

public slots:
    void ItemClicked(QListWidgetItem* item);
    void SelectAll() { SetAllRows(true); }
    void DeselectAll() { SetAllRows(false); }

private:
    void SetAllRows(bool checked);
    void UpdateButtons();

    ListWidget* m_list;
    QPushButton* m_deselectAll;
    QPushButton* m_selectAll;
};

class ResetFormsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResetFormsDialog(QWidget* parent = nullptr);

    void FormsForReset(QStringList& names) { m_box->FormsForReset(names); }
    ResetFormsGroupBox* GetGroupBox() const { return m_box; }
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetCancelButton() const { return m_cancel; }

public slots:
    void OKClickedSlot() { close(); }
    void CancelClickedSlot() { close(); }

private:
    ResetFormsGroupBox* m_box;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace KWB
} // namespace Corvanta
