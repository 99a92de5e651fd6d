#pragma once
// The XML document writer: one object converts the selected pages of a
// conversion document into one XML file.
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2XML {
public:
    PDF2XML(const std::wstring& path, std::basic_string<unsigned char>& data, Document* doc, ProgressMonitor* monitor);
    virtual ~PDF2XML();
    PDF2XML(const PDF2XML&) = delete;
    PDF2XML& operator=(const PDF2XML&) = delete;
};

} // namespace VUD
} // namespace Corvanta
