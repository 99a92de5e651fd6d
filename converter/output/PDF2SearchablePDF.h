#pragma once
// The searchable PDF writer: one object copies a PDF document with an
// invisible text layer on the chosen pages.
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;
namespace PDF {
class Document;
}

class PDF2SearchablePDF {
public:
    PDF2SearchablePDF(PDF::Document* document, const std::wstring& path, const std::vector<bool>& pages,
                      ProgressMonitor* monitor);
    virtual ~PDF2SearchablePDF();
    PDF2SearchablePDF(const PDF2SearchablePDF&) = delete;
    PDF2SearchablePDF& operator=(const PDF2SearchablePDF&) = delete;
};

} // namespace VUD
} // namespace Corvanta
