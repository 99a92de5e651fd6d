#include "converter/SkippedContent.h"

#include "converter/Document.h"
#include "converter/Error.h"

#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <new>

namespace Corvanta {
namespace VUD {

bool SkippedContent::Add(PageNumber page, const std::string& kind, std::uint32_t object, std::int32_t code,
                         bool library, std::int32_t zOrder)
{
    if (!m_seen.emplace(page, kind, object, zOrder).second)
        return false;
    if (kind == "page")
        m_pages.insert(page);
    if (m_listed.size() < kMaxListed || Worker) {
        Item item;
        item.page = page;
        item.kind = kind;
        item.object = object;
        item.code = code;
        item.library = library;
        item.zOrder = zOrder;
        m_listed.push_back(item);
    }
    ++m_count;
    return true;
}

namespace {

// The code of a failure and whether it is the document library's.
std::int32_t CodeOf(const std::exception_ptr& error, bool& library)
{
    library = false;
    try {
        std::rethrow_exception(error);
    } catch (const DOD::Error& e) {
        library = true;
        return e.Code();
    } catch (const Error& e) {
        return e.Code();
    } catch (...) {
        // A failure of another kind is listed as ERR_UNKNOWN.
    }
    return ERR_UNKNOWN;
}

} // namespace

bool SkippedContent::Add(PageNumber page, const std::string& kind, std::uint32_t object,
                         const std::exception_ptr& error)
{
    bool library = false;
    const std::int32_t code = CodeOf(error, library);
    return Add(page, kind, object, code, library);
}

bool SkippedContent::IsContained(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const DOD::Error& e) {
        return !DOD::IsMachineFailure(e.Code());
    } catch (const Error& e) {
        switch (e.Code()) {
        case ERR_PDF_STRUCTURE:
        case ERR_PDF_SYNTAX:
        case ERR_PDF_OBJECT_DAMAGED:
        case ERR_PDF_UNSUPPORTED_FEATURE:
        case ERR_CORRUPTED_RESOURCE:
        case ERR_MISSING_RESOURCE:
        case ERR_WRONG_FORMAT:
        case ERR_OBJECT_NOT_FOUND:
        case ERR_IMG_UNRECOGNIZED_FORMAT:
        case ERR_CANNOT_MAP_CHARACTER:
            return true;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

bool SkippedContent::IsPictureRefused(const std::exception_ptr& error)
{
    if (IsContained(error))
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.Code() == ERR_OUT_OF_RANGE || e.Code() == ERR_WRONG_PARAM;
    } catch (...) {
        return false;
    }
}

bool SkippedContent::MakePicture(PageNumber page, std::int32_t zOrder, const std::function<void()>& make)
{
    try {
        make();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!IsPictureRefused(error))
            throw;
        bool library = false;
        const std::int32_t code = CodeOf(error, library);
        Add(page, "image", 0, code, library, zOrder);
        return false;
    }
}

std::string SkippedContent::PageList(const std::function<bool(PageNumber)>& keep) const
{
    std::vector<PageNumber> pages;
    for (const PageNumber page : m_pages)
        if (!keep || keep(page))
            pages.push_back(page);
    std::string out;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += std::to_string(pages[i]);
        if (j == i + 1)
            out += ", " + std::to_string(pages[j]);
        else if (j > i + 1)
            out += "-" + std::to_string(pages[j]);
        i = j + 1;
    }
    return out;
}

std::vector<SkippedContent::Item> SkippedContent::Drain()
{
    std::vector<Item> out;
    out.swap(m_listed);
    return out;
}

void SkippedContent::Throw(const Item& item)
{
    if (item.library)
        throw DOD::Error(static_cast<DOD::ErrorCode>(item.code), CORVANTA_HERE);
    throw Error(static_cast<ErrorCode>(item.code), CORVANTA_HERE);
}

const char* SkippedContent::CodeName(const Item& item)
{
    return item.library ? DOD::GetErrorCodeName(static_cast<DOD::ErrorCode>(item.code))
                        : GetErrorCodeName(static_cast<ErrorCode>(item.code));
}

bool NoSelectedPageReadable(const Document& document)
{
    const SkippedContent& skipped = document.Skipped;
    if (skipped.Worker || skipped.Probes > 0 || skipped.Pages().empty())
        return false;
    if (document.Selections.empty())
        return skipped.Pages().size() >= document.GetPagesNum();
    for (const auto& selected : document.Selections)
        if (!skipped.IsPageSkipped(selected.first))
            return false;
    return true;
}

} // namespace VUD
} // namespace Corvanta
