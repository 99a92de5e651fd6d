#pragma once
// The application's handle on one open PDF file.
//
// It owns the PDF library's document, the conversion engine's document over
// it, the document's recursive lock and its render thread, and hands out
// PdfPage objects. It is built on a document-opening thread, may be moved to
// the GUI thread, and is then used from any thread: every engine call runs
// under the document lock (the PDF library's own lock is taken inside it, so
// the two form one lock span), and every failure reaches the caller as a
// KWB::Error (KWB/Wrappers/EngineCall.h), never as an engine's own error.
//
// Opening: a file that opens for reading and writing is used in place; a
// read-only one is copied into a new private file of the application's
// temporary folder, which the document then works on (file path: the given
// file, temporary file path: the copy). A document the application has just
// created in a temporary file is opened with a source name: no probe, no
// copy; file path empty, source file path the name, temporary file path the
// file. A missing or unreadable path is logged ("Not readable:") and the
// library's open then fails; nothing is created there.
//
// SaveTo never destroys a file: the document is written into a new private
// file made for the target (DOD::IO::ReplacementFile: in the folder of the
// file a link leads to, so that the link stays a link), which is flushed to
// the disk and renamed over the target only when the save succeeded, with
// the old file's permission bits (a new file gets 0666 under the umask);
// the library goes on working on that file, now under the target's name.
// On failure the target and the three paths stay as they were, no new file
// is left, and the document stays on its own file, so that Save still
// writes there.
//
// Page numbers count from 1.

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Wrappers/IDocWithBookmarks.h"
#include "KWB/Wrappers/PdfDestination.h"

#include "DOD/DAL/Attachment.h"
#include "DOD/DAL/Destination.h"
#include "DOD/DAL/Outline.h"

#include "DOD/DAL/Document.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {
class StandardSecurityHandler;
}
} // namespace DOD

namespace KWB {

class AttachmentTableDataItem;
class BookmarkItemModel;
class EmbedFile;
class IPage;
class PdfPage;

class PdfDocument : public BasicConversionDocument, public IDocWithBookmarks {
    Q_OBJECT
public:
    // The document on the heap, owned by the caller; a failing open throws
    // the KWB::Error of the failure (ERR_PDF_WRONG_PASSWORD for a missing or
    // wrong password, ERR_FILE_COPY when a read-only file cannot be copied).
    // `readOnly`: the file is only read, never saved (a batch conversion):
    // it is opened for reading alone, and a file the user may not write is
    // read in place rather than through a private copy.
    static PdfDocument* CreateNew(const QString& filePath, const QString& sourceName, const QString& password,
                                  ProgressMonitor* monitor, bool readOnly = false);

    PdfDocument(QString filePath, const QString& sourceName, const QString& password, ProgressMonitor* monitor,
                bool readOnly = false);
    ~PdfDocument() override;

    // 0 on failure.
    quint32 GetPageCount() const override;
    // A new page object for page `pageNo` (from 1); ERR_OUT_OF_RANGE for 0 or
    // a page past the last.
    std::shared_ptr<IPage> GetPage(quint32 pageNo) const override;
    std::shared_ptr<PdfPage> GetPdfPage(quint32 pageNo) const;
    Renderer* GetRenderer() const override { return m_renderer; }
    int GetType() const override { return 0; }
    // False on failure, with `error` filled when given.
    bool IsEncrypted(KWB::Error* error) const;
    DOD::DAL::Document::Ptr GetDODDocument() const { return m_document; }

    // Undo steps of the library, under the lock; failures are thrown
    // (ERR_OBJECT_NOT_FOUND from Undo with nothing to undo).
    virtual void TakeSnapshot();
    virtual void Undo(bool keepRedo);
    virtual void Redo();
    void Save();
    // Writes the whole document to `targetPath` (see above); on failure
    // `error` is filled when given and nothing changes.
    void SaveTo(QString targetPath, KWB::Error* error);
    // Filling in a form field writes straight into the document and keeps
    // no undo step: the document then counts as modified until it is
    // saved. MarkFormFilled emits FormFilled each time.
    bool IsModified() const override;
    void MarkFormFilled();
    // The form values filled in since the last save are written into their
    // fields with their widgets' appearances, as saving writes them, so
    // that a conversion reads what the view shows; they stay unsaved (the
    // document stays modified and the file is not touched). The library
    // drops its redo steps on that write: RedoStepsDropped then tells the
    // view's undo stack to drop its own.
    void PrepareConversionSource(KWB::Error* error) override;

