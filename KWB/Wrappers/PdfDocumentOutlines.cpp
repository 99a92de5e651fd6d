// Bookmarks and destinations, attachments and embedded files, and the font
// lists of PdfDocument.
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/PreviewPanel/Model/AttachmentTableDataItem.h"
#include "KWB/PreviewPanel/Model/BookmarkItemModel.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EmbedFile.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Font.h"

#include <QDir>
#include <QFileInfo>

namespace Corvanta {
namespace KWB {

#define KWB_OUTLINE_SITE KWB_CALL_SITE("KWB/Wrappers/pdfdocument")

namespace {

// Taking the lock needs a non-const document; the cast lets the const getters take it.
Lockable* LockOf(const PdfDocument* doc)
{
    return const_cast<PdfDocument*>(doc);
}

} // namespace

// Lists the top level of the outline only. A document without an outline gives an empty list and
// no error. After a failed read `listed` is false, so kids gathered before the failure are not
// returned.
QVector<BookmarkItemModel*> PdfDocument::GetBookmarks(Error* error) const
{
    DOD::DAL::Outline::Outlines kids;
    const bool listed = Wrappers::Guarded(LockOf(this), KWB_OUTLINE_SITE, error, false, [&] {
        if (const DOD::DAL::Outline::Ptr root = m_document->GetOutlineRoot())
            root->GetKids(kids);
        return true;
    });
    QVector<BookmarkItemModel*> models;
    if (!listed)
        return models;
    auto* self = const_cast<PdfDocument*>(this);
    for (const DOD::DAL::Outline::Ptr& kid : kids)
        models.append(new BookmarkItemModel(kid, self, self));
    return models;
}

// A null root without an error means that the document has no outline. The reset comes first so
// that a failure cannot leave the caller's old root in place.
void PdfDocument::GetBookmarkRoot(DOD::DAL::Outline::Ptr& root, Error* error)
{
    root.reset();
    Wrappers::GuardedVoid(this, KWB_OUTLINE_SITE, error, [&] { root = m_document->GetOutlineRoot(); });
}

void PdfDocument::AddBookmarkRoot(DOD::DAL::Outline::Ptr& root, Error* error)
{
    root.reset();
    Wrappers::GuardedVoid(this, KWB_OUTLINE_SITE, error, [&] { root = m_document->AddOutlineRoot(); });
}

BookmarkItemModel* PdfDocument::AddBookmark(QString title, quint32 pageNo, Error* error)
{
    DOD::DAL::Outline::Ptr root;
    // A failed read has to be kept apart from a missing root: both leave `root` null, but only a
    // missing one may lead to AddBookmarkRoot.
    Error rootError;
    GetBookmarkRoot(root, &rootError);
    if (!rootError.IsEmpty()) {
        if (error)
            *error = rootError;
        return nullptr;
    }
    if (!root)
        AddBookmarkRoot(root, nullptr);
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, static_cast<BookmarkItemModel*>(nullptr), [&] {
        // AddBookmarkRoot was given no error to fill, so its failure shows up here as a null root
        // and is reported as ERR_OBJECT_NOT_FOUND.
        if (!root)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        const DOD::DAL::Outline::Ptr added = root->AddKid(std::uint32_t(pageNo), Util::ToPDLU16(title));
        return new BookmarkItemModel(added, this, this);
    });
}

// Differs from CreateRemoteDestination only in the first flag: false for a page of this document,
// true for a page of another file. A failure gives a null pointer.
DOD::DAL::Destination::Ptr PdfDocument::CreateDestination(const quint32 pageNo, Error* error)
{
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, DOD::DAL::Destination::Ptr(), [&] {
        return std::make_shared<DOD::DAL::Destination>(m_document->GetCore(), false, std::uint32_t(pageNo), false);
    });
}

DOD::DAL::Destination::Ptr PdfDocument::CreateRemoteDestination(const quint32 pageNo, Error* error)
{
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, DOD::DAL::Destination::Ptr(), [&] {
        return std::make_shared<DOD::DAL::Destination>(m_document->GetCore(), true, std::uint32_t(pageNo), false);
    });
}

