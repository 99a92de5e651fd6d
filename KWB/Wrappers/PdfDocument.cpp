#include "KWB/Wrappers/PdfDocument.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Model/LockingLogger.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/IO/File.h"
#include "DOD/IO/ReplacementFile.h"
#include "converter/input/PDF/Document.h"
#include "platform/UserFiles/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/pdfdocument")

namespace {

Lockable* LockOf(const PdfDocument* doc)
{
    return const_cast<PdfDocument*>(doc);
}

std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// What a file newly created at a path the user chose gets: the mode any
// program's new file gets under the process's umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

PdfDocument* PdfDocument::CreateNew(const QString& filePath, const QString& sourceName, const QString& password,
                                    ProgressMonitor* monitor, bool readOnly)
{
    try {
        return new PdfDocument(filePath, sourceName, password, monitor, readOnly);
    } catch (...) {
        throw Wrappers::CaughtError(KWB_SITE, Wrappers::kUnknownExceptionRethrow);
    }
}

PdfDocument::PdfDocument(QString filePath, const QString& sourceName, const QString& password, ProgressMonitor* monitor,
                         bool readOnly)
    : BasicConversionDocument(filePath, nullptr)
{
    m_sourceFilePath = sourceName;
    QString openPath = filePath;
    if (!sourceName.isEmpty()) {
        m_tempFilePath = filePath;
        m_filePath.clear();
    } else if (!readOnly) {
        openPath = Probe(filePath);
    }
    try {
        DOD::DAL::DocumentOptions options;
        options.MaxUndoSteps = 10;
        options.DirectFieldValues = false;
        // The library keeps a security handler it is given as the one to
        // save with, so a file without encryption is opened without one;
        // only a file that asks for one gets the password's handler.
        try {
            m_document = std::make_shared<DOD::DAL::Document>(
                std::make_shared<DOD::IO::File>(Utf8(openPath), false, readOnly), nullptr, options);
        } catch (const DOD::Error& error) {
            if (error.Code() != DOD::ERR_PDF_NO_SEC_HANDLER)
                throw;
            m_securityHandler = std::make_shared<DOD::COS::StandardSecurityHandler>(Utf8(password));
            m_document = std::make_shared<DOD::DAL::Document>(
                std::make_shared<DOD::IO::File>(Utf8(openPath), false, readOnly), m_securityHandler, options);
        }
        // The password lets the conversion open the file again for its page
        // workers while the document is unchanged.
        SetVUDDocument(new VUD::PDF::Document(VUDOptions::GetInstance()->CopyOptions(), m_document, true, monitor,
                                              Utf8(password)));
    } catch (...) {
        // A copy made for this open is of no use to anyone now.
        if (sourceName.isEmpty() && !m_tempFilePath.isEmpty())
            QFile::remove(m_tempFilePath);
        throw;
    }
    LockingLogger::RegisterMutex(GetLockMutex(), QStringLiteral("DOD access mutex"));
    m_renderer = new Renderer(this);
}

QString PdfDocument::Probe(const QString& filePath)
{
    QFile file(filePath);
    // ExistingOnly: a probe never creates a file.
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        file.close();
        return filePath;
    }
    if (file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) {
        const QString copy = KWB::GetTempFilePath(QStringLiteral("tmp"), QStringLiteral("pdf"));
        Platform::NewFileStep step = Platform::NewFileStep::None;
        const int code = Platform::CopyNewFile(Utf8(copy), file.handle(), step);
        file.close();
        if (code != 0)
            throw Error(ERR_FILE_COPY, __PRETTY_FUNCTION__, __LINE__, code, std::strerror(code));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        m_tempFilePath = copy;
        return copy;
    }
    Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfdocument", __LINE__, __PRETTY_FUNCTION__))
        << Message("Not readable:") << Message(filePath);
    return filePath;
}

PdfDocument::~PdfDocument()
{
    DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfdocument", __LINE__, __PRETTY_FUNCTION__);
    if (m_renderer) {
        m_renderer->Stop();
        m_renderer->wait();
    }
    while (!m_tempFiles.isEmpty())
        QFile::remove(m_tempFiles.takeFirst());
    LockingLogger::UnregisterMutex(GetLockMutex());
}

void PdfDocument::LockLibrary()
{
    if (m_document)
        m_document->Lock();
}

