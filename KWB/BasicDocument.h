#pragma once
// The state every document keeps apart from its engines: the current page,
// the interaction mode and sub-mode, and three paths. The file path is the
// file the user sees; the source file path names a document the application
// created (the file then lives at the temporary file path until it is saved);
// the temporary file path is also the private copy of a read-only file.

#include "KWB/IReadOnlyDoc.h"

namespace Corvanta {
namespace KWB {

class BasicDocument : public IReadOnlyDoc {
    Q_OBJECT
public:
    BasicDocument(const QString& filePath, QObject* parent);
    ~BasicDocument() override;

    quint32 GetCurrentPage() const override { return m_currentPage; }
    void SetCurrentPage(quint32 pageNo) override { m_currentPage = pageNo; }
    QString GetFilePath() const override { return m_filePath; }
    // The last component of the file path.
    QString GetFileName() const override;
    QString GetSourceFilePath() const { return m_sourceFilePath; }
    QString GetTempFilePath() const { return m_tempFilePath; }
    quint32 GetInteractionMode() const { return m_mode; }
    quint32 GetInteractionSubMode() const { return m_subMode; }

    // True for a document not yet saved under a name of its own: no file
    // path, but a source and a temporary file.
    virtual bool IsModified() const;

protected:
    QString m_filePath;
    QString m_sourceFilePath;
    QString m_tempFilePath;

private:
    quint32 m_currentPage = 1;
    quint32 m_mode = 8;
    quint32 m_subMode = 4096;
};

} // namespace KWB
} // namespace Corvanta
