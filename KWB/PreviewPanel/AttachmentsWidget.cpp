/*
 * Fills the table from the current document and runs export, open, import and delete on the
 * current row. A row is tied to its attachment only by the name in column 0, which CurrentName
 * reads back and the document calls take. Export and open both write through WriteAttachment,
 * which handles the password prompts, and then part ways: one commits a staged file, the other
 * hands a temporary copy to the opener. Import and delete rebuild the rows when the document
 * reports a change. The document is not owned here and may be null.
 */
#include "KWB/PreviewPanel/AttachmentsWidget.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Dialogs/PasswordDialog.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/PreviewPanel/Model/AttachmentTableDataItem.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/HeaderView.h"
#include "KWB/Widgets/ActionPushButton.h"
#include "KWB/Widgets/BasicShowHidePanelWidget.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/TableWidget.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

// ------------------------------------------------------------------ items

AttachmentTableTimeItem::AttachmentTableTimeItem(const QDateTime& time)
    : QTableWidgetItem(time.toString()), m_time(time)
{
}

// The base assignment knows nothing of m_time; without the second copy the shown text and the sort
// order would disagree.
AttachmentTableTimeItem& AttachmentTableTimeItem::operator=(const AttachmentTableTimeItem& other)
{
    QTableWidgetItem::operator=(other);
    m_time = other.m_time;
    return *this;
}

// The table sorts a column through this operator. Comparing the stored time gives chronological
// order, where the text would sort by the weekday name it begins with. An item of another kind
// falls back to the base comparison.
bool AttachmentTableTimeItem::operator<(const QTableWidgetItem& other) const
{
    if (const auto* time = dynamic_cast<const AttachmentTableTimeItem*>(&other))
        return m_time < time->m_time;
    return QTableWidgetItem::operator<(other);
}

AttachmentTableSizeItem::AttachmentTableSizeItem(qint64 bytes) : QTableWidgetItem(SizeText(bytes)), m_bytes(bytes) {}

AttachmentTableSizeItem& AttachmentTableSizeItem::operator=(const AttachmentTableSizeItem& other)
{
    QTableWidgetItem::operator=(other);
    m_bytes = other.m_bytes;
    return *this;
}

// Compares byte counts because the text misleads: as text, "2 KB" sorts before "900 B", although
// 2048 is more than 900.
bool AttachmentTableSizeItem::operator<(const QTableWidgetItem& other) const
{
    if (const auto* size = dynamic_cast<const AttachmentTableSizeItem*>(&other))
        return m_bytes < size->m_bytes;
    return QTableWidgetItem::operator<(other);
}

// Scales the count, finds a short decimal text for it and cuts that text. For example, 1048575
// bytes become 1023.9990234375 after one division and show as "1023.99 KB", never rounded up to
// 1024.
QString AttachmentTableSizeItem::SizeText(qint64 bytes)
{
    static const char* const units[] = {" B", " KB", " MB", " GB", " TB", " PB", " EB"};
    // A negative count is shown as zero.
    double v = double(bytes < 0 ? 0 : bytes);
    int unit = 0;
    // The bound keeps unit inside the table, whose last index is 6. The largest qint64 comes to
    // about 8 there, so nothing needs a further unit.
    while (v >= 1024 && unit < 6) {
        v /= 1024;
        ++unit;
    }
    QString text = QString::number(v, 'g', 17);
    // The shortest form that reads back as v.
    for (int precision = 1; precision <= 17; ++precision) {
        const QString candidate = QString::number(v, 'g', precision);
        if (candidate.toDouble() == v) {
            text = candidate;
            break;
        }
    }
    // The 'g' format switches to an exponent when the precision is below the number of integer
    // digits: 100 is matched at precision 1 as 1e+02. Such a text is written again in fixed
    // notation.
    if (text.contains(QLatin1Char('e')))
        text = QString::number(v, 'f', 6);
    // Keeps the point and at most two digits after it; a text without a point, such as 1023, is
    // left whole.
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text.truncate(point + 3);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1String(units[unit]);
}

// ----------------------------------------------------------------- panel

