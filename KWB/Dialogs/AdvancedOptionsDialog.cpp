/*
 * Shows an options record as table rows and writes accepted edits back into a working copy.
 * Listing turns a record into parallel lists, FillTable makes rows from them, and the delegate
 * passes typed text to the working record before it touches the cell. Dialog and delegate share
 * the working and standard records by reference, so Reset and later edits act on the same objects.
 * The caller's record changes only in Accept.
 */
#include "KWB/Dialogs/AdvancedOptionsDialog.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/TableWidget.h"

#include <QBrush>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidgetItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

// The names, value texts and applicability flags of one options record.
struct Listing {
    // The lists run in parallel: index i is the same setting in each of them and also its row in
    // the table.
    std::vector<std::wstring> names;
    std::vector<std::wstring> values;
    std::vector<bool> applies;
    std::vector<bool> isDefault;

    bool From(const VUDOptions& options, ErrorHandler& handler)
    {
        return options.Save(names, values, applies, isDefault, handler);
    }
};

QFont CellFont(const QFont& base, bool bold)
{
    QFont font(base);
    font.setWeight(bold ? 75 : 50);
    return font;
}

} // namespace

// The caller's options are held by reference and written on OK, so they must outlive the dialog.
// The working copy is taken here, so a later change to the caller's record does not reach the
// table.
AdvancedOptionsDialog::AdvancedOptionsDialog(VUDOptions& options, QWidget* parent)
    : Dialog(nullptr, parent), m_callerOptions(options), m_workingOptions(options)
{
    setWindowTitle(tr("Advanced Conversion Options"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_table = new TableWidget(this);
    m_table->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    QHBoxLayout* row = new QHBoxLayout();
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(m_table, 0, Qt::AlignHCenter);
    GetMainLayout()->addLayout(row);

    // Failures here are only recorded: the table then stays without rows.
    Listing standard, working;
    // The standard record has to be loaded before it is listed, and the && chain stops at the
    // first failure. The delegate is installed only when both listings succeeded, since it needs
    // the two records.
    if (m_standardOptions.LoadStandard(m_errorHandler) && standard.From(m_standardOptions, m_errorHandler) &&
        working.From(m_workingOptions, m_errorHandler)) {
        m_table->setMinimumHeight(GetUIScaledSize(420));
        FillTable(working.names, working.values, working.applies, &standard.values);
        // The parent must be the table: setModelData finds the table by casting its parent, and
        // setItemDelegate itself takes no ownership.
        m_table->setItemDelegate(new AdvancedOptionsDelegate(m_standardOptions, m_workingOptions, m_table));
    }

    m_okButton = new FooterButton(QStringLiteral("&OK"), this);
    m_cancelButton = new FooterButton(QStringLiteral("&Cancel"), this);
    m_resetButton = new FooterButton(QStringLiteral("&Reset"), this);
    connect(m_okButton, &QPushButton::clicked, this, &AdvancedOptionsDialog::Accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &AdvancedOptionsDialog::Reject);
    connect(m_resetButton, &QPushButton::clicked, this, &AdvancedOptionsDialog::Reset);
    FinishLayout(nullptr, m_okButton, m_cancelButton, m_resetButton);
}

AdvancedOptionsDialog::~AdvancedOptionsDialog() = default;

void AdvancedOptionsDialog::FillTable(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values,
                                      const std::vector<bool>& applies, const std::vector<std::wstring>* standardValues)
{
    // Clearing drops the old items and headers, so a refill after Reset starts from fresh cells
    // and the labels have to be set again.
    m_table->clear();
    m_table->setRowCount(static_cast<int>(names.size()));
    m_table->setColumnCount(1);
    m_table->setColumnWidth(0, GetUIScaledSize(200));
    QStringList labels;
    for (const std::wstring& name : names)
        labels << QString::fromStdWString(name);
    m_table->setVerticalHeaderLabels(labels);
    m_table->setHorizontalHeaderLabels(QStringList{QString()});
    // At least 450 wide, and wide enough that the names leave the value
    // column its 200.
    m_table->setMinimumWidth(std::max(
        GetUIScaledSize(450), m_table->verticalHeader()->sizeHint().width() + GetUIScaledSize(200) +
                                  m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        QTableWidgetItem* item = new QTableWidgetItem(QString::fromStdWString(values[i]));
        // Values are compared as text, row by row: "300" against a standard "200" is bold. Without
        // standard values no row is.
        const bool bold = standardValues && i < standardValues->size() && (*standardValues)[i] != values[i];
        item->setFont(CellFont(m_table->font(), bold));
        AdvancedOptionsDelegate::SetApplicability(item, applies[i]);
        m_table->setItem(static_cast<int>(i), 0, item);
    }
}

QSize AdvancedOptionsDialog::sizeHint() const
{
    // A size can be asked for before the constructor has created the table; the base class answers
    // then.
    if (!m_table)
        return Dialog::sizeHint();
    return QSize(m_table->width() + GetUIScaledSize(20), m_table->height() + 2 * GetUIScaledSize(20));
}

void AdvancedOptionsDialog::Accept()
{
    // The copy comes before accept(), so whoever reacts to the dialog's end already finds the new
    // values.
    m_callerOptions = m_workingOptions;
    accept();
}

void AdvancedOptionsDialog::Reject()
{
    close();
}

void AdvancedOptionsDialog::Reset()
{
    // Assigning into the existing record keeps the delegate's reference valid, so the next edit
    // starts from the standard values.
    m_workingOptions = m_standardOptions;
    Listing working;
    if (!working.From(m_workingOptions, m_errorHandler))
        return;
    // Every value is now the standard one: no cell is bold.
    FillTable(working.names, working.values, working.applies, nullptr);
}

void AdvancedOptionsDialog::closeEvent(QCloseEvent*)
{
    // The event stays accepted: the window hides and the dialog ends
    // rejected.
}

// ---------------------------------------------------------------------------

AdvancedOptionsDelegate::AdvancedOptionsDelegate(const VUDOptions& standardOptions, VUDOptions& workingOptions,
                                                 QObject* parent)
    : QItemDelegate(parent), m_standardOptions(standardOptions), m_workingOptions(workingOptions)
{
    // The delegate has a handler of its own whose errors open a box, unlike the dialog's handler,
    // which has no connection here.
    connect(&m_errorHandler, &ErrorHandler::ErrorThrown, this, &AdvancedOptionsDelegate::ErrorThrown);
}

AdvancedOptionsDelegate::~AdvancedOptionsDelegate() = default;

// Without the editable flag the view opens no editor on the cell, though it can still be selected.
// A row without an item is skipped.
void AdvancedOptionsDelegate::SetApplicability(QTableWidgetItem* item, bool applies)
{
    if (!item)
        return;
    if (applies) {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        item->setBackground(QBrush(Qt::white));
    } else {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setBackground(QBrush(Qt::lightGray));
    }
}

// One editor type serves every setting, because cells hold plain text and the conversion is left
// to the working record.
QWidget* AdvancedOptionsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    QLineEdit* editor = new QLineEdit(parent);
    editor->setEnabled(true);
    return editor;
}

void AdvancedOptionsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (QLineEdit* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.model()->data(index, Qt::DisplayRole).toString());
}

void AdvancedOptionsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    TableWidget* table = qobject_cast<TableWidget*>(parent());
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (!table || !line) {
        KWB_LOG << Message("error, cannot set model data");
        return;
    }
    const QString text = line->text();
    const int row = index.row();
    Listing standard;
    // The standard listing supplies both the setting's name for this row and the value to compare
    // with. This relies on both records listing their settings in the same order.
    if (!standard.From(m_standardOptions, m_errorHandler))
        return;
    if (row < 0 || static_cast<std::size_t>(row) >= standard.names.size())
        return;
    // The engine converts the text by the setting's type and refuses an
    // empty text, one that does not convert and a value out of range; the
    // handler then shows why, and nothing changes.
    if (!m_workingOptions.Load(standard.names[row], text.toStdWString(), m_errorHandler))
        return;
    // The cell changes only after the record took the text, so a refused entry leaves both as they
    // were. The text stays as typed, and the bold test below compares characters: an accepted
    // "1.0" is bold against a standard "1".
    model->setData(index, text, Qt::EditRole);
    if (QTableWidgetItem* item = table->item(row, 0))
        item->setFont(CellFont(table->font(), text.toStdWString() != standard.values[row]));
    // One changed setting can make others apply or stop applying.
    Listing working;
    if (!working.From(m_workingOptions, m_errorHandler))
        return;
    // Flags and background are refreshed on every row, the edited one included; the loop stops at
    // the shorter of listing and table.
    for (std::size_t i = 0; i < working.applies.size() && static_cast<int>(i) < table->rowCount(); ++i)
        SetApplicability(table->item(static_cast<int>(i), 0), working.applies[i]);
}

void AdvancedOptionsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void AdvancedOptionsDelegate::ErrorThrown(const KWB::Error& error)
{
    // The box runs its own event loop. Opened while the view is committing
    // the editor, that loop would let the view close and delete the editor
    // under the commit; it opens as soon as the commit is over instead.
    const KWB::Error shown = error;
    // The error is captured by value because the reference may be gone when the timer fires. With
    // this as context, the call is dropped if the delegate is destroyed first.
    QTimer::singleShot(0, this, [shown] { ErrorMessageDialog::ShowError(shown, nullptr); });
}

} // namespace KWB
} // namespace Corvanta
