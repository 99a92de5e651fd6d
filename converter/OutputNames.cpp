// The names a conversion writes, for the writers and for the callers that ask
// before replacing files.

#include "converter/OutputNames.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Util/StringConv.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace VUD {

namespace {

// Works out the paths a conversion writes by sorting each format into one of four naming patterns,
// then building names from the chosen path's folder and base. The list function and the
// single-page function share one page-name builder, so a page gets the same name from both. Both
// split the path first or after their own checks, and throw ERR_WRONG_PARAM before any name is
// returned. The other half reads an existing companion folder and accepts it only while each entry
// fits the writers' naming pattern. No state is kept between calls.
enum class Kind { Single, Companion, PageFiles, AllPages };

// A format without a case here falls to Single, so its chosen path is used unchanged.
Kind KindOf(OutputFormat format)
{
    switch (format) {
    case OutputFormat::HTML:
    case OutputFormat::XMLDocument:
        return Kind::Companion;
    case OutputFormat::DXF:
    case OutputFormat::DWG:
    case OutputFormat::BMP:
    case OutputFormat::JPEG:
    case OutputFormat::GIF:
    case OutputFormat::TIFF:
    case OutputFormat::PNG:
        return Kind::PageFiles;
    case OutputFormat::MultiPageGIF:
    case OutputFormat::MultiPageTIFF:
        return Kind::AllPages;
    default:
        return Kind::Single;
    }
}

// Decides who may have an index page. It cuts across Kind: DXF and DWG write page files but are
// left out, while the multi-page formats are included.
bool IsImageFormat(OutputFormat format)
{
    switch (format) {
    case OutputFormat::BMP:
    case OutputFormat::JPEG:
    case OutputFormat::GIF:
    case OutputFormat::MultiPageGIF:
    case OutputFormat::TIFF:
    case OutputFormat::MultiPageTIFF:
    case OutputFormat::PNG:
        return true;
    default:
        return false;
    }
}

// "N" digits, at least one.
bool AllDigits(const std::string& text)
{
    // The empty test is needed because all_of is true for an empty range; without it "image.jpg"
    // would pass as a numbered picture.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool IsCompanionEntryName(const std::string& name)
{
    if (name == "wz_jsgraphics.js")
        return true;
    const std::string jpg = ".jpg";
    if (name.size() <= jpg.size() || name.compare(name.size() - jpg.size(), jpg.size(), jpg) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - jpg.size());
    // For "image12.jpg" the stem is "image12" and the rest "12" passes; "image1a.jpg" fails. The
    // substr runs only after the prefix matched, so its start is within the stem.
    for (const std::string prefix : {"image", "background"})
        if (stem.compare(0, prefix.size(), prefix) == 0 && AllDigits(stem.substr(prefix.size())))
            return true;
    return false;
}

// Each format that KindOf puts in PageFiles or AllPages needs a case here, or its names would end
// in a bare dot.
std::wstring GetOutputExtension(OutputFormat format)
{
    switch (format) {
    case OutputFormat::DXF:
        return L"dxf";
    case OutputFormat::DWG:
        return L"dwg";
    case OutputFormat::BMP:
        return L"bmp";
    case OutputFormat::JPEG:
        return L"jpg";
    case OutputFormat::GIF:
    case OutputFormat::MultiPageGIF:
        return L"gif";
    case OutputFormat::TIFF:
    case OutputFormat::MultiPageTIFF:
        return L"tif";
    case OutputFormat::PNG:
        return L"png";
    default:
        return std::wstring();
    }
}

namespace {

// The chosen path's folder part (with its "/", empty when none) and base.
void SplitChosenPath(const std::wstring& path, std::wstring& folder, std::wstring& base)
{
    if (path.empty() || path.back() == L'/')
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::size_t slash = path.rfind(L'/');
    // Keeps the slash, so folder + base joins directly: "/a.png" gives "/" and "a".
    folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    const std::wstring file = path.substr(folder.size());
    if (file == L"." || file == L"..")
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Up to the last dot; a name whose only dot leads it is its own base.
    const std::size_t dot = file.rfind(L'.');
    base = dot == std::wstring::npos || dot == 0 ? file : file.substr(0, dot);
}

// Does no checks itself; callers pass a page from 1 to pageCount.
std::wstring PageFileName(OutputFormat format, PageNumber pageCount, PageNumber page, const std::wstring& folder,
                          const std::wstring& base)
{
    const std::wstring extension = GetOutputExtension(format);
    if (pageCount == 1)
        return folder + base + L"." + extension;
    const std::size_t digits = format == OutputFormat::DXF ? 0 : std::to_wstring(pageCount).size();
    std::wstring number = std::to_wstring(page);
    // The guard also keeps the unsigned subtraction from wrapping: for DXF digits is 0 and nothing
    // is padded. Page 12 of 1000 has 2 of 4 digits and becomes "0012".
    if (number.size() < digits)
        number.insert(0, digits - number.size(), L'0');
    return folder + base + L"_" + number + L"." + extension;
}

} // namespace

std::wstring GetPageFileName(OutputFormat format, PageNumber pageCount, PageNumber page, const std::wstring& path)
{
    if (KindOf(format) != Kind::PageFiles || page == 0 || page > pageCount)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::wstring folder, base;
    SplitChosenPath(path, folder, base);
    return PageFileName(format, pageCount, page, folder, base);
}

OutputNameList GetOutputNames(OutputFormat format, PageNumber pageCount, const std::vector<PageNumber>& pages,
                              const std::wstring& path, bool htmlIndex)
{
    std::wstring folder, base;
    // Split even for single-file formats, which don't use the parts, because the split rejects
    // unusable paths.
    SplitChosenPath(path, folder, base);
    if (pageCount == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OutputNameList names;
    switch (KindOf(format)) {
    case Kind::Single:
        names.push_back({path, false});
        break;
    case Kind::Companion:
        names.push_back({path, false});
        names.push_back({folder + base + L"_files", true});
        break;
    case Kind::AllPages:
        names.push_back({folder + base + L"." + GetOutputExtension(format), false});
        break;
    case Kind::PageFiles: {
        std::vector<PageNumber> numbers;
        for (PageNumber n : pages)
            if (n >= 1 && n <= pageCount)
                numbers.push_back(n);
        // Sorted first because unique drops only adjacent duplicates: pages 3, 1, 3, 9 of 5 become
        // 1, 3.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        // The page mark lets OutputStaging report a taken page name with ERR_FILE_CREATE instead
        // of ERR_FILE_SAVE.
        for (PageNumber n : numbers)
            names.push_back({PageFileName(format, pageCount, n, folder, base), false, true});
        break;
    }
    }
    if (htmlIndex && IsImageFormat(format))
        names.push_back({folder + base + L".htm", false});
    return names;
}

OutputNameList GetOutputNames(const Document& doc, OutputFormat format, const std::wstring& path, bool htmlIndex)
{
    std::vector<PageNumber> pages;
    // Keys go in unfiltered; the overload called below drops those out of range and orders them.
    for (const auto& entry : doc.Selections)
        pages.push_back(entry.first);
    return GetOutputNames(format, doc.GetPagesNum(), pages, path, htmlIndex);
}

bool IsReplaceableCompanionFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    // O_NOFOLLOW refuses a link as the last path component, and O_DIRECTORY refuses a plain file.
    const int fd = ::open(ToU8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    // fdopendir takes over the descriptor only on success, so here it must still be closed by
    // hand.
    if (!dir) {
        ::close(fd);
        return false;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is reset each round because the ENOENT case below leaves it set.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        // Reaching the end without an objection means yes, so an empty folder is replaceable.
        if (!entry)
            return errno == 0;
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!IsCompanionEntryName(name))
            return false;
        // A picture that another conversion of the base name takes out
        // while the folder is read was the writers' file: it is gone, not
        // the user's.
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return false;
        }
        // The name alone is not enough: a subfolder or link called "image1.jpg" is refused here,
        // since the link was not followed above.
        if (!S_ISREG(info.st_mode))
            return false;
    }
}

} // namespace VUD
} // namespace Corvanta