EmbedFile* PdfDocument::EmbeddFileIntoDoc(const QString& path, Error* error)
{
    const DOD::DAL::EmbeddedFile::Ptr file =
        Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, DOD::DAL::EmbeddedFile::Ptr(),
                          [&] { return m_document->AddEmbeddedFile(Util::ToPDLU8(path)); });
    return new EmbedFile(file, this, this);
}

QVector<AttachmentTableDataItem*> PdfDocument::GetAttachments(Error* error)
{
    DOD::DAL::Document::Attachments list;
    QVector<AttachmentTableDataItem*> rows;
    if (!Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, false, [&] {
            m_document->GetAttachments(list);
            return true;
        }))
        return rows;
    // Errors of single values are dropped: an attachment whose date cannot be read still gets its
    // row, with an invalid date, and a name or size that fails shows as empty or 0.
    for (const DOD::DAL::Attachment::Ptr& attachment : list)
        rows.append(new AttachmentTableDataItem(
            GetAttachmentName(attachment, nullptr), GetAttachmentDescription(attachment, nullptr),
            GetAttachmentModifyDate(attachment, nullptr), GetAttachmentSize(attachment, nullptr),
            GetAttachmentCompressedSize(attachment)));
    return rows;
}

QString PdfDocument::GetAttachmentName(DOD::DAL::Attachment::Ptr attachment, Error* error)
{
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, QString(),
                             [&] { return Util::FromPDLU8(attachment->GetName()); });
}

QString PdfDocument::GetAttachmentDescription(DOD::DAL::Attachment::Ptr attachment, Error* error)
{
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, QString(),
                             [&] { return Util::FromPDLU16(attachment->GetDescription()); });
}

QDateTime PdfDocument::GetAttachmentModifyDate(DOD::DAL::Attachment::Ptr attachment, Error* error)
{
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, QDateTime(), [&] {
        const DOD::DAL::Date date = attachment->GetModDate();
        // The fields are taken as local time, as they stand. An impossible date, such as one with
        // month 0, gives an invalid result, as a failed read does.
        const QDate day(date.GetYear(), date.GetMonth(), date.GetDay());
        const QTime time(date.GetHour(), date.GetMinute(), date.GetSecond(), 0);
        return QDateTime(day, time, Qt::LocalTime);
    });
}

qint64 PdfDocument::GetAttachmentSize(DOD::DAL::Attachment::Ptr attachment, Error* error)
{
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, qint64(0),
                             [&] { return qint64(attachment->GetStreamSize()); });
}

void PdfDocument::AddAttachment(const QString& path, bool& changed, Error* error)
{
    changed = true;
    Wrappers::GuardedVoid(this, KWB_OUTLINE_SITE, error,
                          [&] { m_document->AddAttachment(Util::ToPDLU8(QDir::toNativeSeparators(path))); });
}

void PdfDocument::DeleteAttachment(QString& name, bool& changed, Error* error)
{
    changed = true;
    Wrappers::GuardedVoid(this, KWB_OUTLINE_SITE, error, [&] { m_document->RemoveAttachment(Util::ToPDLU8(name)); });
}

namespace {

// A temporary export goes straight into the application's temporary folder:
// its name (which comes from the PDF) may not lead anywhere else.
bool IsTemporaryTarget(const QString& targetPath)
{
    // With /tmp/app as the folder, /tmp/app/a.txt passes, while /tmp/app/sub/a.txt and
    // /tmp/app/../a.txt do not: the part before the last slash must equal the cleaned folder
    // letter for letter. The target itself is not cleaned, so callers have to build it from the
    // same spelling of the folder.
    const int slash = targetPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    const QString fileName = targetPath.mid(slash + 1);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    const QString folder = QDir::cleanPath(GetTempDirPath());
    // Without the test for an empty folder a target such as /a.txt would match, since nothing
    // stands before its slash.
    return !folder.isEmpty() && targetPath.left(slash) == folder;
}

} // namespace

