/*
 * Builds the application's menus from one constant table, wires the registry's shared actions into
 * them, and keeps texts and check marks in step with the recent files, the conversion options and
 * the current document. Construction runs SetupElements, which walks the table, groups and maps
 * the actions and ends with ReadExcelSwitches. The later update calls rely on the pointers and
 * mappings it left behind. An action the registry does not supply is passed over, so the menus
 * come up without it.
 */
#include "KWB/Widgets/MenuBar.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/MenuBarSignalMapper.h"
#include "KWB/Widgets/RegistryAction.h"
#include "converter/Error.h"
#include "converter/Options.h"

#include <QActionGroup>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

// The menu tree, in menu order. A Menu row opens a top-level menu, a
// Submenu row a menu inside the current one (closed by End); Action rows
// place the registry's action with its text, shortcut, icon and mark.
enum class Row { Menu, Submenu, End, Action, Separator, RecentFiles };

// Indexes the menus array in SetupElements, so the two must keep the same order: WordMenu is 1 and
// selects m_wordMenu. A slot added here needs its pointer at the same place there.
enum MenuSlot {
    FileMenu,
    WordMenu,
    EditMenu,
    PagesMenu,
    DocumentMenu,
    ViewMenu,
    ViewModeMenu,
    ZoomMenu,
    RotateViewMenu,
    HelpMenu
};

// One row of the tree. Which fields count depends on row: End, Separator and RecentFiles rows use
// nothing else, a Menu row uses id and text, a Submenu row the icon too.
struct Entry {
    Row row;
    unsigned int id; // the action, or the MenuSlot of a Menu or Submenu row
    // Source text, looked up by tr() at run time. The context given to QT_TRANSLATE_NOOP must stay
    // the class's full name, or the lookup finds nothing and the English text shows.
    const char* text;
    // Key and modifiers packed in one int, as QKeySequence takes them; 0 leaves the action's
    // shortcut as it is.
    int shortcut;
    const char* icon; // resource base name without suffix
    // True makes the action checkable; false does not clear the flag, so an action that is already
    // checkable stays so.
    bool checkable;
};

// Plain int copies, so a row can join them with a key by | and store the result in
// Entry::shortcut.
constexpr int kCtrl = Qt::CTRL;
constexpr int kShift = Qt::SHIFT;
constexpr int kAlt = Qt::ALT;

