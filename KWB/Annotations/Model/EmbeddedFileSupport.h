#pragma once
// What the file-attachment, sound and movie models share: the icon setter
// habit, embedding a disk file and exporting the embedded one.

#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class PdfDocument;

namespace Annotations {

// The icon setter of the three models: an icon equal to the current one is
// only announced when `announce` is set; another one with a PDF name
// (`name` not null) is written by `write` under the document's lock and
// announced when the write succeeded; one without a name changes nothing.
template <typename Icon, typename Write, typename Announce>
void SetIconHabit(Lockable* document, const Wrappers::CallSite& site, Icon current, Icon icon, bool announce,
                  const char* name, Write&& write, Announce&& emitChange)
{
    if (icon == current) {
        if (announce)
            emitChange(icon);
        return;
    }
    if (!name)
        return;
    const bool written = Wrappers::Guarded(document, site, nullptr, false, [&] {
        write(std::string(name));
        return true;
    });
    if (written)
        emitChange(icon);
}

// Embeds the file at `path` through `embed` (given the path as UTF-16)
// under the document's lock; false after a failure, which is logged and
// leaves the annotation as it was.
template <typename Embed>
bool EmbedFile(Lockable* document, const Wrappers::CallSite& site, const QString& path, Embed&& embed)
{
    return Wrappers::Guarded(document, site, nullptr, false, [&] {
        embed(Util::ToPDLU16(path));
        return true;
    });
}

// Writes the embedded data to `path` through `write` (given the path as
// UTF-8) under the document's lock; true only when the library reports the
// file written. A failure is logged and stored in `error` (when given); the
// library leaves a file at the path as it was.
template <typename Write>
bool ExportFile(Lockable* document, const Wrappers::CallSite& site, const QString& path, Error* error, Write&& write)
{
    if (path.isEmpty())
        return false;
    return Wrappers::Guarded(document, site, error, false, [&] {
        write(Util::ToPDLU8(path));
        return true;
    });
}

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