AttachmentsWidget::AttachmentsWidget(ModeManager* modeManager, QWidget* parent)
    : QWidget(parent), ModeObjectItem(modeManager), m_table(new TableWidget(this))
{
    setStyleSheet(QStringLiteral("QMenu{font-family: \"Tahoma\";font-size: %1px;}").arg(GetUIScaledSize(11)));
    setMinimumWidth(GetUIScaledSize(220));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // Either lookup may give null. The panel then has no export button or menu entry, and each
    // later use of m_exportAction tests it first.
    if (ActionManager* registry = ActionManager::GetInstance(modeManager))
        m_exportAction = registry->GetAction(ExportAttachmentAction);
    if (m_exportAction) {
        m_exportAction->setText(tr("Export File"));
        // Stays disabled until AddAttachment puts in the first row or the user clicks one.
        m_exportAction->setEnabled(false);
        connect(m_exportAction, &QAction::triggered, this, &AttachmentsWidget::ExportAttachment);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(GetUIScaledSize(10));
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    auto* menuButton = new BasicShowHidePanelWidget::MenuButton(this);
    auto* menu = new Menu(this);
    if (m_exportAction)
        menu->addAction(m_exportAction);
    menuButton->setMenu(menu);
    row->addWidget(menuButton);
    row->addStretch();
    if (m_exportAction) {
        auto* button = new ActionPushButton(m_exportAction, tr("Export"), this);
        button->setFixedSize(GetUIScaledSize(100), GetUIScaledSize(26));
        connect(button, &ModePushButton::InteractionModeChanged, this, &AttachmentsWidget::ExportAttachInteractionMode);
        row->addWidget(button);
    }
    layout->addLayout(row);
    layout->addWidget(m_table);

    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column order is shared with AddAttachment, which fills cell n from GetColumData(n);
    // change both together.
    m_table->setColumnCount(5);
    m_table->setHorizontalHeader(new HeaderView(Qt::Horizontal, m_table));
    m_table->setVerticalHeader(new HeaderView(Qt::Vertical, m_table));
    m_table->setHorizontalHeaderLabels(
        {tr("Name"), tr("Description"), tr("Modified"), tr("Size"), tr("Compressed size")});
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->setEnabled(false);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setCornerButtonEnabled(false);
    m_table->setSortingEnabled(true);
    // Pressing a header sorts; it never selects a column.
    disconnect(m_table->horizontalHeader(), &QHeaderView::sectionPressed, nullptr, nullptr);
    connect(m_table, &QAbstractItemView::clicked, this, &AttachmentsWidget::EnableExportAndDelete);
    // The index can be dropped because the double click has already made its row the current one,
    // and OpenFileInProgram works on that.
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { OpenFileInProgram(); });
    if (m_exportAction)
        m_table->addAction(m_exportAction);
    // This policy builds the context menu from the table's own actions, which is why the export
    // action was added to the table. The menu button uses the same action object, so enabling it
    // once serves both.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

AttachmentsWidget::~AttachmentsWidget() = default;

// A null document is allowed and leaves the table empty.
void AttachmentsWidget::SetDoc(PdfDocument* document)
{
    m_document = document;
    RefreshAttachments();
}

void AttachmentsWidget::ClearAttachments()
{
    m_table->setRowCount(0);
}

void AttachmentsWidget::RefreshAttachments()
{
    ClearAttachments();
    // Documents of any other type show an empty table.
    if (!m_document || m_document->GetType() != 0)
        return;
    const QVector<AttachmentTableDataItem*> rows = m_document->GetAttachments(nullptr);
    for (AttachmentTableDataItem* row : rows) {
        AddAttachment(row);
        // The row objects belong to this method. AddAttachment takes only their values, so each
        // can be deleted as soon as it has been shown.
        delete row;
    }
}

// Appends one row and copies the values out of the item, which stays the caller's to delete. Null
// is ignored.
void AttachmentsWidget::AddAttachment(AttachmentTableDataItem* item)
{
    if (!item)
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // With sorting on, filling the sorted column could move the row at once, and the next setItem
    // would write into a different one. Turning it back on below sorts the finished row into
    // place.
    m_table->setSortingEnabled(false);
    // QTableWidgetItem shows its text as plain text.
    m_table->setItem(row, 0, new QTableWidgetItem(item->GetColumData(0).toString()));
    m_table->setItem(row, 1, new QTableWidgetItem(item->GetColumData(1).toString()));
    m_table->setItem(row, 2, new AttachmentTableTimeItem(item->GetColumData(2).toDateTime()));
    m_table->setItem(row, 3, new AttachmentTableSizeItem(item->GetColumData(3).toLongLong()));
    m_table->setItem(row, 4, new AttachmentTableSizeItem(item->GetColumData(4).toLongLong()));
    m_table->setSortingEnabled(true);
    // The first row becomes current, so the commands that need a current row work without a click.
    // Later rows leave the current cell alone.
    if (m_table->rowCount() == 1) {
        m_table->setCurrentCell(0, 0);
        if (m_exportAction && m_table->currentIndex().isValid())
            m_exportAction->setEnabled(true);
    }
    m_table->setRowHeight(m_table->rowCount() - 1, GetUIScaledSize(22));
}

QString AttachmentsWidget::CurrentName() const
{
    const int row = m_table->currentRow();
    if (row < 0)
        return QString();
    const QTableWidgetItem* cell = m_table->item(row, 0);
    return cell ? cell->text() : QString();
}

namespace {

// An Error can carry several codes; one wrong-password code among them is enough.
bool AsksForPassword(const Error& error)
{
    for (unsigned int k = 0; k < error.GetCount(); ++k)
        if (error.GetErrorCode(k) == ERR_PDF_WRONG_PASSWORD)
            return true;
    return false;
}

} // namespace

// Needs a document and a non-null cancelled, while error may be null. Each pass tries the write
// first and prompts only after a refusal, so a document without a locked attachment never shows
// the dialog.
bool AttachmentsWidget::WriteAttachment(const std::function<void(Error*)>& write, Error* error, bool* cancelled)
{
    *cancelled = false;
    bool wrong = false;
    for (;;) {
        // A fresh Error for each pass, so that a refusal from the previous try does not count
        // against this one.
        Error failure;
        write(&failure);
        if (failure.IsEmpty())
            return true;
        // Both tests are needed to go on to the prompt: a failure of another kind, or one where
        // the attachments are not locked, would not be cured by a password.
        if (!AsksForPassword(failure) || !m_document->AttachmentsLocked()) {
            if (error)
                *error = failure;
            return false;
        }
        // The attachments' password, asked for as the document's is: the
        // dialog says so after a wrong one.
        const QString shown =
            m_document->GetFilePath().isEmpty() ? m_document->GetSourceFilePath() : m_document->GetFilePath();
        PasswordDialog dialog(shown, wrong, this);
        // The dialog runs its own event loop, in which the panel's document can be taken away.
        // That case ends as a cancel, before the pointer is used again.
        if (dialog.exec() != QDialog::Accepted || !m_document) {
            *cancelled = true;
            return false;
        }
        Error refused;
        // After a wrong password the loop goes round once more: the write is refused again and the
        // next dialog opens with wrong set. After the right one the write is simply repeated.
        wrong = !m_document->UnlockAttachments(dialog.GetPassword(), &refused);
        // An unlock that fails for any other reason ends the loop with that error instead of
        // asking again.
        if (wrong && !AsksForPassword(refused)) {
            if (error)
                *error = refused;
            return false;
        }
    }
}

bool AttachmentsWidget::ExportTo(const QString& name, const QString& path, Error* error, bool* cancelled)
{
    // Stands in when the caller passes no flag, so the code below can write through the pointer
    // unconditionally.
    bool dropped = false;
    if (!cancelled)
        cancelled = &dropped;
    *cancelled = false;
    StagedOutput staged;
    if (!staged.Begin(path, error))
        return false;
    Error exportError;
    if (!WriteAttachment([&](Error* e) { m_document->ExportAttachment(name, staged.GetStagedPath(), false, e); },
                         &exportError, cancelled)) {
        if (error)
            *error = exportError;
        return false;
    }
    // The export can return without an error and still leave no file, so success is judged by the
    // file itself before Commit.
    if (!QFileInfo(staged.GetStagedPath()).isFile()) {
        // No attachment of that name: nothing was written.
        if (error)
            *error = Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        return false;
    }
    return staged.Commit(error);
}

void AttachmentsWidget::ExportAttachment()
{
    if (!m_document || m_table->currentRow() < 0)
        return;
    // Taken before the file dialog opens, so the rest does not depend on the table's current row.
    const QString name = CurrentName();
    // The panel opens in the folder the user last chose, whatever folder the
    // attachment's name holds.
    QString proposal = Util::PlainFileName(name);
    for (;;) {
        const QString path =
            FileDialog::GetSaveAsDialog(this, proposal, tr("All Files (*.*)"), nullptr, QString(), false);
        if (path.isEmpty())
            return;
        // A target that cannot be replaced is refused before anything is exported; the refused
        // path becomes the next proposal and the user chooses again. This is the only case that
        // repeats, since a failed export is reported once and ends the command.
        if (!StagedOutput::CanReplace(path)) {
            ErrorMessageDialog::ShowError(Util::WithWriteRefusal(tr("Cannot access file: ") + path, path), this);
            proposal = path;
            continue;
        }
        Error error;
        bool cancelled = false;
        // A cancelled password prompt also returns false, but it is the user's choice and shows no
        // error box.
        if (!ExportTo(name, path, &error, &cancelled) && !cancelled) {
            KWB_LOG << Message("The attachment could not be exported:") << Message(error);
            ErrorMessageDialog::ShowError(error, this);
        }
        return;
    }
}

void AttachmentsWidget::OpenFileInProgram()
{
    if (!m_document || m_table->currentRow() < 0)
        return;
    const QString name = CurrentName();
    QString path;
    try {
        // GetTempFilePath reports failure by throwing, unlike the document calls, which fill an
        // Error.
        path = GetTempFilePath(QStringLiteral("attachment"), QString());
    } catch (const Error& error) {
        ErrorMessageDialog::ShowError(error, this);
        return;
    }
    Error error;
    bool cancelled = false;
    if (!WriteAttachment([&](Error* e) { m_document->ExportAttachment(name, path, true, e); }, &error, &cancelled)) {
        // This write goes directly to the temporary path, without staging, so a partial file has
        // to be removed here.
        QFile::remove(path);
        if (!cancelled)
            ErrorMessageDialog::ShowError(error, this);
        return;
    }
    // No error but no file either: there is nothing to open, and the command ends quietly.
    if (!QFileInfo(path).isFile())
        return;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Opening the tab shows another document in this panel, rebuilding its
    // rows: what follows holds nothing of them, and the document the copy
    // belongs to is held by a guard.
    QPointer<AttachmentsWidget> self(this);
    const Util::PdfTabOpener openInTab = [self](const QString& pdf, const QString& shownName) {
        // The panel may be gone by the time the opener calls back; false reports that no request
        // was sent.
        if (!self)
            return false;
        emit self->OpenFilesRequest(FilePathsAndSourceNames{FilePathsAndSourceName{pdf, shownName, QString()}});
        return true;
    };
    const QPointer<PdfDocument> document(m_document);
    QString opened;
    Util::OpenPdfExportedFile(path, name, QString(), openInTab, this, &opened);
    // The copy handed to the desktop goes with the document it came from, as
    // the export did.
    if (!opened.isEmpty() && opened != path && document)
        document->AddTempFile(opened);
}

void AttachmentsWidget::ImportAttachment()
{
    if (!m_document)
        return;
    const QString path = FileDialog::GetOpenFileDialog(this, tr("All Files (*.*)"), nullptr);
    if (path.isEmpty())
        return;
    bool modified = false;
    m_document->AddAttachment(path, modified, nullptr);
    // The document sets modified only through the reference, and the rows are rebuilt only then,
    // so a file that was not added leaves the table and its current row alone.
    if (modified)
        RefreshAttachments();
}

void AttachmentsWidget::DeleteAttachment()
{
    if (!m_document || m_table->currentRow() < 0)
        return;
    QString name = CurrentName();
    bool modified = false;
    m_document->DeleteAttachment(name, modified, nullptr);
    if (modified)
        RefreshAttachments();
}

void AttachmentsWidget::EnableExportAndDelete(QModelIndex index)
{
    if (m_exportAction)
        m_exportAction->setEnabled(index.isValid());
}

void AttachmentsWidget::ImportAttachInteractionMode(DocumentInteractionMode, DocumentInteractionSubMode) {}

void AttachmentsWidget::ExportAttachInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode)
{
    if (!m_exportAction)
        return;
    // In these three modes the action follows the selection; in other modes its state is left as
    // it was.
    if (mode == DocumentInteractionMode::Conversion || mode == DocumentInteractionMode::PDFEdit ||
        mode == DocumentInteractionMode::ReadOnly)
        m_exportAction->setEnabled(!m_table->selectedItems().isEmpty());
}

void AttachmentsWidget::DeleteAttachInteractionMode(DocumentInteractionMode, DocumentInteractionSubMode) {}

} // namespace KWB
} // namespace Corvanta