    // Whole-page edits (KWB/Wrappers/PdfDocumentEdits.cpp). They take no
    // snapshot and emit no signal: the calling command does both. The PDF
    // library's document and the conversion document change together, page
    // by page under the lock; the whole range is checked first, and a page
    // whose edit one of the two refuses is put back in the other, so a
    // refused edit leaves both documents as they were. A range whose first
    // page is after its last changes nothing.
    //
    // A new empty page that becomes page `pageNo`, in both documents; an
    // empty pointer on failure, `error` filled when given.
    std::shared_ptr<PdfPage> AddBlankPage(quint32 pageNo, Error* error);
    // Failures fill `error` when given and are thrown.
    void DeletePages(quint32 first, quint32 last, Error* error);
    // Moves pages first..last: towards the front (target < first) the block
    // starts at `target`, towards the back it ends at `target`.
    void MovePages(quint32 first, quint32 last, quint32 target, Error* error);
    // Each page gets a crop box of `size`'s width and height around its old
    // centre (PdfPage::Resize), its user unit multiplied by `factor`, or its
    // rotation turned by `delta` degrees (a signed value passed unsigned).
    // Failures of a page call are thrown.
    void ResizePages(quint32 first, quint32 last, QRectF size, Error* error);
    void ScalePages(quint32 first, quint32 last, double factor, Error* error);
    void RotatePages(quint32 first, quint32 last, quint32 delta, Error* error);
    // The crop-box size in points of pages first..last into sizes[first - 1]
    // .. sizes[last - 1] (the vector has at least `last` elements); other
    // elements stay. ERR_OUT_OF_RANGE (extra first * 100000 + last) for
    // first 0, last < first or last past the page count.
    void GetPageSizes(QVector<QSizeF>& sizes, quint32 first, quint32 last);

    // Document information and viewer preferences
    // (KWB/Wrappers/PdfDocumentProperties.cpp), under the lock; failures are
    // thrown. An empty text removes its entry; a flag set false is left out
    // of the file; mode and layout 0 are never written. The page mode after
    // full screen exists only under page mode 3 (else it reads 0 and setting
    // it is refused with ERR_OBJ_NOT_SUPPORTED_OPERATION). The open
    // destination reads as zoom mode 3, page 0, when it is absent, remote,
    // an action of another kind or of a fit kind other than XYZ, Fit, FitH.
    QString GetTitle() const;
    QString GetAuthor() const;
    QString GetSubject() const;
    QString GetKeywords() const;
    QString GetCreator() const;
    void SetTitle(const QString& text);
    void SetAuthor(const QString& text);
    void SetSubject(const QString& text);
    void SetKeywords(const QString& text);
    void SetCreator(const QString& text);
    bool GetHideToolbar() const;
    bool GetHideMenubar() const;
    bool GetHideWindowUI() const;
    bool GetFitWindow() const;
    bool GetCenterWindow() const;
    bool GetDisplayDocTitle() const;
    void SetHideToolbar(bool value);
    void SetHideMenubar(bool value);
    void SetHideWindowUI(bool value);
    void SetFitWindow(bool value);
    void SetCenterWindow(bool value);
    void SetDisplayDocTitle(bool value);
    PdfPageMode GetPageMode() const;
    PdfPageLayout GetPageLayout() const;
    PdfNonFullScreenPageMode GetNonFullScreenPageMode() const;
    void SetPageMode(PdfPageMode mode);
    void SetPageLayout(PdfPageLayout layout);
    void SetNonFullScreenPageMode(PdfNonFullScreenPageMode mode);
    void GetOpenDestination(PdfDestination& destination) const;
    void SetOpenDestination(const PdfDestination& destination);

