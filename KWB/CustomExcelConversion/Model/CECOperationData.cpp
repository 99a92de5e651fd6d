/*
 * Defines the constructors and destructors of the two requests that own a ConversionParams; they
 * stand here because deleting the job needs the complete type, which the header only forward
 * declares.
 */
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"

#include "KWB/Conversion/Model/ConversionParams.h"

namespace Corvanta {
namespace KWB {

CECActivateCustomSpreadsheetData::CECActivateCustomSpreadsheetData(ConversionParams* job)
    : CECOperationData(ActivateCustomSpreadsheet), params(job)
{
}

CECActivateCustomSpreadsheetData::~CECActivateCustomSpreadsheetData()
{
    delete params;
}

CECConvertToExcelData::CECConvertToExcelData(ConversionParams* job) : CECOperationData(ConvertToExcel), params(job) {}

CECConvertToExcelData::~CECConvertToExcelData()
{
    delete params;
}

} // namespace KWB
} // namespace Corvanta