void PdfDocument::UnlockLibrary()
{
    if (m_document)
        m_document->Unlock();
}

quint32 PdfDocument::GetPageCount() const
{
    return Wrappers::Guarded(LockOf(this), KWB_SITE, nullptr, quint32(0),
                             [&] { return quint32(m_document->GetPageCount()); });
}

std::shared_ptr<IPage> PdfDocument::GetPage(quint32 pageNo) const
{
    return GetPdfPage(pageNo);
}

std::shared_ptr<PdfPage> PdfDocument::GetPdfPage(quint32 pageNo) const
{
    return Wrappers::Throwing(LockOf(this), KWB_SITE, Wrappers::kUnknownExceptionRethrow, false, [&] {
        auto page =
            std::make_shared<PdfPage>(const_cast<PdfDocument*>(this), m_document->GetPage(pageNo), pageNo, nullptr);
        if (const std::shared_ptr<VUD::Document> vud = GetVUDDocument())
            page->SetVUDPage(vud->GetPage(pageNo));
        return page;
    });
}

bool PdfDocument::IsEncrypted(KWB::Error* error) const
{
    return Wrappers::Guarded(LockOf(this), KWB_SITE, error, false, [&] { return m_document->IsEncrypted(); });
}

void PdfDocument::TakeSnapshot()
{
    Wrappers::Throwing(this, KWB_SITE, Wrappers::kUnknownExceptionRethrow, false, [&] { m_document->TakeSnapshot(); });
}

void PdfDocument::Undo(bool keepRedo)
{
    Wrappers::Throwing(this, KWB_SITE, Wrappers::kUnknownExceptionRethrow, false, [&] { m_document->Undo(keepRedo); });
}

void PdfDocument::Redo()
{
    Wrappers::Throwing(this, KWB_SITE, Wrappers::kUnknownExceptionRethrow, false, [&] { m_document->Redo(); });
}

void PdfDocument::Save()
{
    Wrappers::Throwing(this, KWB_SITE, Wrappers::kUnknownExceptionRethrow, false, [&] { m_document->Save(); });
    m_formFilled = false;
}

bool PdfDocument::IsModified() const
{
    return m_formFilled || BasicDocument::IsModified();
}

void PdfDocument::MarkFormFilled()
{
    m_formFilled = true;
    emit FormFilled();
}

void PdfDocument::PrepareConversionSource(KWB::Error* error)
{
    bool droppedRedo = false;
    Wrappers::GuardedVoid(this, KWB_SITE, error, [&] {
        const DOD::DAL::Core::Ptr core = m_document->GetCore();
        if (core->FormFieldValues.empty())
            return;
        droppedRedo = core->GetRedoSteps() > 0;
        core->WriteFormFieldValues();
        // The engine pages draw their widgets anew from the written fields.
        if (const std::shared_ptr<VUD::Document> vud = GetVUDDocument()) {
            if (!vud->IsCustSpreadsheetModeEnabled())
                vud->FlushAllPages(true, true);
            vud->FlushResources();
        }
    });
    if (droppedRedo)
        emit RedoStepsDropped();
}

void PdfDocument::SaveTo(QString targetPath, KWB::Error* error)
{
    bool saved = false;
    Wrappers::GuardedVoid(nullptr, KWB_SITE, error, [&] {
        // The new file is made for the target (in the folder of the file a
        // link leads to); the library writes it, flushes it and renames it
        // over the target as the last step of the save, and on any failure
        // stays on the document's own file.
        const QByteArray target = QFile::encodeName(targetPath);
        auto file = std::make_shared<DOD::IO::ReplacementFile>(
            std::string(target.constData(), std::size_t(target.size())), NewFileMode());
        {
            ScopedLock lock(this);
            m_document->SaveTo(file);
        }
        saved = true;
    });
    if (!saved)
        return;
    m_formFilled = false;
    if (targetPath != m_filePath) {
        m_filePath = targetPath;
        emit FilePathNameChanged(m_filePath);
    }
    m_sourceFilePath.clear();
    if (!m_tempFilePath.isEmpty()) {
        QFile::remove(m_tempFilePath);
        m_tempFilePath.clear();
    }
}

} // namespace KWB
} // namespace Corvanta
