// The faces of the kit's push and image buttons, created for real on the
// offscreen platform: state images of distinct flat colours written by the
// test, states reached by real events, the face read back from a grab.
#include "KWB/Widgets/ImageButton.h"
#include "KWB/Widgets/PushButton.h"

#include "kwb/Util/UiTestFiles.h"
#include "kwb/Widgets/PointerEvents.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

// The enumerators index the name, colour and suffix arrays below, so a new state needs an entry in
// each at the same position. The tests write one flat-coloured image per state, bring a button
// into a state, and FaceState() turns the colour found in a grab back into one of these values.
enum State { Normal, Pressed, Hover, Disabled, Focus, StateCount };
const char* const kStateNames[StateCount] = {"normal", "pressed", "hover", "disabled", "focus"};
// Any two of these differ by far more than the tolerance of Near() in at least one channel, so a
// pixel can match one state at most.
const QColor kStateColours[StateCount] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255),
                                          QColor(128, 128, 128), QColor(255, 255, 0)};
// The schemes differ in wording as well as in the separator: the pressed state is "_down" here and
// "-Pressed" in the other.
const char* const kUnderscore[StateCount] = {"_normal", "_down", "_hover", "_disabled", "_focus"};
const char* const kHyphen[StateCount] = {"-Normal", "-Pressed", "-Hover", "-Disabled", "-Focus"};

// Make() gives buttons this size, and FaceState() samples by it: (3, 15) by default, and (58, 2)
// for the check that the face fills the button.
constexpr int kWidth = 60;
constexpr int kHeight = 30;

// One family of state images in a folder of the test's own.
struct Family {
    const char* label;
    // No file of this exact name is written; it is only the stem and suffix from which the state
    // file names are formed.
    const char* base;   // base file name given to the button
    bool hyphen;        // naming scheme
    const char* suffix; // suffix of the files written
    bool svg;           // files are SVG drawings
};

// Both naming schemes are paired with both formats, plus a suffix in capitals. The resulting file
// names are all different ("face_normal.png", "face-Normal.svg"), so the families can share one
// folder.
const Family kFamilies[] = {
    {"underscore png", "face.png", false, "png", false},
    {"hyphen svg", "face.svg", true, "svg", true},
    {"hyphen SVG in capitals", "caps.SVG", true, "SVG", true},
    {"underscore svg", "under.svg", false, "svg", true},
    {"hyphen png", "dash.png", true, "png", false},
};

// With onlyNormal set, the other four states get no file. The ASSERT ends only this helper, not
// the calling test, and it requires the function to return void.
void WriteFamily(const std::string& dir, const Family& family, bool onlyNormal = false)
{
    // The stem is joined straight onto dir, so dir has to end in a separator for the files to land
    // inside it. The cut is at the last dot: "caps.SVG" becomes "caps", and its normal image
    // "caps-Normal.SVG".
    const std::string stem = dir + std::string(family.base).substr(0, std::string(family.base).rfind('.'));
    for (int state = 0; state < StateCount; ++state) {
        if (onlyNormal && state != Normal)
            continue;
        const std::string path = stem + (family.hyphen ? kHyphen[state] : kUnderscore[state]) + "." + family.suffix;
        if (family.svg)
            UiTest::WriteFlatSvg(path, kStateColours[state]);
        else
            ASSERT_TRUE(UiTest::WriteFlatPng(path, kStateColours[state], 4, 4));
    }
}

QColor Pixel(const QImage& image, int x, int y)
{
    // fromRgba keeps the alpha value; the plain QColor(QRgb) constructor would drop it and make
    // transparent pixels look opaque.
    return QColor::fromRgba(image.pixel(x, y));
}

bool Near(const QColor& a, const QColor& b)
{
    // Alpha is compared too, so a transparent pixel does not match a state colour. The margin of 8
    // per channel absorbs small differences from drawing and scaling.
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8 && std::abs(a.alpha() - b.alpha()) <= 8;
}

// The state whose colour the face shows at (x, y), or -1 for none.
int FaceState(QWidget* button, int x = 3, int y = kHeight / 2)
{
    // The grab renders the widget anew, so the answer reflects the button's state at the time of
    // the call.
    const QImage image = button->grab().toImage();
    const QColor colour = Pixel(image, x, y);
    for (int state = 0; state < StateCount; ++state)
        if (Near(colour, kStateColours[state]))
            return state;
    return -1;
}

