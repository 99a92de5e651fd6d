// Opens arbitrary bytes as a PDF conversion document (over a library
// document read from memory) and asks each of its first pages for what the
// interpreter will ask: the page kind, every font, image and form XObject of
// its resources, a small part of each image as a bitmap, and its web links.
// Every failure must be a clean DOD::Error or VUD::Error; time and memory
// per input stay bounded by the source's own limits (page-tree walks, the
// bitmap bound, the caches).

#include "tests/fuzz/FuzzTempDir.h"

#include "converter/Initialize.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Form.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/StringBuffer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Corvanta;

namespace {

// Pages asked about per input, names per resource kind.
constexpr unsigned kMaxPages = 16;
constexpr std::size_t kMaxNames = 64;

// The engines' temporary folders, inside this run's own folder.
bool Start()
{
    const std::string folder = FuzzTest::TempDir("pdfsource-fuzz");
    if (folder.empty())
        return false;
    const std::string dal = folder + "/dal";
    const std::string vud = folder + "/vud";
    std::error_code failed;
    if (!std::filesystem::create_directory(dal, failed) || !std::filesystem::create_directory(vud, failed))
        return false;
    if (DOD::DAL::Initialize({CORVANTA_DATA_DIR}, dal, nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true)
            .Failed())
        return false;
    return !VUD::Initialize({}, VUD::ToWStr(vud), nullptr).Failed();
}

template <typename Map> std::vector<std::string> Names(const Map& entries)
{
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        if (names.size() >= kMaxNames)
            break;
        names.emplace_back(entry.first.begin(), entry.first.end());
    }
    return names;
}

void AskPage(VUD::PDF::Document& document, VUD::PageNumber n)
{
    const std::shared_ptr<VUD::PDF::Page> page = document.GetPDFPage(n);
    page->GetPageKind(nullptr);

    page->LoadResources();
    const std::shared_ptr<VUD::PDF::Resource> resources = page->GetCurrentResources();
    const DOD::ADP::Dictionary_ResourcePtr dictionary = page->GetResources();
    std::vector<std::string> fonts, images, forms;
    if (resources && !dictionary.IsEmpty()) {
        DOD::ADP::Memory::AutoLockPtr pin(dictionary);
        fonts = Names(dictionary->m_Font.Entries);
        images = Names(dictionary->m_XObject.Entries1);
        forms = Names(dictionary->m_XObject.Entries3);
    }
    for (const std::string& name : fonts) {
        const std::shared_ptr<VUD::PDF::Font> font = resources->GetObjectNamedFont(name.c_str());
        if (!font)
            std::abort(); // the fallback answers every font
        font->GetTypeName();
    }
    for (const std::string& name : images) {
        const std::shared_ptr<VUD::PDF::Image> image = resources->GetObjectNamedImage(name.c_str());
        if (!image)
            continue;
        // A corner of at most 64 x 64 pixels, flipped and turned.
        VUD::RectF corner{0, 0, image->width ? 64.0 / image->width : 1.0, image->height ? 64.0 / image->height : 1.0};
        image->GetBitmap(false, 0xFF000000, &corner, true, 90);
    }
    for (const std::string& name : forms)
        resources->GetObjectNamedForm(name.c_str());

    page->Load();
    if (page->LinkAnnotations)
        page->LinkAnnotations->FindHyperLink(100, 100);
    std::vector<DOD::ADP::Dictionary_InteractiveForm_FieldPtr> widgets;
    page->EnumWidgets(widgets);
    page->Flush(true, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = Start();
    if (!started) {
        std::fprintf(stderr, "the engine did not start\n");
        std::abort();
    }
    try {
        // The buffer refers to the bytes; they outlive the document.
        DOD::Std::String bytes(reinterpret_cast<const char*>(data), size);
        auto stream = std::make_shared<DOD::IO::StringBuffer>(bytes);
        auto library =
            std::make_shared<DOD::DAL::Document>(stream, DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
        VUD::PDF::Document document(VUD::Options(), library, false, nullptr);
        const VUD::PageNumber count = document.GetPagesNum();
        for (VUD::PageNumber n = 1; n <= count && n <= kMaxPages; ++n) {
            try {
                AskPage(document, n);
            } catch (const DOD::Error&) {
            } catch (const VUD::Error&) {
            }
        }
        std::vector<VUD::PDF::Document::FieldWidgetPair> pairs;
        if (count > 0)
            document.EnumTerminalFormFields(pairs, 1);
    } catch (const DOD::Error&) {
    } catch (const VUD::Error&) {
    }
    return 0;
}
