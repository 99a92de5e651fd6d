#pragma once
// Pixmaps and icons from image files, usually the program's embedded
// resources (":/Images/Dialog/HelpButton.svg"). SVG drawings are rendered at
// the device's pixel density; PNG files are loaded as they are.
//
// Every result is a new object that the caller owns; nothing is cached, so
// callers that draw one image repeatedly keep the result. A missing or
// unreadable file is never an error: a missing PNG gives a null pixmap (an
// icon without pixmaps), a missing or invalid SVG a transparent pixmap of
// the size asked for. User-interface thread only.

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace KWB {

// A width × height pixmap (device pixels), transparent, with the SVG
// stretched over all of it (its aspect ratio is not kept). A size of 0 or
// below gives a null pixmap.
std::unique_ptr<QPixmap> RenderSVG(const QString& path, int width, int height);

// The image file as a pixmap. An SVG file (suffix "svg" in any case) is
// rendered at width and height times the device pixel ratio, truncated; the
// size is not used for other files.
std::unique_ptr<QPixmap> GetPixmap(const QString& path, int width, int height);

// The image file as an icon, under the same rule as GetPixmap.
std::unique_ptr<QIcon> GetIcon(const QString& path, int width, int height);

// The icon of windows and the menu bar from `base` + ".png" and
// `base` + ".svg": entries for 16, 18, 32 and 64 logical pixels, each at the
// device pixel ratio; the PNG serves the entry whose device size is its
// width, the SVG is rendered for the others.
std::unique_ptr<QIcon> GetSystemAreaIcon(const QString& base);

// The same icon, made when it is first drawn or asked about (its sizes, a
// pixmap, whether it is null): the icons of menus that are not open cost
// nothing. Copies share the one made. At a device pixel ratio above 1 it is
// made at once (what it answers would depend on the ratio twice).
std::unique_ptr<QIcon> GetDeferredSystemAreaIcon(const QString& base);

// The system-area icons made so far by this process, deferred or not.
std::uint64_t SystemAreaIconsMade();

} // namespace KWB
} // namespace Corvanta
