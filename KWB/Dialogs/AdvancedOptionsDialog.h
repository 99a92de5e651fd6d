#pragma once
// The "Advanced Conversion Options" window: every setting of the conversion
// engine's options as one row of a name/value table. A setting that applies
// under the other values is white and editable, one that does not is light
// grey and read-only; a value that differs from the standard options is
// bold. Typed text goes to the engine record, which validates it: a refused
// text shows an error box and the cell keeps its value.
//
// The dialog edits a copy of the options it is given and writes them back
// only on OK; Reset puts the standard options into the copy, Cancel and
// closing the window hand over nothing. Nothing is written to disk.
// User-interface thread only.

#include "KWB/Dialogs/Dialog.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Options/Model/VUDOptions.h"

#include <QItemDelegate>

#include <string>
#include <vector>

class QCloseEvent;
class QTableWidgetItem;

namespace Corvanta {
namespace KWB {

class FooterButton;
class TableWidget;

class AdvancedOptionsDialog : public Dialog {
    Q_OBJECT

public:
    AdvancedOptionsDialog(VUDOptions& options, QWidget* parent = nullptr);
    ~AdvancedOptionsDialog() override;

    QSize sizeHint() const override;

public slots:
    // Hands the edited options to the caller and accepts the dialog.
    void Accept();
    // Closes the window (the dialog ends rejected).
    void Reject();
    // The standard options, shown again.
    void Reset();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillTable(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values,
                   const std::vector<bool>& applies, const std::vector<std::wstring>* standardValues);

    VUDOptions& m_callerOptions;
    VUDOptions m_workingOptions;
    VUDOptions m_standardOptions;
    ErrorHandler m_errorHandler;
    TableWidget* m_table = nullptr;
    FooterButton* m_okButton = nullptr;
    FooterButton* m_cancelButton = nullptr;
    FooterButton* m_resetButton = nullptr;
};

// The table's delegate: a plain line editor on every cell; the typed text is
// handed to the working options and, when they take it, to the table.
class AdvancedOptionsDelegate : public QItemDelegate {
    Q_OBJECT

public:
    AdvancedOptionsDelegate(const VUDOptions& standardOptions, VUDOptions& workingOptions, QObject* parent);
    ~AdvancedOptionsDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The look of a row for whether its setting applies.
    static void SetApplicability(QTableWidgetItem* item, bool applies);

public slots:
    // Shows the error in a modal box once the edit in progress has ended.
    void ErrorThrown(const KWB::Error& error);

private:
    const VUDOptions& m_standardOptions;
    VUDOptions& m_workingOptions;
    mutable ErrorHandler m_errorHandler;
};

} // namespace KWB
} // namespace Corvanta
