#include "pdfcreator/PS2PDF.h"

#include "DOD/DAL/Document.h"
#include "DOD/IO/File.h"
#include "pdfcreator/Ghostscript.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/PostProcessing.h"
#include "pdfcreator/ProgressListener.h"
#include "pdfcreator/Util/File.h"
#include "pdfcreator/Util/FileSystem.h"
#include "pdfcreator/Util/Path.h"
#include "pdfcreator/Util/StringConv.h"
#include "platform/System/ScopedFd.h"
#include "platform/UserFiles/NewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace Corvanta {
namespace PCR {

void PlaceNewFile(int sourceFd, const std::wstring& path)
{
    Platform::NewFileStep failed = Platform::NewFileStep::None;
    const int err = Platform::CopyNewFile(ToU8(path), sourceFd, failed);
    if (err == 0)
        return;
    if (failed == Platform::NewFileStep::Exists)
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, err, ToU8(path));
    throw Error(ERR_FILE_IO, CORVANTA_HERE, err, ToU8(path));
}

void PS2PDF(const Options& options, const std::wstring& input, const std::wstring& output,
            const std::wstring& requiredPath, ProgressListener* listener)
{
    PS2PDFInternal(options, input, output, requiredPath, false, listener);
}

void PS2PDFInternal(const Options& options, const std::wstring& input, const std::wstring& output,
                    const std::wstring& requiredPath, bool useInputInPlace, ProgressListener* listener)
{
    if (input.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!FileDirExists(input))
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE);
    if (output.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (FileDirExists(output))
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, EEXIST, ToU8(output));
    if (!requiredPath.empty() && !FileDirExists(requiredPath))
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE);
    // Nothing is written before Ghostscript is known to be there.
    FindGS();

    ProgressListenerWrapper progress(listener);
    FileAutoRemove inputCopy;
    std::wstring source = input;
    if (!useInputInPlace) {
        source = CopyToTempFile(input, L"", L"ps");
        inputCopy.Attach(source);
    }

    progress.Report(ProgressListener::MSG_GENERATING_PDF, true);
    int pdfFd = -1;
    const std::wstring pdf = CreateTempFile(L"copy", L"pdf", pdfFd);
    FileAutoRemove pdfGuard(pdf);
    ::close(pdfFd);

    ExecuteGS(options, source, pdf, listener);
    progress.Check(true);

    {
        DOD::DAL::DocumentOptions documentOptions;
        documentOptions.MaxUndoSteps = 0;
        documentOptions.DirectFieldValues = false;
        auto stream = std::make_shared<DOD::IO::File>(ToU8(pdf), false, false);
        auto document = std::make_shared<DOD::DAL::Document>(stream, nullptr, documentOptions);
        std::lock_guard<std::recursive_mutex> lock(document->GetCore()->DocumentLock);
        ResizePages(options, document, listener);
        progress.Report(ProgressListener::MSG_APPLYING_VIEW_SETTINGS, true);
        AddDisplayOptions(options, document);
        progress.Report(ProgressListener::MSG_ENCRYPTING, true);
        document->Encrypt(CreateSecurityHandler(options, true));
        if (listener)
            listener->Report(ProgressListener::MSG_SAVING);
        document->Save();
    }

    Platform::ScopedFd finished(::open(ToU8(pdf).c_str(), O_RDONLY | O_CLOEXEC));
    if (finished.Get() < 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    PlaceNewFile(finished.Get(), output);
}

} // namespace PCR
} // namespace Corvanta