void PdfDocument::ExportAttachment(QString name, QString targetPath, bool temporary, Error* error)
{
    DOD::DAL::Document::Attachments list;
    Wrappers::GuardedVoid(this, KWB_OUTLINE_SITE, error, [&] {
        // The check runs before the list is read: a refused target leaves the list empty, and the
        // loop below then has nothing to export.
        if (temporary && !IsTemporaryTarget(targetPath))
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
        m_document->GetAttachments(list);
    });
    for (const DOD::DAL::Attachment::Ptr& attachment : list) {
        // The first attachment with this name is exported; later ones of the same name are not
        // reached.
        if (GetAttachmentName(attachment, nullptr) != name)
            continue;
        // Registered before the export, so that a file left behind by a failed export is
        // registered too.
        if (temporary)
            AddTempFile(targetPath);
        Wrappers::GuardedVoid(this, KWB_OUTLINE_SITE, error, [&] { attachment->Export(Util::ToPDLU8(targetPath)); });
        return;
    }
}

bool PdfDocument::AttachmentsLocked() const
{
    // Also false when the document has no security handler or when the query fails.
    return Wrappers::Guarded(LockOf(this), KWB_OUTLINE_SITE, nullptr, false,
                             [&] { return m_securityHandler && m_securityHandler->IsLocked(); });
}

bool PdfDocument::UnlockAttachments(const QString& password, Error* error)
{
    return Wrappers::Guarded(this, KWB_OUTLINE_SITE, error, false, [&] {
        if (!m_securityHandler)
            throw Error(ERR_PDF_WRONG_PASSWORD, __PRETTY_FUNCTION__, __LINE__);
        // The password's bytes as the open takes them.
        const QByteArray bytes = password.toUtf8();
        // A handler that is already unlocked is left alone and the password is not looked at. The
        // byte count is passed along, so a zero byte inside the password does not end it early.
        if (m_securityHandler->IsLocked())
            m_securityHandler->Unlock(std::string(bytes.constData(), std::size_t(bytes.size())));
        return true;
    });
}

QStringList PdfDocument::GetDocumentFonts(Error* error) const
{
    QStringList names;
    Wrappers::GuardedVoid(LockOf(this), KWB_OUTLINE_SITE, error, [&] {
        std::vector<DOD::DAL::Font::Ptr> fonts;
        m_document->GetDocumentFonts(fonts);
        // The inner call names no lock, as the outer one covers the whole loop. Each font has a
        // guarded call of its own, so a name that cannot be read becomes an empty entry and the
        // other fonts still follow.
        for (const DOD::DAL::Font::Ptr& font : fonts)
            names.append(Wrappers::Guarded(nullptr, KWB_OUTLINE_SITE, error, QString(),
                                           [&] { return QString::fromLocal8Bit(font->GetBaseFontName().c_str()); }));
    });
    // Sorted by character code, capitals first: Zapf comes before arial. Fonts of the same name
    // stay in the list more than once.
    names.sort(Qt::CaseSensitive);
    return names;
}

// The fonts are collected in the guarded call and logged after it. Names keep the library's order,
// unlike in GetDocumentFonts, and repeated names are kept.
QStringList PdfDocument::GetSystemFonts(Error* error) const
{
    DOD::DAL::Helpers::Fonts::SystemFontList fonts;
    Wrappers::GuardedVoid(LockOf(this), KWB_OUTLINE_SITE, error, [&] { m_document->GetSystemFonts(fonts); });
    QStringList names;
    for (const auto& font : fonts) {
        const QString name = QString::fromLocal8Bit(font.first.c_str());
        KWB_LOG << Message("Font, Name: ") << Message(name) << Message(" Path: ")
                << Message(Util::FromPDLU8(font.second));
        names.append(name);
    }
    return names;
}

} // namespace KWB
} // namespace Corvanta
