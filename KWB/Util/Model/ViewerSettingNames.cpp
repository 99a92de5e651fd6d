/*
 * Turns viewer setting values into the names shown to the user, and checks while compiling that
 * the page modes and layouts carry the PDF library's numbers. Each getter keeps a table of
 * untranslated names and passes it to NameOf, which takes the value as the index and translates
 * the entry found. The rows must therefore stay in the order of the enumerators.
 */
#include "KWB/Util/Model/ViewerSettingNames.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_ViewerPreferences.h"

#include <QObject>

namespace Corvanta {
namespace KWB {
namespace Util {
namespace {

// The application passes these values to the PDF library unconverted.
template <typename A, typename B> constexpr bool Same(A a, B b)
{
    // Comparing as int allows two different enumeration types, scoped ones included, to be set
    // side by side.
    return static_cast<int>(a) == static_cast<int>(b);
}
using Catalog = DOD::ADP::Dictionary_Catalog;
using NonFullScreen = DOD::ADP::Dictionary_ViewerPreferences::NonFullScreenPageMode;
// If either side is renumbered the build stops here, before a wrong page mode could be written
// into a document.
static_assert(Same(PageModeUseNone, Catalog::MODE_USE_NONE) && Same(PageModeUseOutlines, Catalog::MODE_USE_OUTLINES) &&
                  Same(PageModeUseThumbs, Catalog::MODE_USE_THUMBS) &&
                  Same(PageModeFullScreen, Catalog::MODE_FULL_SCREEN) && Same(PageModeUseOC, Catalog::MODE_USE_OC) &&
                  Same(PageModeUseAttachments, Catalog::MODE_USE_ATTACHMENTS),
              "page modes are numbered as the library's");
static_assert(Same(PageLayoutSinglePage, Catalog::LAYOUT_SINGLE_PAGE) &&
                  Same(PageLayoutOneColumn, Catalog::LAYOUT_ONE_COLUMN) &&
                  Same(PageLayoutTwoColumnLeft, Catalog::LAYOUT_TWO_COLUMN_LEFT) &&
                  Same(PageLayoutTwoColumnRight, Catalog::LAYOUT_TWO_COLUMN_RIGHT) &&
                  Same(PageLayoutTwoPageLeft, Catalog::LAYOUT_TWO_PAGE_LEFT) &&
                  Same(PageLayoutTwoPageRight, Catalog::LAYOUT_TWO_PAGE_RIGHT),
              "page layouts are numbered as the library's");
// These numbers differ from the catalog's page modes: optional content is 3 here and 4 there, so
// the two enumerations cannot stand in for each other.
static_assert(Same(NonFullScreenUseNone, NonFullScreen::UseNone) &&
                  Same(NonFullScreenUseOutlines, NonFullScreen::UseOutlines) &&
                  Same(NonFullScreenUseThumbs, NonFullScreen::UseThumbs) &&
                  Same(NonFullScreenUseOC, NonFullScreen::UseOC),
              "non-full-screen page modes are numbered as the library's");

// N is deduced from the table, so the upper bound follows when a row is added.
template <std::size_t N> QString NameOf(const char* const (&names)[N], int value)
{
    // With six names, 5 is the last valid value; 6 and -1 both give "Undefined".
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return QObject::tr("Undefined");
    // Translating at each call means that a translator installed later takes effect the next time
    // a name is fetched.
    return QObject::tr(names[value]);
}

} // namespace

QString GetPageModeString(PdfPageMode mode)
{
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; its context must match that
    // of QObject::tr in NameOf, or the lookup finds nothing.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("QObject", "Normal View"),
        QT_TRANSLATE_NOOP("QObject", "Outline Panel"),
        QT_TRANSLATE_NOOP("QObject", "Thumbnail Panel"),
        QT_TRANSLATE_NOOP("QObject", "Full Screen"),
        QT_TRANSLATE_NOOP("QObject", "Optional Content Group Panel"),
        QT_TRANSLATE_NOOP("QObject", "Attachments Panel"),
    };
    return NameOf(names, mode);
}

QString GetPageLayoutString(PdfPageLayout layout)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("QObject", "Single Page"),
        QT_TRANSLATE_NOOP("QObject", "One Column"),
        QT_TRANSLATE_NOOP("QObject", "Two Columns, First Page on Left"),
        QT_TRANSLATE_NOOP("QObject", "Two Columns, First Page on Right"),
        QT_TRANSLATE_NOOP("QObject", "Two Pages, First Page on Left"),
        QT_TRANSLATE_NOOP("QObject", "Two Pages, First Page on Right"),
    };
    return NameOf(names, layout);
}

QString GetPageNonFullScreenString(PdfNonFullScreenPageMode mode)
{
    // Full screen has no row here, which moves the optional content panel up to index 3.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("QObject", "Normal View"),
        QT_TRANSLATE_NOOP("QObject", "Outline Panel"),
        QT_TRANSLATE_NOOP("QObject", "Thumbnail Panel"),
        QT_TRANSLATE_NOOP("QObject", "Optional Content Group Panel"),
    };
    return NameOf(names, mode);
}

QString GetPdfZoomModeString(PdfZoomMode mode)
{
    // ZoomModeUndefined is 3, one past the last row, and gets its name from the range check in
    // NameOf.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("QObject", "Custom"),
        QT_TRANSLATE_NOOP("QObject", "Fit Window"),
        QT_TRANSLATE_NOOP("QObject", "Fit With"),
    };
    return NameOf(names, mode);
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
