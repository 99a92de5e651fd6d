#pragma once
// The HTML writer: one object converts the selected pages of a conversion
// document into one HTML file (with a folder of pictures).
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2HTML {
public:
    PDF2HTML(const std::wstring& path, std::basic_string<unsigned char>& data, Document* doc, ProgressMonitor* monitor);
    virtual ~PDF2HTML();
    PDF2HTML(const PDF2HTML&) = delete;
    PDF2HTML& operator=(const PDF2HTML&) = delete;
};

} // namespace VUD
} // namespace Corvanta
