#pragma once
// Text between Qt strings and the engines' string kinds. The application
// hands strings to the PDF library and the conversion engine only through
// these functions.
//
// - To...: a Qt string is taken as its code points (an unpaired surrogate
//   becomes U+FFFD), then encoded by the engine's own converter.
// - From...: the engine string is decoded up to its first zero unit, so a
//   string with an embedded zero is cut there. Ill-formed UTF-8 or UTF-16
//   decodes to U+FFFD rather than failing.
// - The byte-string pair uses the C library's current multibyte encoding
//   (setlocale): ToDODStdString writes "?" for a character the encoding
//   cannot hold; FromDODStdString throws KWB::Error (the PDF library's
//   ERR_WRONG_PARAM, mapped) for a byte sequence that is not valid in it.
// - The vector forms append to their target without clearing it.
//
// No state; any thread.

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/StringTypes.h"
#include "converter/StringTypes.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace Util {

DOD::Util::U8String ToPDLU8(const QString& text);
QString FromPDLU8(const DOD::Util::U8String& text);
DOD::Util::U16String ToPDLU16(const QString& text);
QString FromPDLU16(const DOD::Util::U16String& text);

std::string ToDODStdString(const QString& text);
QString FromDODStdString(const std::string& text);

VUD::U8String ToPCVU8(const QString& text);
QString FromPCVU8(const VUD::U8String& text);
VUD::U16String ToPCVU16(const QString& text);
QString FromPCVU16(const VUD::U16String& text);

void ToPDLU16Vector(const QStringList& texts, std::vector<DOD::Util::U16String>& out);
void FromPDLU16Vector(const std::vector<DOD::Util::U16String>& texts, QStringList& out);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
