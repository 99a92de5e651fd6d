#pragma once
// The Attachments page of the preview dock: the embedded files of the
// current PDF document in a sortable table (name, description, modified,
// size, compressed size), saved to disk by the export command (action 183)
// or opened by a double click.
//
// An export never loses the file at the chosen path: the attachment is
// written into a private staging folder beside the target and renamed over
// it only when complete; a failure is shown in the error box and the old
// file stays as it was. A double click writes a copy under a fresh name of
// the application's private temporary folder (mode 0600, removed when the
// document closes) and opens it through the safe routine
// (KWB/Util/Model/PdfTargets.h): a PDF in a tab of the application (through
// OpenFilesRequest), audio or video of the media table through the desktop
// at once, anything else only after a question, and never under a name or
// extension taken from the attachment. Names and descriptions are plain
// text. Sizes are 64-bit byte counts. GUI thread only.

#include "KWB/FilePathsAndSourceName.h"
#include "KWB/ModeManager/ModeObjectItem.h"

#include <QDateTime>
#include <QModelIndex>
#include <QTableWidgetItem>
#include <QWidget>

#include <functional>

namespace Corvanta {
namespace KWB {

class Action;
class AttachmentTableDataItem;
class PdfDocument;
class TableWidget;

class AttachmentTableTimeItem : public QTableWidgetItem {
public:
    explicit AttachmentTableTimeItem(const QDateTime& time);
    AttachmentTableTimeItem& operator=(const AttachmentTableTimeItem& other);
    QDateTime LastTimeModified() const { return m_time; }
    bool operator<(const QTableWidgetItem& other) const override;
    bool operator==(const AttachmentTableTimeItem& other) const { return m_time == other.m_time; }

private:
    QDateTime m_time;
};

class AttachmentTableSizeItem : public QTableWidgetItem {
public:
    explicit AttachmentTableSizeItem(qint64 bytes);
    AttachmentTableSizeItem& operator=(const AttachmentTableSizeItem& other);
    qint64 SizeInBytes() const { return m_bytes; }
    bool operator<(const QTableWidgetItem& other) const override;
    bool operator==(const AttachmentTableSizeItem& other) const { return m_bytes == other.m_bytes; }

    // "0 B", "1023 B", "1.5 KB", "1.43 MB": the count divided by 1024 while
    // it is 1024 or more, cut (not rounded) after two decimals.
    static QString SizeText(qint64 bytes);

private:
    qint64 m_bytes;
};

class AttachmentsWidget : public QWidget, public ModeObjectItem {
    Q_OBJECT

public:
    AttachmentsWidget(ModeManager* modeManager, QWidget* parent = nullptr);
    ~AttachmentsWidget() override;

    void SetDoc(PdfDocument* document);
    void RefreshAttachments();
    void AddAttachment(AttachmentTableDataItem* item);

    TableWidget* GetTable() const { return m_table; }
    Action* GetExportAction() const { return m_exportAction; }
    PdfDocument* GetDoc() const { return m_document; }
    // Writes attachment `name` to `path` (staged, then renamed into place);
    // false with `error` filled when anything failed. Where the attachments'
    // password is wanted it is asked for (see WriteAttachment); a cancel
    // there sets `cancelled` and leaves `path` as it was.
    bool ExportTo(const QString& name, const QString& path, class Error* error, bool* cancelled = nullptr);

public slots:
    void ClearAttachments();
    void ImportAttachment();
    void ExportAttachment();
    void DeleteAttachment();
    void OpenFileInProgram();
    void EnableExportAndDelete(QModelIndex index);
    void ImportAttachInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void ExportAttachInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void DeleteAttachInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);

signals:
    // A PDF attachment to be shown in a tab of its own.
    void OpenFilesRequest(KWB::FilePathsAndSourceNames requests);

private:
    QString CurrentName() const;
    // Runs `write` (an attachment written out). When it is refused for the
    // attachments' password (a file whose password guards only its
    // attachments, opened without it), the password dialog asks for it and
    // `write` runs again with each password given: after a wrong one the
    // dialog says so and nothing else changes. False with `error` filled
    // when it failed otherwise; false with `cancelled` set when the user
    // cancelled the dialog.
    bool WriteAttachment(const std::function<void(class Error*)>& write, class Error* error, bool* cancelled);

    Action* m_exportAction = nullptr;
    TableWidget* m_table;
    PdfDocument* m_document = nullptr;
};

} // namespace KWB
} // namespace Corvanta
