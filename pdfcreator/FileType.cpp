#include "pdfcreator/FileType.h"

#include "pdfcreator/Util/Path.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace Corvanta {
namespace PCR {

namespace {

struct Association {
    const wchar_t* extension;
    FileType type;
};

const Association s_FileAssociations[] = {
    {L"rtf", FT_RTF},   {L"csv", FT_CSV},  {L"zip", FT_ZIP},   {L"xml", FT_XML},   {L"htm", FT_HTML},
    {L"html", FT_HTML}, {L"rar", FT_RAR},  {L"bmp", FT_BMP},   {L"jpg", FT_JPEG},  {L"jpeg", FT_JPEG},
    {L"jpe", FT_JPEG},  {L"jif", FT_JPEG}, {L"jfif", FT_JPEG}, {L"jfi", FT_JPEG},  {L"gif", FT_GIF},
    {L"png", FT_PNG},   {L"mng", FT_MNG},  {L"jng", FT_JNG},   {L"ico", FT_ICO},   {L"tif", FT_TIFF},
    {L"tiff", FT_TIFF}, {L"tga", FT_TGA},  {L"pcx", FT_PCX},   {L"wbmp", FT_WBMP}, {L"wmf", FT_WMF},
    {L"emf", FT_EMF},   {L"doc", FT_DOC},  {L"docx", FT_DOCX}, {L"wps", FT_WPS},   {L"xls", FT_XLS},
    {L"xlsx", FT_XLSX}, {L"ppt", FT_PPT},  {L"pps", FT_PPS},   {L"pptx", FT_PPTX}, {L"ppsx", FT_PPSX},
    {L"pub", FT_PUB},   {L"prj", FT_PRJ},  {L"odg", FT_ODG},   {L"odf", FT_ODF},   {L"odp", FT_ODP},
    {L"ods", FT_ODS},   {L"odt", FT_ODT},  {L"sxd", FT_SXD},   {L"sxm", FT_SXM},   {L"sxi", FT_SXI},
    {L"sxc", FT_SXC},   {L"sxw", FT_SXW},  {L"sds", FT_SDS},   {L"sda", FT_SDA},   {L"smf", FT_SMF},
    {L"sdd", FT_SDD},   {L"sdc", FT_SDC},  {L"sdw", FT_SDW},   {L"wpd", FT_WPD},
};

// Rows of one group must all match; the first row of a group carries its size.
struct Signature {
    int groupSize;
    long offset;
    std::size_t length;
    const char* bytes;
    FileType type;
};

#define SIG(group, offset, bytes, type)                                                                                \
    {                                                                                                                  \
        group, offset, sizeof(bytes) - 1, bytes, type                                                                  \
    }
const Signature s_FileSignatures[] = {
    SIG(1, 0, "\x7B\x5C\x72\x74\x66\x31", FT_RTF),
    SIG(1, 0, "\x50\x4B\x03\x04", FT_ZIP),
    SIG(1, 0, "\x3C\x3F\x78\x6D\x6C", FT_XML),
    SIG(1, 0, "\x42\x4D", FT_BMP),
    SIG(1, 0, "\xFF\xD8", FT_JPEG),
    SIG(1, 0, "\x47\x49\x46\x38\x37\x61", FT_GIF),
    SIG(1, 0, "\x47\x49\x46\x38\x39\x61", FT_GIF),
    SIG(1, 0, "\x89\x50\x4E\x47\x0D\x0A\x1A", FT_PNG),
    SIG(1, 0, "\x8A\x4D\x4E\x47\x0D\x0A\x1A", FT_MNG),
    SIG(1, 0, "\x8B\x4A\x4E\x47\x0D\x0A\x1A", FT_JNG),
    SIG(1, 0, "\x00\x00\x01\x00", FT_ICO),
    SIG(1, 0, "\x4D\x4D\x00\x2A", FT_TIFF),
    SIG(1, 0, "\x49\x49\x2A\x00", FT_TIFF),
    SIG(1, 0, "\xD7\xCD\xC6\x9A\x00\x00", FT_WMF),
    SIG(1, 0, "\x01\x00\x09\x00\x00\x03", FT_WMF),
    SIG(1, 0, "\x01\x00\x00\x00", FT_EMF),
    SIG(2, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", FT_DOC),
    SIG(2, 512, "\xEC\xA5\xC1\x00", FT_DOC),
    SIG(1, 0, "\x09\x00\x04\x00\x02\x00\x10\x00\x0F\x00\x02\x00\x01\x00", FT_XLS),
    SIG(1, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", FT_OLE),
};
#undef SIG

constexpr std::size_t kSignatureCount = sizeof(s_FileSignatures) / sizeof(s_FileSignatures[0]);

} // namespace

FileType DetectFileTypeByExtension(const std::wstring& path)
{
    if (path.empty() || !FileDirExists(path))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot + 1 == path.size())
        return FT_EMPTY;
    std::wstring extension = path.substr(dot + 1);
    for (wchar_t& c : extension)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    for (const Association& row : s_FileAssociations)
        if (extension == row.extension)
            return row.type;
    return FT_UNKNOWN;
}

FileType DetectFileTypeByContent(const std::wstring& path)
{
    if (path.empty() || !FileDirExists(path))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    TestFile file(path);
    const long size = file.GetFileSize();
    if (size == 0)
        return FT_EMPTY;
    char buffer[16];
    std::size_t row = 0;
    while (row < kSignatureCount) {
        const Signature& first = s_FileSignatures[row];
        bool matched = true;
        for (int k = 0; k < first.groupSize && matched; ++k) {
            const Signature& sig = s_FileSignatures[row + std::size_t(k)];
            matched = size > sig.offset + long(sig.length);
            if (matched) {
                file.ReadData(sig.offset, sig.length, buffer);
                matched = std::memcmp(buffer, sig.bytes, sig.length) == 0;
            }
        }
        if (matched)
            return first.type;
        row += std::size_t(first.groupSize);
    }
    return FT_UNKNOWN;
}

TestFile::TestFile(const std::wstring& path) : m_file(FileOpen(path, L"rb"))
{
    if (!m_file)
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, errno);
}

TestFile::~TestFile()
{
    std::fclose(m_file);
}

long TestFile::GetFileSize()
{
    if (std::fseek(m_file, 0, SEEK_END) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    const long size = std::ftell(m_file);
    if (size < 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    return size;
}

void TestFile::ReadData(long offset, std::size_t length, char* buffer)
{
    if (offset < 0 || length == 0 || !buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (std::fseek(m_file, offset, SEEK_SET) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    if (std::fread(buffer, 1, length, m_file) != length)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
}

} // namespace PCR
} // namespace Corvanta
