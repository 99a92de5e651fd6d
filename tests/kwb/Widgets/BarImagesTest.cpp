// Every image the menus, the tool bars and the tab bar name is embedded in
// both forms (PNG at scale 1, SVG when scaled) and draws something.
#include "KWB/Util/Icons.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QStringList>

namespace Corvanta {
namespace KWB {
namespace {

// Builds resource paths without a suffix; the test appends ".png" and ".svg" to each, so one entry
// here stands for two embedded files. Buttons are multiplied by their state suffixes, while
// dividers, backgrounds and menu icons are listed singly. A change to the list also changes the
// sum of counts checked in the test.
QStringList NamedImages()
{
    QStringList names;
    const QStringList underscore = {"_normal", "_down", "_hover", "_disabled", "_focus"};
    // 15 buttons by 5 states give 75 names, the first being ":/Images/MainToolBar/open_normal".
    for (const char* button : {"open", "create", "save", "all", "area", "excel", "word", "powerpoint", "open_office",
                               "html", "autocad", "image", "batch", "tell_a_friend", "search"})
        for (const QString& state : underscore)
            names << QStringLiteral(":/Images/MainToolBar/%1%2").arg(button, state);
    names << ":/Images/MainToolBar/main-toolbar-divider"
          << ":/Images/MainToolBar/background_left"
          << ":/Images/MainToolBar/main-tool-bar-bg";
    // 10 buttons by 5 states give 50 names. "create" is also a main tool bar button, but the
    // folder differs, so the two paths are distinct.
    for (const char* button :
         {"twitter", "facebook", "first", "previous", "next", "last", "rotate", "zoomplus", "zoomminus", "create"})
        for (const QString& state : underscore)
            names << QStringLiteral(":/Images/FooterToolBar/%1%2").arg(button, state);
    names << ":/Images/FooterToolBar/separator";
    // Four states only: these images have no focus form, so the shared suffix list cannot be used.
    for (const char* state : {"normal", "hover", "down", "disabled"})
        names << QStringLiteral(":/Images/FooterToolBar/combo_box_button_%1").arg(state);
    for (const QString& state : underscore)
        names << ":/Images/MainTabWidget/button" + state;
    for (const char* side : {"left", "right"})
        for (const char* state : {"normal", "hover", "down", "disabled"})
            names << QStringLiteral(":/Images/MainTabWidget/scroll_%1_%2").arg(side, state);
    // Menu icons have no state suffix. Resource paths are case-sensitive, so the capitals of
    // "Undo" and "Redo" matter.
    for (const char* icon : {"open_file",
                             "create",
                             "excel",
                             "word",
                             "conv-icons-word-standard",
                             "conv-icons-word-frames",
                             "conv-icons-word-text",
                             "powerpoint",
                             "open_office",
                             "html",
                             "autocad",
                             "text",
                             "images",
                             "batch",
                             "snapshot",
                             "select_all",
                             "select_area",
                             "Undo",
                             "Redo",
                             "first",
                             "previous",
                             "next",
                             "last",
                             "go_to_page",
                             "zoom_plus",
                             "zoom_minus",
                             "actual_size",
                             "fit_page",
                             "fit_width",
                             "email"})
        names << QStringLiteral(":/Images/Menu/%1").arg(icon);
    return names;
}

TEST(BarImages, EveryNamedImageIsEmbeddedInBothForms)
{
    KitTest::ScopedScale scale(1.0);
    const QStringList names = NamedImages();
    // The terms follow the order in which NamedImages() appends its groups and add up to 176
    // names, hence 352 files. Without this check an entry dropped from the list would just go
    // untested.
    EXPECT_EQ(names.size(), 75 + 3 + 50 + 1 + 4 + 5 + 8 + 30);
    for (const QString& name : names) {
        for (const char* suffix : {".png", ".svg"}) {
            const QString path = name + suffix;
            // Checked apart from loading, so that a file not embedded is told from one that is
            // embedded but cannot be drawn.
            ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
            const std::unique_ptr<QPixmap> pixmap = GetPixmap(path, 16, 16);
            ASSERT_TRUE(pixmap && !pixmap->isNull()) << path.toStdString();
            // An image without an alpha channel converts to opaque pixels and so counts as drawn;
            // only a wholly transparent one is blank.
            const QImage image = pixmap->toImage().convertToFormat(QImage::Format_ARGB32);
            bool drawn = false;
            // Both loops test the flag, so the scan ends at the first pixel with any opacity.
            for (int y = 0; y < image.height() && !drawn; ++y)
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) > 0;
            EXPECT_TRUE(drawn) << path.toStdString() << " is blank";
        }
    }
    // The menu icons are system-area icons: both forms in one icon.
    const std::unique_ptr<QIcon> icon = GetSystemAreaIcon(":/Images/Menu/open_file");
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->isNull());
}

} // namespace
} // namespace KWB
} // namespace Corvanta