// Read top to bottom with a current menu in hand, so a row's place decides where it lands. The
// first row must be a Menu row, since the others use the current menu. A Submenu needs its End:
// without it the following rows would go on into the submenu until the next Menu row. In the Zoom
// part, the separator before End falls inside Zoom and the one after it falls in View.
const Entry kMenuTree[] = {
    {Row::Menu, FileMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&File"), 0, nullptr, false},
    {Row::Action, OpenAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Open..."), kCtrl | Qt::Key_O,
     ":/Images/Menu/open_file", false},
    {Row::Action, CreatePdfAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Create PDF..."),
     kCtrl | kShift | Qt::Key_C, ":/Images/Menu/create", false},
    {Row::Action, SaveAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Save"), kCtrl | Qt::Key_S, nullptr, false},
    {Row::Action, SaveAsAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Save As..."), kCtrl | kAlt | Qt::Key_S,
     nullptr, false},
    {Row::Action, CloseAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Close"), kCtrl | Qt::Key_W, nullptr,
     false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, ExcelConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to &Excel..."),
     kCtrl | Qt::Key_E, ":/Images/Menu/excel", false},
    {Row::Submenu, WordMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to &Word..."), 0,
     ":/Images/Menu/word", false},
    {Row::Action, WordStandardConversionAction,
     QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to Word - Standard"), kCtrl | Qt::Key_D,
     ":/Images/Menu/conv-icons-word-standard", false},
    {Row::Action, WordFramesConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to Word - Frames"),
     0, ":/Images/Menu/conv-icons-word-frames", false},
    {Row::Action, WordTextOnlyConversionAction,
     QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to Word - Text Only"), 0,
     ":/Images/Menu/conv-icons-word-text", false},
    {Row::End, 0, nullptr, 0, nullptr, false},
    {Row::Action, PowerPointConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to Powe&rPoint..."),
     0, ":/Images/Menu/powerpoint", false},
    {Row::Action, OpenOfficeConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to OpenO&ffice..."),
     0, ":/Images/Menu/open_office", false},
    {Row::Action, HtmlConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to &HTML..."),
     kCtrl | Qt::Key_H, ":/Images/Menu/html", false},
    {Row::Action, AutoCadConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to A&utoCAD..."),
     kCtrl | Qt::Key_G, ":/Images/Menu/autocad", false},
    {Row::Action, TextConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to &Text..."),
     kCtrl | Qt::Key_T, ":/Images/Menu/text", false},
    {Row::Action, ImagesConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Convert to &Images..."),
     kCtrl | Qt::Key_X, ":/Images/Menu/images", false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, BatchConversionAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Batch Conversion..."),
     kCtrl | Qt::Key_V, ":/Images/Menu/batch", false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, LoadExcelTemplateAction,
     QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Loa&d Custom Excel Template..."), 0, nullptr, false},
    {Row::Action, SaveExcelTemplateAction,
     QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "S&ave Custom Excel Template..."), 0, nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, DocumentInformationAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Document Information..."), 0,
     nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, PrintAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Print..."), kCtrl | Qt::Key_P, nullptr,
     false},
    {Row::Action, PageSetupAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Page Set&up..."), 0, nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::RecentFiles, 0, nullptr, 0, nullptr, false},

    {Row::Menu, EditMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Edit"), 0, nullptr, false},
    {Row::Action, CopyAsTextAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Copy"), kCtrl | Qt::Key_C, nullptr,
     false},
    {Row::Action, SnapshotAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Take &Snapshot"), 0,
     ":/Images/Menu/snapshot", false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, SelectPageRangeAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Select Page &Range..."),
     kCtrl | Qt::Key_R, nullptr, false},
    {Row::Action, SelectAllPagesAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Select &All Pages"),
     kCtrl | Qt::Key_A, ":/Images/Menu/select_all", false},
    {Row::Action, SelectAllOnPageAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Se&lect All on Page"),
     kCtrl | Qt::Key_B, nullptr, false},
    {Row::Action, SelectAreaAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Select Ar&ea"),
     kCtrl | Qt::Key_Asterisk, ":/Images/Menu/select_area", false},
    {Row::Action, DeselectAllAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Deselect All"),
     kCtrl | kShift | Qt::Key_A, nullptr, false},
    {Row::Action, DeselectLastAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Deselect Las&t"),
     kCtrl | kShift | Qt::Key_L, nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, SearchAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Sea&rch Text..."), kCtrl | Qt::Key_F,
     nullptr, false},
    {Row::Action, SearchNextAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Search &Next"), Qt::Key_F3, nullptr,
     false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Submenu, PagesMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Pages"), 0, nullptr, false},
    {Row::Action, DeletePagesAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Delete..."), 0, nullptr, false},
    {Row::Action, MovePagesAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Move..."), 0, nullptr, false},
    {Row::Action, ResizePagesAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Resize..."), 0, nullptr, false},
    {Row::Action, ScalePagesAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Scale..."), 0, nullptr, false},
    {Row::Action, RotatePagesAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Rotate..."), 0, nullptr, false},
    {Row::End, 0, nullptr, 0, nullptr, false},
    {Row::Action, ViewerPreferencesAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Viewer Preferences..."), 0,
     nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, UndoAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Undo"), kCtrl | Qt::Key_Z,
     ":/Images/Menu/Undo", false},
    {Row::Action, RedoAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Redo"), kCtrl | Qt::Key_Y,
     ":/Images/Menu/Redo", false},

    {Row::Menu, DocumentMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Document"), 0, nullptr, false},
    {Row::Action, FirstPageAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&First Page"),
     kCtrl | kShift | Qt::Key_PageUp, ":/Images/Menu/first", false},
    {Row::Action, PreviousPageAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Previous Page"),
     kCtrl | Qt::Key_Left, ":/Images/Menu/previous", false},
    {Row::Action, NextPageAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Next Page"), kCtrl | Qt::Key_Right,
     ":/Images/Menu/next", false},
    {Row::Action, LastPageAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Last Page"),
     kCtrl | kShift | Qt::Key_PageDown, ":/Images/Menu/last", false},
    {Row::Action, GoToPageAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Go to Page..."), kCtrl | Qt::Key_N,
     ":/Images/Menu/go_to_page", false},

    {Row::Menu, ViewMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&View"), 0, nullptr, false},
    {Row::Submenu, ViewModeMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&View Mode"), 0, nullptr, false},
    {Row::Action, SinglePageViewAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Single Page View"), 0, nullptr,
     false},
    {Row::Action, SinglePageContinuousViewAction,
     QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Single Page &Continuous View"), 0, nullptr, false},
    {Row::Action, TwoPageViewAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Two Page View"), 0, nullptr, false},
    {Row::Action, TwoPageContinuousViewAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "T&wo Page Continuous View"),
     0, nullptr, false},
    {Row::End, 0, nullptr, 0, nullptr, false},
    {Row::Submenu, ZoomMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Zoom"), 0, nullptr, false},
    {Row::Action, ZoomInAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Zoom &In"), kCtrl | Qt::Key_Plus,
     ":/Images/Menu/zoom_plus", false},
    {Row::Action, ZoomOutAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Zoom &Out"), kCtrl | Qt::Key_Minus,
     ":/Images/Menu/zoom_minus", false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, ZoomToAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Zoom &To..."), kCtrl | Qt::Key_M, nullptr,
     false},
    {Row::Action, ActualSizeAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Actual Size (100%)"), 0,
     ":/Images/Menu/actual_size", false},
    {Row::Action, FitPageAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Fit &Page"), 0, ":/Images/Menu/fit_page",
     true},
    {Row::Action, FitWidthAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Fit &Width"), 0,
     ":/Images/Menu/fit_width", true},
    {Row::End, 0, nullptr, 0, nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Submenu, RotateViewMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Rotate View"), 0, nullptr, false},
    {Row::Action, RotateViewClockwiseAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Clock&wise"), 0, nullptr,
     false},
    {Row::Action, RotateViewCounterclockwiseAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Counterclockwise"), 0,
     nullptr, false},
    {Row::End, 0, nullptr, 0, nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, ConversionOptionsAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Conversion Options..."), 0,
     nullptr, false},
    {Row::Action, PdfCreationOptionsAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "PDF Creation Options..."), 0,
     nullptr, false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, ExcelSingleWorksheetAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Excel &Single Worksheet"),
     Qt::Key_F5, nullptr, true},
    {Row::Action, ExcelFontsAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Excel Fo&nts"), Qt::Key_F6, nullptr,
     true},
    {Row::Action, ExcelSpacingAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Excel Spa&cing"), Qt::Key_F7,
     nullptr, true},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, MainToolBarAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Main Toolbar"), 0, nullptr, true},
    {Row::Action, ExcelPanelAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Excel Panel"), 0, nullptr, false},
    {Row::Action, ExcelPreviewToggleAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "Excel Preview"), 0, nullptr,
     false},
    {Row::Action, FooterBarAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Footerbar"), Qt::Key_F8, nullptr,
     true},

    {Row::Menu, HelpMenu, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Help"), 0, nullptr, false},
    {Row::Action, HelpTopicsAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Help Topics..."), Qt::Key_F1, nullptr,
     false},
    {Row::Action, TellAFriendAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Tell a Friend..."), 0,
     ":/Images/Menu/email", false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, TwitterAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "T&witter..."), 0,
     ":/Images/FooterToolBar/twitter_normal", false},
    {Row::Action, FacebookAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Facebook..."), 0,
     ":/Images/FooterToolBar/facebook_normal", false},
    {Row::Separator, 0, nullptr, 0, nullptr, false},
    {Row::Action, QuickStartTipsAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Quick Start Tips..."), Qt::Key_F2,
     nullptr, false},
    {Row::Action, ShowTipBalloonsAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "&Show Tip Balloons"), Qt::Key_F4,
     nullptr, true},
    {Row::Action, AboutAction, QT_TRANSLATE_NOOP("Corvanta::KWB::MenuBar", "About Folivex..."), Qt::Key_F10, nullptr,
     false},
};

// Slot i stands for file i of the recent list; the literal 4 that limits the counts below is the
// size of this array.
const unsigned int kRecentFileActions[4] = {FirstRecentFileAction, FirstRecentFileAction + 1, FirstRecentFileAction + 2,
                                            LastRecentFileAction};
// The position of each id is its ViewMode value: SetupElements casts the index to ViewMode and
// OnCurrentTabChanged casts back. Reordering one side alone would tick and select the wrong view.
const unsigned int kViewModeActions[4] = {SinglePageViewAction, SinglePageContinuousViewAction, TwoPageViewAction,
                                          TwoPageContinuousViewAction};
const unsigned int kZoomFitActions[3] = {ActualSizeAction, FitWidthAction, FitPageAction};
const unsigned int kExcelPreviewAction = ExcelPreviewToggleAction;

// Holds the reader in a function-local static, built at first use, so all menu bars share it and
// it is ready even if set during static initialisation.
MenuBar::ConversionOptionsReader& OptionsReader()
{
    static MenuBar::ConversionOptionsReader reader;
    return reader;
}

// Picks the installed reader if there is one, otherwise the VUDOptions singleton. It hands on a
// reference, so the options a reader returns must outlive the call. ReadExcelSwitches calls this
// inside its try block, so an exception from a reader is reported there.
const VUD::Options& ReadConversionOptions()
{
    const MenuBar::ConversionOptionsReader& reader = OptionsReader();
    return reader ? reader() : VUDOptions::GetInstance()->GetOptions();
}

void SetIcon(QAction* action, const char* base)
{
    if (!base)
        return;
    // Drawn when its menu first opens.
    const std::unique_ptr<QIcon> icon = GetDeferredSystemAreaIcon(QString::fromLatin1(base));
    if (icon)
        action->setIcon(*icon);
}

} // namespace

// The constructor already reads the options, so a reader meant for the first reading must be set
// before the menu bar is built. One set later counts from the next ReadExcelSwitches call, and an
// empty one brings back the default source.
void MenuBar::SetConversionOptionsReader(ConversionOptionsReader reader)
{
    OptionsReader() = std::move(reader);
}

MenuBar::MenuBar(ModeManager* modeManager, QWidget* parent) : QMenuBar(parent), ModeObjectItem(modeManager)
{
    SetupElements();
    // Each arg() fills the lowest marker left, so the values go in by number and not by place: the
    // first three make rgb(34, 34, 34), the next three the selected colour, then three the pressed
    // colour, and the tenth call fills %10 although it stands near the start of the sheet.
    setStyleSheet(QStringLiteral("QMenuBar{background: rgb(%1, %2, %3);color: white;font-family: \"Tahoma\";"
                                 "font-size: %10px;}"
                                 "QMenuBar::item{background: transparent;}"
                                 "QMenuBar::item:selected{background: rgb(%4, %5, %6);}"
                                 "QMenuBar::item:pressed{background: rgb(%7, %8, %9);}")
                      .arg(34)
                      .arg(34)
                      .arg(34)
                      .arg(114)
                      .arg(208)
                      .arg(249)
                      .arg(43)
                      .arg(135)
                      .arg(184)
                      .arg(GetUIScaledSize(11.0)));
}

MenuBar::~MenuBar() = default;

// Works in an order that matters: the recent files get their texts before the mapper copies those
// texts, and the Word menu must exist before its entry can follow its commands.
void MenuBar::SetupElements()
{
    ActionManager* registry = ActionManager::GetInstance(GetModeManager());
    Menu** const menus[] = {&m_fileMenu, &m_wordMenu,     &m_editMenu, &m_pagesMenu,      &m_documentMenu,
                            &m_viewMenu, &m_viewModeMenu, &m_zoomMenu, &m_rotateViewMenu, &m_helpMenu};

    const QStringList& recentFiles = RecentFiles::Instance()->GetFiles();
    // Seven stored files give 4, two give 2 and none gives 0. The list must hold at least this
    // many entries, since at(i) does not accept an index past the end.
    const int recentCount = std::min(RecentFiles::Instance()->RecentFilesCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Fetches all four even when fewer files exist, since UpdateRecentFilesList fills the rest
        // as the list grows.
        m_recentFileActions[i] = registry->GetAction(kRecentFileActions[i]);
        if (i < recentCount && m_recentFileActions[i])
            m_recentFileActions[i]->setText(recentFiles.at(i));
    }

    // Remembers the last top-level menu so that End can return to it. As this is one pointer and
    // not a stack, submenus can be only one level deep: the End of a deeper one would jump
    // straight back to the top-level menu.
    Menu* top = nullptr;
    Menu* current = nullptr;
    for (const Entry& entry : kMenuTree) {
        switch (entry.row) {
        case Row::Menu:
            top = current = *menus[entry.id] = new Menu(tr(entry.text), this);
            addMenu(top);
            break;
        case Row::Submenu: {
            Menu* sub = *menus[entry.id] = new Menu(tr(entry.text), this);
            SetIcon(sub->menuAction(), entry.icon);
            // Must come before current changes, or the submenu would be added to itself.
            current->addMenu(sub);
            current = sub;
            break;
        }
        case Row::End:
            current = top;
            break;
        case Row::Separator:
            current->addSeparator();
            break;
        case Row::RecentFiles:
            // Slots past recentCount stay out of the menu here; UpdateRecentFilesList adds them
            // when files turn up.
            for (int i = 0; i < recentCount; ++i)
                if (m_recentFileActions[i])
                    current->addAction(m_recentFileActions[i]);
            break;
        case Row::Action:
            if (Action* action = registry->GetAction(entry.id)) {
                action->setText(tr(entry.text));
                SetIcon(action, entry.icon);
                if (entry.shortcut)
                    action->setShortcut(QKeySequence(entry.shortcut));
                if (entry.checkable)
                    action->setCheckable(true);
                current->addAction(action);
            }
            break;
        }
    }
    // kMenuTree has no row for Exit, so its text and Ctrl+Q are given here, and no menu built
    // above shows it.
    if (Action* exit = registry->GetAction(ExitAction)) {
        exit->setText(tr("E&xit"));
        exit->setShortcut(QKeySequence(kCtrl | Qt::Key_Q));
    }

    m_viewModeGroup = new QActionGroup(this);
    m_viewModeGroup->setExclusive(true);
    for (unsigned int id : kViewModeActions)
        if (Action* action = registry->GetAction(id))
            m_viewModeGroup->addAction(action);
    m_zoomFitGroup = new QActionGroup(this);
    m_zoomFitGroup->setExclusive(true);
    for (unsigned int id : kZoomFitActions)
        if (Action* action = registry->GetAction(id))
            m_zoomFitGroup->addAction(action);

    m_signalMapper = new MenuBarSignalMapper(this);
    for (Action* action : m_recentFileActions)
        if (action) {
            // triggered passes a bool that map() does not take; qOverload<> picks the version
            // without arguments, which finds the action through sender().
            connect(action, &QAction::triggered, m_signalMapper, qOverload<>(&QSignalMapper::map));
            // Stores a copy of the text as it is now, so a changed recent-file text needs a new
            // mapping, as UpdateRecentFilesList makes.
            m_signalMapper->setMapping(action, action->text());
        }
    for (int mode = 0; mode < 4; ++mode)
        if (Action* action = registry->GetAction(kViewModeActions[mode])) {
            // View modes use the mapper's own Map and SetMapping, since QSignalMapper itself has
            // no mapping to a ViewMode.
            connect(action, &QAction::triggered, m_signalMapper, &MenuBarSignalMapper::Map);
            m_signalMapper->SetMapping(action, static_cast<ViewMode>(mode));
        }

    // The Word submenu's own entry follows its three commands, so it never
    // opens onto nothing but disabled entries.
    if (m_wordMenu) {
        QAction* entry = m_wordMenu->menuAction();
        // Enabled as soon as one of the three is enabled; with all disabled or absent, any stays
        // false and the entry greys out.
        const auto follow = [entry, registry] {
            bool any = false;
            for (unsigned int id : {73u, 75u, 74u})
                if (Action* action = registry->GetAction(id))
                    any = any || action->isEnabled();
            entry->setEnabled(any);
        };
        // changed fires for text or icon changes too, which only repeats the same result. Using
        // entry as the context ends the connections when the submenu goes, so the captured pointer
        // is not used after that.
        for (unsigned int id : {73u, 75u, 74u})
            if (Action* action = registry->GetAction(id))
                connect(action, &QAction::changed, entry, follow);
        // The signals only report later changes, so the starting state is worked out once by hand.
        follow();
    }

    ReadExcelSwitches();
}

// Copies three option values to three check marks. An exception from reading them is logged and
// passed to an ErrorHandler instead of travelling on into the constructor, which reaches this
// through SetupElements.
void MenuBar::ReadExcelSwitches()
{
    const auto setChecked = [](unsigned int id, bool checked) {
        if (Action* action = RegistryAction(id))
            action->setChecked(checked);
    };
    const auto fail = [](const Error& error) {
        ErrorHandler handler;
        handler.m_lastError = error;
        emit handler.ErrorThrown(handler.m_lastError);
    };
    try {
        // Each line asks for the options anew and takes effect at once. If the second getter
        // throws, 45 is already set while 44 and 46 keep their old marks.
        setChecked(45, ReadConversionOptions().GetExcelFonts());
        setChecked(44, ReadConversionOptions().GetExcelSingleWorksheet());
        setChecked(46, ReadConversionOptions().GetExcelSpacing());
    } catch (const VUD::Error& error) {
        KWB_LOG << Message(error);
        fail(Util::KWBErrorFromVUDError(error));
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
        fail(Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__));
    }
}

// Brings the File menu and the mapper in line with the recent list. Needs SetupElements to have
// run: it fetched the actions and made the triggered connections, which stay; only text, position
// and mapping change here.
void MenuBar::UpdateRecentFilesList()
{
    const QStringList files = RecentFiles::Instance()->GetFiles();
    const int count = std::min(RecentFiles::Instance()->RecentFilesCount(), 4);
    for (int i = 0; i < count; ++i) {
        Action* action = m_recentFileActions[i];
        if (!action)
            continue;
        // Taking the action out and adding it again puts it at the end, so after the loop the
        // files stand last, in list order. Removing one that is not in the menu yet does nothing,
        // which covers a list that has grown.
        m_fileMenu->removeAction(action);
        action->setText(files.at(i));
        m_fileMenu->addAction(action);
    }
    for (int i = 0; i < count; ++i)
        if (m_recentFileActions[i])
            m_signalMapper->removeMappings(m_recentFileActions[i]);
    // Runs over all four slots, including those past count, which are mapped to the text they
    // already have.
    for (Action* action : m_recentFileActions)
        if (action)
            m_signalMapper->setMapping(action, action->text());
}

void MenuBar::OnCurrentTabChanged(ViewMode viewMode)
{
    const int mode = static_cast<int>(viewMode);
    // Outside 0 to 3 there is no entry in kViewModeActions, so the ticks stay as they are.
    if (mode < 0 || mode > 3)
        return;
    // setChecked emits toggled but not triggered, so the mapper is not called and the view mode is
    // not sent out again.
    if (Action* action = RegistryAction(kViewModeActions[mode]))
        action->setChecked(true);
}

// Shows the new document's view mode and the stored preview setting. With no current document, the
// marks stay as they were.
void MenuBar::DocumentChange(MainDocView* previous, MainDocView* current)
{
    Q_UNUSED(previous);
    if (!current)
        return;
    OnCurrentTabChanged(current->GetViewMode());
    ActionManager* registry = ActionManager::GetInstance();
    Action* preview = RegistryAction(kExcelPreviewAction);
    if (!preview)
        return;
    // Only the registry's own connection is taken off and put back: Qt's
    // menus are connected to the action too.
    disconnect(preview, &QAction::toggled, registry, &ActionManager::ExcelPreviewActionToggled);
    // With that connection off, restoring the option does not run ExcelPreviewActionToggled as if
    // the user had clicked.
    preview->setChecked(Options::GetInstance()->GetCustomExcelPreviewVisible());
    // disconnect takes off every copy of this connection and this line puts back one, so repeated
    // calls do not pile them up. The early returns come before the disconnect, so the two stay
    // paired.
    connect(preview, &QAction::toggled, registry, &ActionManager::ExcelPreviewActionToggled);
}

} // namespace KWB
} // namespace Corvanta
