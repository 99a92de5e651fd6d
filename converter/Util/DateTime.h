#pragma once
// Local time, its text forms, and dates written with slashes read as
// spreadsheet serial dates.

#include <ctime>
#include <string>

namespace Corvanta {
namespace VUD {

// Fills `t` with the current local time; ERR_UNKNOWN when the clock or the
// time-zone conversion fails.
void TimeLocal(std::tm& t);

// "2013-03-05"
std::string Date2String(const std::tm& t);
// "07:05:09"
std::string Time2String(const std::tm& t);

// The spreadsheet serial date (1900 date system) of a text of the form M/D/Y
// (D/M/Y with dayFirst), or -1.
int iDateExcel(int count, const char16_t* units, bool dayFirst);

} // namespace VUD
} // namespace Corvanta
