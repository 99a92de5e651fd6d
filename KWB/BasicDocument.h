#pragma once
// The state every document keeps apart from its engines: the current page,
// the interaction mode and sub-mode, and three paths. The file path is the
// file the user sees; the source file path names a document the application
// created (the file then lives at the temporary file path until it is saved);
// the temporary file path is also the private copy of a read-only file.

#include "KWB/IReadOnlyDoc.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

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

signals:
    void DocumentInteractionModeChanged(Corvanta::KWB::DocumentInteractionMode mainMode,
                                        Corvanta::KWB::DocumentInteractionSubMode subMode);

protected:
    QString m_filePath;
    QString m_sourceFilePath;
    QString m_tempFilePath;

private:
    quint32 m_currentPage = 1;
    DocumentInteractionMode m_mode = DocumentInteractionMode::ReadOnly;
    DocumentInteractionSubMode m_subMode = DocumentInteractionSubMode::ReadOnly;
};

} // namespace KWB
} // namespace Corvanta
