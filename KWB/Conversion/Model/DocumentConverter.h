#pragma once
// Runs one conversion job against one conversion document: applies the
// user's conversion selection where the format needs it and calls the
// document's conversion call of the job's format.
//
// Output files are staged (KWB/Model/StagedOutput.h): the document writes into a
// private folder beside the job's path under the final names, and only a job
// that ended without error and without a cancel is moved into place. The
// cancel flag of the monitor is read once, after the document's call
// returned; that reading decides the move and is handed to the caller, so a
// cancel pressed after the move cannot report replaced files as cancelled.
// The clipboard format writes no file: its text goes into the job's path.

#include <QObject>

#include <memory>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class ConversionParams;
class ProgressMonitor;
class StagedOutput;
class StagingFolders;

class DocumentConverter : public QObject {
    Q_OBJECT
public:
    DocumentConverter(BasicConversionDocument* document, QObject* parent);
    explicit DocumentConverter(QObject* parent);
    ~DocumentConverter() override = default;

    void SetDocument(BasicConversionDocument* document) { m_document = document; }
    BasicConversionDocument* GetDocument() const { return m_document; }

    // Runs the job; the outcome is the job's error record (and, for the
    // clipboard format, its text). `cancelled`, when given, receives the
    // monitor's cancel flag as read after the conversion call.
    void Convert(ConversionParams* job, ProgressMonitor* monitor, bool* cancelled = nullptr);
    // As Convert, up to the move into place: the staged output of a job that
    // ended without error and without a cancel is handed back for the caller
    // to Commit (null when there is nothing to move). The batch moves one
    // file's output while it converts the next; it passes its staging
    // folders, which the staging is begun in (in memory for the text of a
    // small input).
    std::unique_ptr<StagedOutput> ConvertStaged(ConversionParams* job, ProgressMonitor* monitor,
                                                bool* cancelled = nullptr, StagingFolders* folders = nullptr);

private:
    // The document's conversion call of the job's format, writing to `path`.
    // False for a format without a call.
    bool Dispatch(ConversionParams* job, const QString& path, ProgressMonitor* monitor);

    BasicConversionDocument* m_document;
};

} // namespace KWB
} // namespace Corvanta