using KitTest::Enter;
using KitTest::Leave;

class ButtonFaceTest : public ::testing::Test {
protected:
    // A shown window holding one button of the kind asked.
    QPushButton* Make(bool imageButton, const QString& base, bool hyphen, const QString& text = QString())
    {
        // Replacing the window deletes the previous one and its child button, so a pointer
        // returned by an earlier call is no longer valid.
        m_window = std::make_unique<QWidget>();
        m_window->resize(200, 100);
        QPushButton* button;
        if (imageButton)
            button = new ImageButton(base, hyphen ? ImageButton::HyphenNaming : ImageButton::UnderscoreNaming,
                                     m_window.get());
        else
            button = new PushButton(base, hyphen ? PushButton::HyphenNaming : PushButton::UnderscoreNaming, text, 11,
                                    m_window.get());
        // The button is created and placed before the window is shown and so appears with it; a
        // child added to a visible window would stay hidden.
        button->setGeometry(10, 10, kWidth, kHeight);
        m_window->show();
        return button;
    }

    // Declared before the window, so it is destroyed after the window and the button that refers
    // to files in it.
    TestSupport::ScratchDir m_dir;
    std::unique_ptr<QWidget> m_window;
};

// A way of bringing a button into a state, with the face the state order
// chooses for it.
struct Scenario {
    const char* name;
    // Returns void so that the steps may use ASSERT macros; the caller then checks for a fatal
    // failure.
    std::function<void(QPushButton*)> setUp;
    State face;
};

// The list is built on the first call and reused for every kind of button and image family, so a
// setUp must keep no state between calls and act only on the button it is given.
const std::vector<Scenario>& Scenarios()
{
    static const std::vector<Scenario> scenarios = {
        {"normal", [](QPushButton*) {}, Normal},
        {"disabled, hovered and checked",
         [](QPushButton* b) {
             b->setCheckable(true);
             b->setChecked(true);
             // The pointer enters while the button is still enabled, so hover and checked are both
             // set when it is disabled, and the disabled face has to win over both.
             Enter(b);
             b->setEnabled(false);
         },
         Disabled},
        {"hover, not pressed", [](QPushButton* b) { Enter(b); }, Hover},
        {"hover and checked",
         [](QPushButton* b) {
             b->setCheckable(true);
             b->setChecked(true);
             // Hover outranks checked. The next scenario differs only in the final Leave, which
             // uncovers the pressed face that a checked button shows.
             Enter(b);
         },
         Hover},
        {"checked, pointer gone",
         [](QPushButton* b) {
             b->setCheckable(true);
             b->setChecked(true);
             Enter(b);
             Leave(b);
         },
         Pressed},
        {"pressed with the left button", [](QPushButton* b) { QTest::mousePress(b, Qt::LeftButton); }, Pressed},
        {"pressed with the right button", [](QPushButton* b) { QTest::mousePress(b, Qt::RightButton); }, Pressed},
        {"pressed with the middle button", [](QPushButton* b) { QTest::mousePress(b, Qt::MiddleButton); }, Pressed},
        {"hovered and pressed",
         [](QPushButton* b) {
             Enter(b);
             // A mouse button held down outranks hover, whereas being checked does not.
             QTest::mousePress(b, Qt::LeftButton);
         },
         Pressed},
        {"pressed and released",
         [](QPushButton* b) {
             QTest::mousePress(b, Qt::RightButton);
             QTest::mouseRelease(b, Qt::RightButton);
         },
         Normal},
        {"keyboard focus",
         [](QPushButton* b) {
             // A widget has focus only while its window is active, so the window is activated and
             // waited for first. The ASSERTs keep an activation problem from being reported as a
             // wrong face.
             b->window()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(b->window()));
             b->setFocus();
             ASSERT_TRUE(b->hasFocus());
         },
         Focus},
        {"space from the keyboard sets no pressed face",
         [](QPushButton* b) {
             // Without a focus policy the focus face cannot appear in place of the normal one. The
             // space key puts a QPushButton into its down state, so expecting Normal means that
             // the pressed face follows the mouse and not isDown().
             b->setFocusPolicy(Qt::NoFocus);
             QTest::keyPress(b, Qt::Key_Space);
         },
         Normal},
        {"after the button's menu closed, pointer still over it",
         [](QPushButton* b) {
             b->setFocusPolicy(Qt::NoFocus);
             auto* menu = new QMenu(b);
             menu->addAction("entry");
             b->setMenu(menu);
             // No Leave follows this Enter, yet the face expected at the end is Normal: closing
             // the menu has to clear hover as well as pressed.
             Enter(b);
             bool shown = false;
             // Pressing a button with a menu runs the menu in a nested event loop, and mousePress
             // returns only once it closes. The timer must therefore be queued beforehand; it
             // fires inside that loop. The flag proves that the menu really opened, and it is
             // still in scope when the timer sets it.
             QTimer::singleShot(0, menu, [menu, &shown] {
                 shown = menu->isVisible();
                 menu->close();
             });
             QTest::mousePress(b, Qt::LeftButton);
             EXPECT_TRUE(shown);
         },
         Normal},
        {"after the menu closed, checked",
         [](QPushButton* b) {
             b->setFocusPolicy(Qt::NoFocus);
             b->setCheckable(true);
             b->setChecked(true);
             auto* menu = new QMenu(b);
             menu->addAction("entry");
             b->setMenu(menu);
             Enter(b);
             QTimer::singleShot(0, menu, &QMenu::close);
             // Checked outlasts the menu, so Pressed is expected. Hover must have been cleared
             // here too, since a button both hovered and checked would show Hover.
             QTest::mousePress(b, Qt::LeftButton);
         },
         Pressed},
    };
    return scenarios;
}

