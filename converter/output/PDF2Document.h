#pragma once
// The word-processor, presentation and CAD writer: one object performs one
// whole conversion of the selected pages of a conversion document, in its
// constructor, and is deleted at once.
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2Document {
public:
    // The output type.
    enum ConversionType {
        CT_RTF = 0,
        CT_RTF_Frames = 1,
        CT_DOCX = 2,
        CT_DOCX_Frames = 3,
        CT_DXF = 4,
        CT_DXF_RGB = 5,
        CT_DWG = 6,
        CT_DWG_RGB = 7,
        CT_PPTX = 8,
        CT_ODT = 9,
    };

    // Converts the selected pages of `doc` into the file `path`.
    PDF2Document(Document* doc, const ConversionType type, const std::wstring& path, ProgressMonitor* monitor);
    virtual ~PDF2Document();
    PDF2Document(const PDF2Document&) = delete;
    PDF2Document& operator=(const PDF2Document&) = delete;
};

} // namespace VUD
} // namespace Corvanta
