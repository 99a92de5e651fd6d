#pragma once
// The public handle of one PDF document: creates a new document with one
// empty page or opens one from a byte stream, saves it (stamping its
// modification date when it changed), reports its file identifier, and
// forwards locking and undo to the shared document core.
//
// Callers hold the document lock (Lock, TryLock) around every operation.

#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/DocumentOptions.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Document {
public:
    using Ptr = std::shared_ptr<Document>;
    using ConstPtr = std::shared_ptr<const Document>;

    // A new document in memory with one empty page of the default size.
    explicit Document(const DocumentOptions& options);
    // Opens the PDF in `stream`; the handler may be empty. The file
    // engine's errors pass through (ERR_PDF_WRONG_PASSWORD).
    Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options);
    // Releases the handle's share of the core.
    virtual ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The default page size: 612 x 792 points.
    void InitDefPageDimensions();
    double GetDefPageWidth() const { return m_defPageWidth; }
    double GetDefPageHeight() const { return m_defPageHeight; }

    Core::Ptr GetCore() const { return m_core; }
    bool IsModified() const { return m_core->IsModified(); }
    // Sets "ModDate" to now when the document changed, then saves into its
    // own stream. ERR_NOT_INITIALIZED for a new document not yet written
    // with SaveTo; ERR_INCONSISTENCY when changed and without information
    // dictionary.
    void Save();
    // As Save, into `stream` (empty and writable, checked before anything
    // changes), which the document works on from then on.
    void SaveTo(IO::Stream::Ptr stream);
    // The two parts of the file identifier (empty when the file has none).
    // ERR_PDF_INCOMPATIBLE_VERSION for a PDF 1.0 file.
    void GetID(Std::String& first, Std::String& second) const;

    void Lock() { m_core->Lock(); }
    bool TryLock() { return m_core->TryLock(); }
    void Unlock() { m_core->Unlock(); }

    std::size_t TakeSnapshot() { return m_core->TakeSnapshot(); }
    std::size_t Undo(bool keepRedo) { return m_core->Undo(keepRedo); }
    std::size_t GetUndoSteps() const { return m_core->GetUndoSteps(); }
    std::size_t Redo() { return m_core->Redo(); }
    std::size_t GetRedoSteps() const { return m_core->GetRedoSteps(); }

private:
    Core::Ptr m_core;
    double m_defPageWidth = 612;
    double m_defPageHeight = 792;

    void CreateFirstPage();
    // "ModDate" now, when the document changed.
    void StampModDate(const char* function, unsigned line);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