TEST_F(ButtonFaceTest, FaceFollowsTheStateOrder)
{
    for (const Family& family : kFamilies)
        WriteFamily(m_dir.Path(), family);
    // 2 kinds by 5 families by 14 scenarios make 140 buttons, each in a fresh window, so no state
    // carries over from one scenario to the next.
    for (const bool imageButton : {false, true})
        for (const Family& family : kFamilies)
            for (const Scenario& scenario : Scenarios()) {
                SCOPED_TRACE(std::string(imageButton ? "ImageButton, " : "PushButton, ") + family.label + ", " +
                             scenario.name);
                QPushButton* button = Make(imageButton, QString::fromStdString(m_dir / family.base), family.hyphen);
                // Stops the test if a step inside the scenario failed fatally, as the face would
                // then say nothing about the state order.
                ASSERT_NO_FATAL_FAILURE(scenario.setUp(button));
                const int face = FaceState(button);
                // FaceState() may return -1, which must not be used as an index into the names.
                EXPECT_EQ(face, scenario.face) << "shows " << (face < 0 ? "no face" : kStateNames[face]);
                // The face is stretched over the whole button.
                EXPECT_EQ(FaceState(button, kWidth - 2, 2), face);
            }
}

TEST_F(ButtonFaceTest, StatePathsAndVectorFlag)
{
    struct Case {
        QString base;
        bool hyphen;
        // Hover and disabled paths are not compared; these three stand for the scheme.
        QString normal, pressed, focus;
        bool svg;
    };
    // The split is at the last dot of the file name, not of a folder: "a/b.c/pic.tar.SvG" gives
    // the stem "pic.tar" and keeps its suffix as written, while the vector flag ignores case. A
    // bare name gains "./", a name without a suffix keeps a trailing dot, and an empty name yields
    // empty paths.
    const Case cases[] = {
        {":/Images/Dialog/StandardButton.svg", true, ":/Images/Dialog/StandardButton-Normal.svg",
         ":/Images/Dialog/StandardButton-Pressed.svg", ":/Images/Dialog/StandardButton-Focus.svg", true},
        {":/Images/MainTabWidget/close.png", false, ":/Images/MainTabWidget/close_normal.png",
         ":/Images/MainTabWidget/close_down.png", ":/Images/MainTabWidget/close_focus.png", false},
        {"a/b.c/pic.tar.SvG", false, "a/b.c/pic.tar_normal.SvG", "a/b.c/pic.tar_down.SvG", "a/b.c/pic.tar_focus.SvG",
         true},
        {"bare.png", true, "./bare-Normal.png", "./bare-Pressed.png", "./bare-Focus.png", false},
        {"folder/nosuffix", false, "folder/nosuffix_normal.", "folder/nosuffix_down.", "folder/nosuffix_focus.", false},
        {"", true, "", "", "", false},
    };
    for (const Case& c : cases) {
        PushButton push(c.base, c.hyphen ? PushButton::HyphenNaming : PushButton::UnderscoreNaming, "x", 11);
        // Any naming value other than 0 is the hyphen scheme.
        ImageButton image(c.base, c.hyphen ? static_cast<ImageButton::ImageNaming>(7) : ImageButton::UnderscoreNaming);
        for (const StateImageButton* button :
             {static_cast<const StateImageButton*>(&push), static_cast<const StateImageButton*>(&image)}) {
            // The paths are read straight after construction. Nothing is shown or drawn, so the
            // files named in the table need not exist.
            const StateImagePaths& paths = button->GetStateImages();
            EXPECT_EQ(paths.normal, c.normal) << c.base.toStdString();
            EXPECT_EQ(paths.pressed, c.pressed) << c.base.toStdString();
            EXPECT_EQ(paths.focus, c.focus) << c.base.toStdString();
            EXPECT_EQ(paths.svg, c.svg) << c.base.toStdString();
            EXPECT_TRUE(button->testAttribute(Qt::WA_LayoutUsesWidgetRect));
        }
    }
    EXPECT_EQ(PushButton::DashNaming, PushButton::HyphenNaming);
}