    // Bookmarks, attachments and fonts (KWB/Wrappers/PdfDocumentOutlines.cpp).
    // Failures fill `error` when given and give the neutral result; models
    // and embedded files are children of the document, table rows belong to
    // the caller.
    //
    // The outline's top level; a damaged outline gives none.
    QVector<BookmarkItemModel*> GetBookmarks(Error* error) const override;
    // A new first top-level bookmark "Fit" to page `pageNo`, creating the
    // outline when there is none; null on failure (ERR_OBJECT_NOT_FOUND when
    // no outline root can be had).
    BookmarkItemModel* AddBookmark(QString title, quint32 pageNo, Error* error);
    void GetBookmarkRoot(DOD::DAL::Outline::Ptr& root, Error* error);
    void AddBookmarkRoot(DOD::DAL::Outline::Ptr& root, Error* error);
    // "Fit" destinations to page `pageNo` of this or of another document;
    // the number is not checked against the page count.
    DOD::DAL::Destination::Ptr CreateDestination(const quint32 pageNo, Error* error);
    DOD::DAL::Destination::Ptr CreateRemoteDestination(const quint32 pageNo, Error* error);

    // A stand-alone embedded file (no attachment); never null, with an empty
    // handle on failure.
    EmbedFile* EmbeddFileIntoDoc(const QString& path, Error* error);
    // One row per attachment, in name-tree order.
    QVector<AttachmentTableDataItem*> GetAttachments(Error* error);
    QString GetAttachmentName(DOD::DAL::Attachment::Ptr attachment, Error* error);
    QString GetAttachmentDescription(DOD::DAL::Attachment::Ptr attachment, Error* error);
    // Local time, the PDF date's offset not applied; null when absent.
    QDateTime GetAttachmentModifyDate(DOD::DAL::Attachment::Ptr attachment, Error* error);
    qint64 GetAttachmentSize(DOD::DAL::Attachment::Ptr attachment, Error* error);
    quint32 GetAttachmentCompressedSize(DOD::DAL::Attachment::Ptr /*attachment*/) { return 0; }
    // `changed` is set true whatever happens. A second attachment of the same
    // file name is refused with ERR_OBJECT_ALREADY_EXISTS; deleting a name
    // that is not there changes nothing.
    void AddAttachment(const QString& path, bool& changed, Error* error);
    void DeleteAttachment(QString& name, bool& changed, Error* error);
    // Writes the first attachment called `name` to `targetPath`, replacing a
    // file there. With `temporary` the target must be a file directly in the
    // application's temporary folder (else ERR_WRONG_PARAM, nothing written
    // or listed); it is listed before the export and removed with the
    // document.
    void ExportAttachment(QString name, QString targetPath, bool temporary, Error* error);
    // A file whose password guards only its attachments opens without it;
    // reading or exporting an attachment then fails with
    // ERR_PDF_WRONG_PASSWORD until the password is given here. A wrong one
    // answers false (`error` filled when given) and changes nothing.
    bool AttachmentsLocked() const;
    bool UnlockAttachments(const QString& password, Error* error);

    // The base-font names of the document's fonts, sorted (an empty entry for
    // a font whose name cannot be read), and the system's font names, each
    // logged with its path.
    QStringList GetDocumentFonts(Error* error) const;
    QStringList GetSystemFonts(Error* error) const;

    // Files removed when the document goes (exported attachments).
    void AddTempFile(const QString& path) { m_tempFiles.append(path); }

signals:
    void PageCountChanged(int count);
    void PageContentChanged(quint32 pageNo, QList<QRectF> areas);
    void PagesDeleted(quint32 first, quint32 last);
    void PagesAdded(quint32 first, quint32 last);
    void DocumentSaved();
    void FilePathNameChanged(const QString& filePath);
    void FormFilled();
    void RedoStepsDropped();

private:
    // The path the library opens: the given one, or the private copy of a
    // read-only file.
    QString Probe(const QString& filePath);

    // The library document's lock, inside the document's.
    void LockLibrary() override;
    void UnlockLibrary() override;

    DOD::DAL::Document::Ptr m_document;
    // The handler of an encrypted file, kept for the attachments' password.
    std::shared_ptr<DOD::COS::StandardSecurityHandler> m_securityHandler;
    Renderer* m_renderer = nullptr;
    QList<QString> m_tempFiles;
    bool m_formFilled = false;
};

} // namespace KWB
} // namespace Corvanta
