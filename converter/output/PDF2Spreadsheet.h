#pragma once
// The spreadsheet writer: turns the selected pages of a conversion document
// into spreadsheet cells, one conversion job per object.
//
// Only the structure calculation of the custom spreadsheet mode exists so
// far, without the column analysis: every listed section that has no column
// lines becomes a skipped section, the even-page shift stays as it is and the
// monitor can cancel. Every output form fails with ERR_NOT_IMPLEMENTED.

#include "converter/Types.h"

#include <cstddef>
#include <set>
#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2Spreadsheet {
public:
    // What one conversion produces.
    enum ConversionType {
        CT_MSExcel21 = 0,
        CT_CSV = 1,
        CT_OOoCalc = 2,
        CT_MSExcel2007 = 3, // also the kind of the structure calculation
        CT_TablePreview = 4,
    };

    // The sections whose column lines the structure calculation finds (all
    // when empty), and whether it works over the whole width instead of
    // between a table's skipped margins.
    struct CSCalcParams {
        std::set<std::size_t> sections;
        bool recalcPadding = false;
    };

    // ERR_WRONG_PARAM for a null document.
    explicit PDF2Spreadsheet(Document* doc);
    ~PDF2Spreadsheet();
    PDF2Spreadsheet(const PDF2Spreadsheet&) = delete;
    PDF2Spreadsheet& operator=(const PDF2Spreadsheet&) = delete;

    // With `structureOnly` in the custom spreadsheet mode: the structure
    // calculation over `range` ((0, 0): every page), written into the
    // records of the ranges it covers; ERR_WRONG_PARAM for pages the
    // document lacks, ERR_ABORTED when the monitor cancels. Any other
    // call is an output conversion: ERR_NOT_IMPLEMENTED.
    void Conversion_Excel_Auto21(ProgressMonitor* monitor, const std::wstring& path, std::wstring& text, Table& table,
                                 ConversionType type, const PageRange& range, bool structureOnly,
                                 const CSCalcParams& params);
    // XML Spreadsheet 2003: ERR_NOT_IMPLEMENTED.
    void Conversion_FixedPosSize_2_Excel_2003(const std::wstring& path, ProgressMonitor* monitor);

private:
    Document* m_doc;
};

} // namespace VUD
} // namespace Corvanta