// Text drawn over the face or the transparent background: grey or black
// pixels (the disabled text is mid grey).
bool HasTextPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A text pixel is more than half opaque with channels summing to less than 450. The
            // disabled face colour sums to 384 and would pass, so it is excluded by name.
            const QColor c = Pixel(image, x, y);
            if (c.alpha() > 128 && c.red() + c.green() + c.blue() < 450 && !Near(c, kStateColours[Disabled]))
                return true;
        }
    return false;
}

bool HasStateColour(const QImage& image)
{
    // Scans the whole grab, unlike FaceState(), so that even a face covering part of the button is
    // noticed.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (const QColor& colour : kStateColours)
                if (Near(Pixel(image, x, y), colour))
                    return true;
    return false;
}

// A state without its image file paints no face; the push button still
// paints its text, the image button never does.
TEST_F(ButtonFaceTest, MissingImagesPaintNoFace)
{
    const Family onlyNormal = {"only normal", "lone.png", false, "png", false};
    // Writes "lone_normal.png" alone. A disabled button on this base must then show no face, not
    // fall back on the normal one.
    WriteFamily(m_dir.Path(), onlyNormal, true);
    // Files named like the states of "blank" without the dot that a base
    // name without a suffix leaves: still nothing to load.
    for (const char* suffix : kUnderscore)
        ASSERT_TRUE(UiTest::WriteFlatPng(m_dir / (std::string("blank") + suffix), kStateColours[Normal], 4, 4));

    struct Case {
        const char* label;
        bool imageButton;
        std::string base;
        bool disable;
        bool text; // the push button's text shows
    };
    const Case cases[] = {
        {"disabled, no disabled image", false, m_dir / "lone.png", true, true},
        {"image button, disabled, no image", true, m_dir / "lone.png", true, false},
        {"no suffix", false, m_dir / "blank", false, true},
        {"empty name", false, "", false, true},
        {"image button, empty name", true, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QPushButton* button = Make(c.imageButton, QString::fromStdString(c.base), false, "MMMM");
        // Make() passes no text to an image button, so it is set here; otherwise the check that it
        // paints none would prove nothing.
        if (c.imageButton)
            button->setText("MMMM");
        button->setEnabled(!c.disable);
        const QImage image = button->grab().toImage();
        EXPECT_FALSE(HasStateColour(image));
        EXPECT_EQ(HasTextPixel(image), c.text);
    }
    // With its image present the same button shows the face and the text.
    QPushButton* button = Make(false, QString::fromStdString(m_dir / "lone.png"), false, "MMMM");
    EXPECT_EQ(FaceState(button), Normal);
    EXPECT_TRUE(HasTextPixel(button->grab().toImage()));
}

TEST_F(ButtonFaceTest, OnlyTheLeftButtonClicks)
{
    WriteFamily(m_dir.Path(), kFamilies[0]);
    QPushButton* button = Make(false, QString::fromStdString(m_dir / kFamilies[0].base), false);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Each mouseClick is a press and a release. The left button comes last, and the total of one
    // shows that the other two sent no clicked signal.
    for (const Qt::MouseButton mouse : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton})
        QTest::mouseClick(button, mouse);
    EXPECT_EQ(clicks, 1);
    // No button may leave the pressed face behind after its release.
    EXPECT_EQ(FaceState(button), Normal);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
