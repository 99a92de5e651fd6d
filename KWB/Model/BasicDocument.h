#pragma once
// The state every document keeps apart from its engines: the current page,
// the interaction mode and sub-mode, and three paths. The file path is the
// file the user sees; the source file path names a document the application
// created (the file then lives at the temporary file path until it is saved);
// the temporary file path is also the private copy of a read-only file.
//
// It also holds the document's recursive lock (IReadOnlyDoc): a thread that
// holds it locks again by counting, and a Lock that finds the lock free and
// nobody waiting for it takes it at once, without the render thread's
// handover (AboutToWaitForLock and LockedAfterWait are emitted only when the
// lock is held by another thread or waited for). The outermost Lock also
// takes the engine library's lock (LockLibrary) inside the document's, and
// the outermost Unlock lets it go first. AboutToGetLocked, Locked and
// Unlocked are emitted while anything is connected to one of them.

#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QMutex>

#include <atomic>

namespace Corvanta {
namespace KWB {

class BasicDocument : public IReadOnlyDoc {
    Q_OBJECT
public:
    // What the three paths make of a document (GetDocumentFileType).
    enum DocumentFileType {
        OrdinaryFile = 0,      // saved in place
        CreatedNotSaved = 1,   // created from another file, never saved: file path empty
        ReadOnlyTempCopy = 2,  // a read-only file worked on through a private copy
    };

    BasicDocument(const QString& filePath, QObject* parent);
    ~BasicDocument() override;

    quint32 GetCurrentPage() const override { return m_currentPage; }
    void SetCurrentPage(quint32 pageNo) override { m_currentPage = pageNo; }
    QString GetFilePath() const override { return m_filePath; }
    // The last component of the file path (empty for a path ending in "/").
    QString GetFileName() const override;
    QString GetSourceFilePath() const { return m_sourceFilePath; }
    QString GetTempFilePath() const { return m_tempFilePath; }

    DocumentInteractionMode GetDocumentInteractionMode() const { return m_mode; }
    DocumentInteractionSubMode GetDocumentInteractionSubMode() const { return m_subMode; }
    // Stores both and emits DocumentInteractionModeChanged when either
    // differs from the stored pair; otherwise nothing happens.
    void SetDocumentInteractionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    // True in PDFEdit with sub-mode 16, EditAnnotations or
    // EditPageContentAndLayout.
    bool IsModeWithAllowedEditing() const;

    // Decided by which paths are empty alone: empty file path with source
    // and temporary paths set is CreatedNotSaved; file and temporary paths
    // set without a source path is ReadOnlyTempCopy; anything else is
    // OrdinaryFile.
    int GetDocumentFileType() const;

    // True exactly for a CreatedNotSaved document, whatever its undo state.
    virtual bool IsModified() const;

    void Lock() override;
    void Unlock() override;
    bool IsLockedByCurrentThread() const override;
    // Locks as Lock does, except while the document is busy with a long job
    // (a conversion holds it for as long as it runs): then it does not wait
    // for another thread, and false says that nothing is held. A true is
    // matched by one Unlock.
    bool LockUnlessBusy();

signals:
    void DocumentInteractionModeChanged(Corvanta::KWB::DocumentInteractionMode mainMode,
                                        Corvanta::KWB::DocumentInteractionSubMode subMode);

protected:
    // The library's own lock, taken by the outermost Lock once the document's
    // lock is held and let go by the outermost Unlock first; none here.
    virtual void LockLibrary() {}
    virtual void UnlockLibrary() {}
    QMutex* GetLockMutex() { return &m_lockMutex; }

    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

    QString m_filePath;
    QString m_sourceFilePath;
    QString m_tempFilePath;

private:
    quint32 m_currentPage = 1;
    DocumentInteractionMode m_mode = DocumentInteractionMode::ReadOnly;
    DocumentInteractionSubMode m_subMode = DocumentInteractionSubMode::ReadOnly;

    QMutex m_lockMutex;
    // The thread holding the lock, and its depth (changed only by that
    // thread, under the lock).
    std::atomic<Qt::HANDLE> m_lockOwner{nullptr};
    int m_lockDepth = 0;
    // Threads inside Lock that found the lock taken and have not got it yet.
    std::atomic<int> m_lockWaiters{0};
    // Connections to AboutToGetLocked, Locked and Unlocked: an emission with
    // nobody to receive it costs more than the lock itself.
    std::atomic<int> m_lockListeners{0};
};

} // namespace KWB
} // namespace Corvanta
