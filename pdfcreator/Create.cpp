/*
 * Turns an image file into a PDF with one page for each frame. CreateDirect checks the paths, has
 * AddImageFromFile read the frames and add them to a new document, draws each over a page of its
 * own size, then applies resizing, document information, view settings and encryption before
 * saving. Create is the strict form, which throws where CreateDirect returns false.
 * AddImageFromFile also works alone on a document the caller supplies. Progress goes to the
 * listener between the steps.
 */
#include "pdfcreator/Create.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/ADP/Values.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/ImageToken.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Page.h"
#include "DOD/IO/File.h"
#include "pdfcreator/FileType.h"
#include "pdfcreator/ImageReaders.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/PS2PDF.h"
#include "pdfcreator/PostProcessing.h"
#include "pdfcreator/ProgressListener.h"
#include "pdfcreator/Util/File.h"
#include "pdfcreator/Util/FileSystem.h"
#include "pdfcreator/Util/Path.h"
#include "pdfcreator/Util/StringConv.h"
#include "platform/System/ScopedFd.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace Corvanta {
namespace PCR {

namespace {

using namespace DOD;

// The checks Create and CreateDirect share, in their order.
void CheckPaths(const std::wstring& source, const std::wstring& destination)
{
    // The source is judged first, so when both paths are bad the error is the source's.
    if (source.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!FileDirExists(source))
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE);
    {
        File file(source, false, true, false, true);
        if (file.GetSize() == 0)
            throw Error(ERR_FILE_WRONG_FORMAT, CORVANTA_HERE, 0, "Empty file");
    }
    if (destination.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Refuses before any work is done. The destination may still appear later, which is why the
    // final placing must not replace anything either.
    if (FileDirExists(destination))
        throw Error(ERR_FILE_EXISTS, CORVANTA_HERE);
}

bool IsImageType(FileType type)
{
    return type == FT_BMP || type == FT_JPEG || type == FT_PNG || type == FT_TIFF;
}

// A new image XObject of the frame, not yet filled: size, depth and the
// colour space the document makes for the frame's space.
ADP::Stream_XObject_ImagePtr NewImageStream(DAL::Core& core, const ImageFrame& frame, ADP::ColorSpacePtr space)
{
    ADP::Stream_XObject_ImagePtr image(new ADP::Stream_XObject_Image());
    image->width = frame.width;
    image->height = frame.height;
    image->bitsPerComponent = 8;
    // A colour space passed in wins over the frame's own. The soft mask needs this, as the frame's
    // space describes its colours and not its opacity.
    image->colorSpace = space.IsEmpty() ? core.Colors.CreateColorSpace(frame.colorSpace) : space;
    return image;
}

// Adds the image XObject of one frame to the document: its samples, or a
// JPEG's bytes as stored, with its opacity as a soft mask.
DAL::Image::Ptr AddFrameImage(DAL::Document& document, const ImageFrame& frame)
{
    DAL::Core::Ptr core = document.GetCore();
    DAL::Image::Ptr image;
    if (frame.dct) {
        // The JPEG's bytes are not decoded on this path, so the size and the colour space stated
        // here have to hold by themselves.
        if (frame.width == 0 || frame.height == 0 || !DAL::IsCompatibleColorSpace(frame.colorModel, frame.colorSpace))
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        ADP::Stream_XObject_ImagePtr stream = NewImageStream(*core, frame, ADP::ColorSpacePtr());
        stream->SetStoredData(frame.data, ADP::MakeName("DCTDecode"));
        // Each pair gives the values for the lowest and the highest sample of one channel. 1 0
        // turns the usual 0 1 around, so a stored 0 counts as full ink in all four CMYK channels.
        if (frame.invertedCMYK)
            stream->decode = {1, 0, 1, 0, 1, 0, 1, 0};
        core->TypedDocument.AddNewObject(stream);
        image = std::make_shared<DAL::Image>(core, stream);
    } else {
        image = document.AddImage(frame.width, frame.stride, frame.height, frame.colorModel, frame.colorSpace,
                                  frame.bitsPerComponent, frame.data);
    }
    if (!frame.alpha.empty()) {
        // Opacity takes one byte per pixel: a frame of 100 by 50 needs at least 5000. The product
        // is formed in 64 bits so that it cannot wrap.
        if (frame.alpha.size() < std::uint64_t(frame.width) * frame.height)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        // A soft mask is always in DeviceGray.
        ADP::Stream_XObject_ImagePtr mask =
            NewImageStream(*core, frame, ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY)));
        mask->Data = frame.alpha;
        core->TypedDocument.AddNewObject(mask);
        // The mask is an object of its own, and the image only refers to it. This applies to both
        // kinds of image made above.
        ADP::Stream_XObject_ImagePtr stream = image->GetStream();
        stream.MarkModified();
        stream->sMask = mask;
    }
    return image;
}

} // namespace

void Create(const Options& options, const std::wstring& source, const std::wstring& destination,
            ProgressListener* listener)
{
    CheckPaths(source, destination);
    // False means that the source's extension is not one of the four image types; other failures
    // arrive as exceptions of their own.
    if (!CreateDirect(options, source, destination, listener))
        throw Error(ERR_DOC_PRINT, CORVANTA_HERE);
}

