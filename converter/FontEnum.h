#pragma once
// The installed fonts as the conversion engine sees them, and the choice of
// an installed face for a font of a source document.
//
// FontEnum_Init (run by the engine's start-up) builds one process-wide list
// from the PDF library's index of installed fonts, in that index's order,
// and fills 21 common-font slots (Times New Roman, Arial, Arial Narrow and
// Courier New in four styles, Arial Unicode MS, Symbol, Wingdings 1 to 3).
// A slot whose family is not installed takes the metric-compatible face the
// PDF library's alias table names, under the family's name and with the
// alias's file (Arial Unicode MS keeps the name of its stand-in); the
// Wingdings slots have none. A request names a face by three strings: its
// name, its second name and the path of its file. One lock guards the list;
// every function here takes it for its whole run.

#include "converter/Error.h"
#include "converter/Font.h"

#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

// Builds the list and the slots on the first call and counts every call.
// Lock errors and the PDF library's errors are thrown; an installation
// without any font gives an empty list and empty slots.
void FontEnum_Init();
// Counts one call of FontEnum_Init back; frees nothing (the list stays for
// the life of the process, and the next first call builds over it).
void FontEnum_UnInit();
// Takes every face named exactly `name` out of the list used for matching by
// name; the slots keep theirs.
void FontEnum_EliminateFromMatching(const std::wstring& name);

// The face for a font name: fixed substitutions of the standard names, then
// the face whose name's words best occur in `name`. True when found (then
// the three strings are set). With `keepName`, a name that finds nothing is
// answered with itself as face and second name, and the file of a looser
// match (or `path` as given). ERR_WRONG_PARAM when a substitution names a
// slot before the list is built, ERR_NOT_INITIALIZED when no common family
// is installed at all.
bool FontEnum_GetBestMatch(const std::wstring& name, bool keepName, std::wstring& faceName, std::wstring& secondName,
                           std::wstring& path);

// The face for a font by its flags: fixed pitch, serif or sans slots in the
// font's style (bold: "Bold" in its name), an installed script face for a
// script font, and with `unicodeFace` the Arial Unicode MS slot when filled.
// ERR_WRONG_PARAM for a null font; the slots' errors as above.
void FontEnum_GetBestMatch(const Font* font, bool unicodeFace, std::wstring& faceName, std::wstring& secondName,
                           std::wstring& path);

// An installed face: the name it is written under and its file.
struct FontEnum_Face {
    std::wstring name;
    std::wstring path;
};
// The faces a character that a matched face lacks is looked for among: the
// filled slots' faces (Arial Unicode MS's first, then in slot order), then
// the list in its order; each file once.
std::vector<FontEnum_Face> FontEnum_ListedFaces();

} // namespace VUD
} // namespace Corvanta
