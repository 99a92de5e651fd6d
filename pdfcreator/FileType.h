#pragma once
// What kind of file an input is, told apart by the file name's extension and
// by signature bytes inside the file. The image road takes JPEG, PNG, TIFF
// and BMP when both agree; the other kinds are recognised but no road of the
// engine takes them.

#include "pdfcreator/Error.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace Corvanta {
namespace PCR {

enum FileType : int {
    FT_UNKNOWN = 0,
    FT_EMPTY = 2,
    FT_RTF = 10,
    FT_CSV = 12,
    FT_ZIP = 103,
    FT_XML = 104,
    FT_HTML = 105,
    FT_RAR = 106,
    FT_BMP = 1000,
    FT_JPEG = 1001,
    FT_GIF = 1002,
    FT_PNG = 1003,
    FT_MNG = 1004,
    FT_JNG = 1005,
    FT_ICO = 1006,
    FT_TIFF = 1007,
    FT_TGA = 1008,
    FT_PCX = 1009,
    FT_WBMP = 1010,
    FT_WMF = 1011,
    FT_EMF = 1012,
    FT_DOC = 2000,
    FT_DOCX = 2001,
    FT_WPS = 2003,
    FT_XLS = 2100,
    FT_XLSX = 2101,
    FT_PPT = 2200,
    FT_PPS = 2201,
    FT_PPTX = 2202,
    FT_PPSX = 2203,
    FT_PUB = 2300,
    FT_PRJ = 2400,
    FT_OLE = 2900,
    FT_ODG = 3000,
    FT_ODF = 3001,
    FT_ODP = 3002,
    FT_ODS = 3003,
    FT_ODT = 3004,
    FT_SXD = 4000,
    FT_SXM = 4001,
    FT_SXI = 4002,
    FT_SXC = 4003,
    FT_SXW = 4004,
    FT_SDS = 5000,
    FT_SDA = 5001,
    FT_SMF = 5002,
    FT_SDD = 5003,
    FT_SDC = 5004,
    FT_SDW = 5005,
    FT_WPD = 6000,
};

// The type of the text after the last "." of the whole path, in ASCII lower
// case: FT_EMPTY without one (or with nothing after it), FT_UNKNOWN for an
// extension no type has. ERR_WRONG_PARAM for an empty path or one naming
// nothing that exists.
FileType DetectFileTypeByExtension(const std::wstring& path);

// The type whose signature the file starts with (a compound file's also at
// offset 512): FT_EMPTY for an empty file, FT_UNKNOWN when none matches. A
// signature matches only a file longer than its end. Reads only the bytes of
// the signatures. ERR_WRONG_PARAM for a path naming nothing; the errors of
// TestFile.
FileType DetectFileTypeByContent(const std::wstring& path);

// A file opened for reading its signature bytes, closed with the object.
class TestFile {
public:
    // ERR_FILE_OPEN when it cannot be opened.
    explicit TestFile(const std::wstring& path);
    ~TestFile();
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    // The length in bytes; ERR_FILE_IO.
    long GetFileSize();
    // Exactly `length` bytes at `offset`: ERR_WRONG_PARAM for a negative
    // offset, no length or no buffer; ERR_FILE_IO when fewer arrive.
    void ReadData(long offset, std::size_t length, char* buffer);

private:
    std::FILE* m_file;
};

} // namespace PCR
} // namespace Corvanta