bool CreateDirect(const Options& options, const std::wstring& source, const std::wstring& destination,
                  ProgressListener* listener)
{
    CheckPaths(source, destination);
    // Only the extension is looked at here. A text file named .png passes and is refused with an
    // exception in AddImageFromFile.
    if (!IsImageType(DetectFileTypeByExtension(source)))
        return false;

    ProgressListenerWrapper progress(listener);
    DAL::DocumentOptions documentOptions;
    // The document is built once, saved and dropped, so undo steps would serve nothing.
    documentOptions.MaxUndoSteps = 0;
    documentOptions.DirectFieldValues = false;
    auto document = std::make_shared<DAL::Document>(documentOptions);
    // Held until the function returns. The mutex is recursive, so document calls made below on
    // this thread can take it again.
    std::lock_guard<std::recursive_mutex> lock(document->GetCore()->DocumentLock);

    progress.Report(ProgressListener::MSG_ADDING_IMAGE, true);
    std::vector<DAL::Image::Ptr> images;
    // False asks for all frames, so a TIFF with three images gives three pages.
    AddImageFromFile(document, source, false, images, listener);
    progress.Check(true);

    // Starts at 2 because the loop below takes page 1 from the new document as it is. Three images
    // add pages 2 and 3.
    for (std::uint32_t n = 2; n <= images.size(); ++n)
        document->AddPage(n);
    for (std::uint32_t n = 1; n <= images.size(); ++n) {
        progress.Report(ProgressListener::MSG_DRAWING_IMAGE, true);
        const DAL::Image::Ptr& image = images[n - 1];
        const double width = image->GetWidth();
        const double height = image->GetHeight();
        DAL::Page::Ptr page = document->GetPage(n);
        const DAL::RectangleDoubles box{0, 0, width, height};
        page->SetMediaBox(box);
        page->SetCropBox(box);
        // Drawn first on the page, over the whole of it: one pixel a point.
        const DAL::ImageToken::Ptr token = page->GetContentEditor()->AddImageToken(0, image);
        // PDF draws an image into a square of side 1, and the matrix stretches that to the page:
        // an image of 640 by 480 pixels covers 640 by 480 points from the lower left corner.
        token->SetTransformationMatrix(Matrix(width, 0, 0, height, 0, 0));
    }
    progress.Check(true);

    // Comes after the drawing, when each page has its box and its content.
    ResizePages(options, document, listener);
    progress.Report(ProgressListener::MSG_ADDING_DOC_INFO, true);
    const Options::Document& info = options.GetDocument();
    document->SetTitle(ToU16(info.GetTitle()));
    document->SetAuthor(ToU16(info.GetAuthor()));
    document->SetSubject(ToU16(info.GetSubject()));
    document->SetKeywords(ToU16(info.GetKeywords()));
    progress.Report(ProgressListener::MSG_APPLYING_VIEW_SETTINGS, true);
    AddDisplayOptions(options, document);
    progress.Report(ProgressListener::MSG_ENCRYPTING, true);
    document->Encrypt(CreateSecurityHandler(options, true));
    progress.Report(ProgressListener::MSG_SAVING, true);

    // Saved into a private file first, then placed at the destination whole
    // and without replacing anything.
    int fd = -1;
    // Gives both a name and an open descriptor: SaveTo writes through the name, PlaceNewFile takes
    // the descriptor. The guard is set up before saving, so that an exception there does not leave
    // the temporary file behind.
    const std::wstring saved = CreateTempFile(L"img", L"pdf", fd);
    FileAutoRemove savedGuard(saved);
    Platform::ScopedFd file(fd);
    document->SaveTo(std::make_shared<IO::File>(ToU8(saved), false, false));
    PlaceNewFile(file.Get(), destination);
    return true;
}

void AddImageFromFile(DOD::DAL::Document::Ptr document, const std::wstring& path, bool firstFrameOnly,
                      std::vector<DOD::DAL::Image::Ptr>& images, ProgressListener* listener)
{
    if (!document || path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!FileDirExists(path))
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE);
    // The list is replaced, not extended. If a later frame throws, it holds the images added up to
    // then.
    images.clear();
    ProgressListenerWrapper progress(listener);
    progress.Check(true);

    const FileType type = DetectFileTypeByExtension(path);
    void (*reader)(std::wstring, ImageFrames&) = nullptr;
    // Extension and content must name the same type, so a PNG named .jpg gets no reader. The
    // content is examined only when the extension is that of an image.
    if (IsImageType(type) && DetectFileTypeByContent(path) == type)
        reader = type == FT_BMP ? &ReadBMP : type == FT_JPEG ? &ReadJPG : type == FT_PNG ? &ReadPNG : &ReadTIFF;
    if (!reader)
        throw Error(ERR_FILE_WRONG_FORMAT, CORVANTA_HERE);
    ImageFrames frames;
    reader(path, frames);
    if (frames.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, 0, "No frames to add into the document");
    progress.Check(true);

    for (const ImageFrame& frame : frames) {
        // Keeps the order of the frames, on which CreateDirect relies when it gives image n - 1 to
        // page n.
        images.push_back(AddFrameImage(*document, frame));
        // The reader has already delivered its frames by now; this only limits how many enter the
        // document.
        if (firstFrameOnly)
            break;
    }
}

} // namespace PCR
} // namespace Corvanta
