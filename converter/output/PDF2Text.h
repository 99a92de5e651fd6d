#pragma once
// The plain-text writer: one object converts the selected pages of a
// conversion document to text, into the file `path` or, for an empty path,
// into `text`.
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2Text {
public:
    PDF2Text(const std::wstring& path, std::wstring& text, Document* doc, ProgressMonitor* monitor);
    virtual ~PDF2Text();
    PDF2Text(const PDF2Text&) = delete;
    PDF2Text& operator=(const PDF2Text&) = delete;
};

} // namespace VUD
} // namespace Corvanta
