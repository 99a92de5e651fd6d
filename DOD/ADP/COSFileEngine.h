/*
 * Declares the engine that lets typed code reach a COS::Document through the FileEngine interface.
 * An engine comes from Open for an existing file, from Create or CreateNew for a new one, or from
 * the constructor for a document already at hand. The overrides then act on that one document,
 * which the engine holds by shared pointer.
 */
#pragma once
// The typed document's file engine: a COS::Document.

#include "DOD/ADP/FileEngine.h"
#include "DOD/COS/Document.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class COSFileEngine : public FileEngine {
public:
    // Opens the PDF file in `stream` (tolerant).
    static Ptr Open(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, std::size_t undoLimit,
                    const COS::Options& options);
    // Starts a new file in the empty, writable `stream`.
    static Ptr Create(IO::Stream::Ptr stream, const COS::PDFFormat& format, COS::SecurityHandler::Ptr handler,
                      COS::ObjectNumber catalogNum, COS::GenerationNumber catalogGen, COS::ObjectNumber infoNum,
                      COS::GenerationNumber infoGen, const std::string& id0, const std::string& id1,
                      std::size_t undoLimit, const COS::Options& options);

    // ERR_WRONG_PARAM for a null document. The document is shared, not copied, so changes made
    // through another holder of it show here too.
    explicit COSFileEngine(std::shared_ptr<COS::Document> document);

    // The reference is valid while some holder keeps the document alive; it does not extend the
    // document's life. Changes made through it bypass the engine but act on the same document.
    COS::Document& GetCOSDocument() const { return *m_doc; }

    // Same arguments as the static Create, to which it forwards; this engine is left untouched.
    Ptr CreateNew(IO::Stream::Ptr stream, const COS::PDFFormat& format, COS::SecurityHandler::Ptr handler,
                  COS::ObjectNumber catalogNum, COS::GenerationNumber catalogGen, COS::ObjectNumber infoNum,
                  COS::GenerationNumber infoGen, const std::string& id0, const std::string& id1, std::size_t undoLimit,
                  const COS::Options& options) const override;

    void GetExistingIndirectObjects(References& out) const override;
    COS::ObjectNumber GetCatalogObjNum() const override;
    COS::GenerationNumber GetCatalogGenNum() const override;
    COS::ObjectNumber GetDocInfoObjNum() const override;
    COS::GenerationNumber GetDocInfoGenNum() const override;
    COS::PDFFormat GetFormat() const override;
    void GetID(std::string& first, std::string& second) const override;
    bool IsModified() const override;

    bool CheckIfIndirectObjectExists(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const override;
    COS::ObjectPtr ReadIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const override;
    COS::ObjectPtr ReadIndirectObjectSkeleton(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const override;
    bool DecodeIndirectObject(COS::Object& object) const override;
    bool EncodeIndirectObject(COS::Object& object, bool flag) const override;

    // The numbers are in and out parameters, so they must be variables of the caller, not
    // constants.
    void CreateIndirectObject(COS::ObjectNumber& objNum, COS::GenerationNumber& genNum, bool useGiven) override;
    void DeleteIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum) override;
    void WriteIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                             const COS::Object& object) override;
    bool Finalize() override;
    void SwitchStream(IO::Stream::Ptr stream) override;

    std::size_t TakeSnapshot() override;
    std::size_t Undo(bool keepRedo) override;
    std::size_t Redo() override;
    std::size_t GetUndoSteps() const override;
    std::size_t GetRedoSteps() const override;
    void ClearRedoStack() override;

private:
    // Never null after construction. Constness ends at the pointer: const methods can still call
    // non-const methods of the document.
    std::shared_ptr<COS::Document> m_doc;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
