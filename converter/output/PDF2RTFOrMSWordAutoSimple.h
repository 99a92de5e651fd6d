#pragma once
// The simple RTF writer: one object converts the selected pages of a
// conversion document into one RTF file.
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2RTFOrMSWordAutoSimple {
public:
    // The output variant.
    enum ConversionType {
        RTF = 0,        // flowing text
        MSWordAuto = 1, // a positioned frame per text block
    };

    PDF2RTFOrMSWordAutoSimple(Document* doc, ConversionType type, const std::wstring& path, ProgressMonitor* monitor);
    virtual ~PDF2RTFOrMSWordAutoSimple();
    PDF2RTFOrMSWordAutoSimple(const PDF2RTFOrMSWordAutoSimple&) = delete;
    PDF2RTFOrMSWordAutoSimple& operator=(const PDF2RTFOrMSWordAutoSimple&) = delete;
};

} // namespace VUD
} // namespace Corvanta
