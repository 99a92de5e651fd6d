#pragma once
// What the typed document asks of the file engine behind it: reading,
// numbering, writing and undo of object versions. COSFileEngine puts a
// COS::Document behind it; tests may put a model of their own.

#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/COS/Document.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/IO/Stream.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class FileEngine {
public:
    using Ptr = std::shared_ptr<FileEngine>;
    using ConstPtr = std::shared_ptr<const FileEngine>;
    using References = std::vector<std::pair<COS::ObjectNumber, COS::GenerationNumber>>;

    virtual ~FileEngine() = default;

    // A new engine creating a file on the empty, writable `stream` (a full
    // rewrite), of the same kind as this one.
    virtual Ptr CreateNew(IO::Stream::Ptr stream, const COS::PDFFormat& format, COS::SecurityHandler::Ptr handler,
                          COS::ObjectNumber catalogNum, COS::GenerationNumber catalogGen, COS::ObjectNumber infoNum,
                          COS::GenerationNumber infoGen, const std::string& id0, const std::string& id1,
                          std::size_t undoLimit, const COS::Options& options) const = 0;

    // Every object in use, in table order.
    virtual void GetExistingIndirectObjects(References& out) const = 0;
    virtual COS::ObjectNumber GetCatalogObjNum() const = 0;
    virtual COS::GenerationNumber GetCatalogGenNum() const = 0;
    virtual COS::ObjectNumber GetDocInfoObjNum() const = 0;
    virtual COS::GenerationNumber GetDocInfoGenNum() const = 0;
    virtual COS::PDFFormat GetFormat() const = 0;
    virtual void GetID(std::string& first, std::string& second) const = 0;
    virtual bool IsModified() const = 0;

    virtual bool CheckIfIndirectObjectExists(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const = 0;
    // The object as stored, decrypted; a stream's data still encoded.
    virtual COS::ObjectPtr ReadIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const = 0;
    virtual COS::ObjectPtr ReadIndirectObjectSkeleton(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const = 0;
    virtual bool DecodeIndirectObject(COS::Object& object) const = 0;
    virtual bool EncodeIndirectObject(COS::Object& object, bool flag) const = 0;

    virtual void CreateIndirectObject(COS::ObjectNumber& objNum, COS::GenerationNumber& genNum, bool useGiven) = 0;
    virtual void DeleteIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum) = 0;
    // Takes `object` as the new version of the number for the next Finalize.
    virtual void WriteIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                                     const COS::Object& object) = 0;
    // Appends what changed as an incremental update and drops the engine's
    // undo steps; false when nothing changed.
    virtual bool Finalize() = 0;
    // Copies the file into the empty, writable `stream` and goes on there.
    virtual void SwitchStream(IO::Stream::Ptr stream) = 0;

    virtual std::size_t TakeSnapshot() = 0;
    virtual std::size_t Undo(bool keepRedo) = 0;
    virtual std::size_t Redo() = 0;
    virtual std::size_t GetUndoSteps() const = 0;
    virtual std::size_t GetRedoSteps() const = 0;
    virtual void ClearRedoStack() = 0;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
