/*
 * Puts a COS::Document behind the FileEngine interface. Open and Create build the document and
 * wrap it in an engine; from then on the calls are forwarded to m_doc and its results returned
 * unchanged. The engine keeps no state besides that pointer, so numbers, undo steps and the
 * modified flag live in the document alone. Errors thrown by the document pass through to the
 * caller.
 */
#include "DOD/ADP/COSFileEngine.h"

#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

FileEngine::Ptr COSFileEngine::Open(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, std::size_t undoLimit,
                                    const COS::Options& options)
{
    // The document is built before the engine, so if its constructor throws, no engine exists and
    // the caller gets the error.
    return std::make_shared<COSFileEngine>(
        std::make_shared<COS::Document>(std::move(stream), false, std::move(handler), undoLimit, options));
}

FileEngine::Ptr COSFileEngine::Create(IO::Stream::Ptr stream, const COS::PDFFormat& format,
                                      COS::SecurityHandler::Ptr handler, COS::ObjectNumber catalogNum,
                                      COS::GenerationNumber catalogGen, COS::ObjectNumber infoNum,
                                      COS::GenerationNumber infoGen, const std::string& id0, const std::string& id1,
                                      std::size_t undoLimit, const COS::Options& options)
{
    // The argument order differs from this method's own: the document takes a fixed false between
    // the stream and the format. The catalog numbers come before the info numbers in both lists.
    return std::make_shared<COSFileEngine>(
        std::make_shared<COS::Document>(std::move(stream), false, format, std::move(handler), catalogNum, catalogGen,
                                        infoNum, infoGen, id0, id1, undoLimit, options));
}

COSFileEngine::COSFileEngine(std::shared_ptr<COS::Document> document) : m_doc(std::move(document))
{
    // Tests the member, not the parameter: the parameter has been moved from and is null by now.
    // The other methods dereference m_doc without a test and rely on this check.
    if (!m_doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// Uses nothing of this engine, so the new file shares no document with it. Being virtual, it lets
// code that holds just a FileEngine start another file on the same kind of engine.
FileEngine::Ptr COSFileEngine::CreateNew(IO::Stream::Ptr stream, const COS::PDFFormat& format,
                                         COS::SecurityHandler::Ptr handler, COS::ObjectNumber catalogNum,
                                         COS::GenerationNumber catalogGen, COS::ObjectNumber infoNum,
                                         COS::GenerationNumber infoGen, const std::string& id0, const std::string& id1,
                                         std::size_t undoLimit, const COS::Options& options) const
{
    return Create(std::move(stream), format, std::move(handler), catalogNum, catalogGen, infoNum, infoGen, id0, id1,
                  undoLimit, options);
}

void COSFileEngine::GetExistingIndirectObjects(References& out) const
{
    // The two zeros are fixed here; the interface gives its callers no way to choose them.
    m_doc->GetExistingIndirectObjects(out, 0, 0);
}

COS::ObjectNumber COSFileEngine::GetCatalogObjNum() const
{
    // Asked of the document at each call instead of being kept here, so there is no second copy to
    // update when the document changes.
    return m_doc->GetCatalogObjNum();
}

COS::GenerationNumber COSFileEngine::GetCatalogGenNum() const
{
    return m_doc->GetCatalogGenNum();
}

COS::ObjectNumber COSFileEngine::GetDocInfoObjNum() const
{
    return m_doc->GetDocInfoObjNum();
}

COS::GenerationNumber COSFileEngine::GetDocInfoGenNum() const
{
    return m_doc->GetDocInfoGenNum();
}

COS::PDFFormat COSFileEngine::GetFormat() const
{
    return m_doc->GetFormat();
}

void COSFileEngine::GetID(std::string& first, std::string& second) const
{
    m_doc->GetID(first, second);
}

bool COSFileEngine::IsModified() const
{
    return m_doc->IsModified();
}

bool COSFileEngine::CheckIfIndirectObjectExists(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    return m_doc->CheckIfIndirectObjectExists(objNum, genNum);
}

COS::ObjectPtr COSFileEngine::ReadIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    return m_doc->ReadIndirectObject(objNum, genNum);
}

COS::ObjectPtr COSFileEngine::ReadIndirectObjectSkeleton(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    return m_doc->ReadIndirectObjectSkeleton(objNum, genNum);
}

bool COSFileEngine::DecodeIndirectObject(COS::Object& object) const
{
    // Works on the caller's object in place; the bool is the document's own result.
    return m_doc->DecodeIndirectObject(object);
}

bool COSFileEngine::EncodeIndirectObject(COS::Object& object, bool flag) const
{
    return m_doc->EncodeIndirectObject(object, flag);
}

void COSFileEngine::WriteIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                                        const COS::Object& object)
{
    m_doc->WriteIndirectObject(objNum, genNum, object);
}

bool COSFileEngine::Finalize()
{
    return m_doc->Finalize();
}

void COSFileEngine::SwitchStream(IO::Stream::Ptr stream)
{
    // The engine and its document stay the same objects, so references from GetCOSDocument remain
    // valid across the switch.
    m_doc->SwitchStream(std::move(stream));
}

void COSFileEngine::CreateIndirectObject(COS::ObjectNumber& objNum, COS::GenerationNumber& genNum, bool useGiven)
{
    // Both numbers are passed by reference, so what the document stores in them reaches the
    // caller.
    m_doc->CreateIndirectObject(objNum, genNum, useGiven);
}

void COSFileEngine::DeleteIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum)
{
    m_doc->DeleteIndirectObject(objNum, genNum);
}

std::size_t COSFileEngine::TakeSnapshot()
{
    return m_doc->TakeSnapshot();
}

std::size_t COSFileEngine::Undo(bool keepRedo)
{
    // The engine does not count steps itself; the returned value comes from the document, as it
    // does for Redo and TakeSnapshot.
    return m_doc->Undo(keepRedo);
}

std::size_t COSFileEngine::Redo()
{
    return m_doc->Redo();
}

std::size_t COSFileEngine::GetUndoSteps() const
{
    return m_doc->GetUndoSteps();
}

std::size_t COSFileEngine::GetRedoSteps() const
{
    return m_doc->GetRedoSteps();
}

void COSFileEngine::ClearRedoStack()
{
    m_doc->ClearRedoStack();
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
