#pragma once
// The main window's menu bar: File, Edit, Document, View and Help with their
// submenus, every entry an action of the registry, fetched by identifier.
// The menu bar gives the actions their texts, icons and shortcuts, makes the
// fits, the Excel switches, the tool and footer bars' switches and the tip
// balloons checkable, groups the view modes (30 to 33) and the fits (37, 39,
// 38) exclusively, and appends the recent files after "Page Set&up...". It
// creates no command and owns no action; what an entry does is decided by
// whoever connects the action. Action 11 ("E&xit", Ctrl+Q) gets its text and
// shortcut but stands in no menu.
//
// Recent files: actions 7 to 10 show the first four paths of RecentFiles,
// most recent first; each is mapped to its text in the signal mapper, so
// choosing one emits the mapper's mapped(QString) with the path.
// UpdateRecentFilesList refreshes them after a push.
//
// DocumentChange (with a current view) checks the view-mode entry of the
// view and sets "Excel Preview" (49) from "CustomExcelPreview/Visible"
// without running the registry's toggle slot, leaving one connection of 49
// to it; with no current view it changes nothing. Closing actions (the
// registry's DeleteActions) leave the menu bar's slots harmless.
//
// The three Excel switches (44 to 46) take their check marks from the
// conversion options record at construction; a failure there is logged and
// leaves the menu complete. GUI thread only.

#include "KWB/DocumentSwap.h"
#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Views/MainDocView.h"

#include <QMenuBar>
#include <QPointer>

#include <functional>

class QActionGroup;

namespace Corvanta {
namespace VUD {
class Options;
}
namespace KWB {

class Action;
class Menu;
class MenuBarSignalMapper;

class MenuBar : public QMenuBar, public ModeObjectItem, public DocumentSwap {
    Q_OBJECT

public:
    MenuBar(ModeManager* modeManager, QWidget* parent = nullptr);
    ~MenuBar() override;

    MenuBarSignalMapper* GetMenuBarSignalMapper() const { return m_signalMapper; }

    void DocumentChange(MainDocView* previous, MainDocView* current) override;

    // Where the menu bar reads the Excel switches from while it is built:
    // the conversion engine's options record (VUDOptions) unless another
    // reader is set; an empty function restores that.
    using ConversionOptionsReader = std::function<const VUD::Options&()>;
    static void SetConversionOptionsReader(ConversionOptionsReader reader);

public slots:
    void UpdateRecentFilesList();
    void OnCurrentTabChanged(ViewMode viewMode);

private:
    void SetupElements();
    void ReadExcelSwitches();

    Menu* m_fileMenu = nullptr;
    Menu* m_wordMenu = nullptr;
    Menu* m_editMenu = nullptr;
    Menu* m_pagesMenu = nullptr;
    Menu* m_documentMenu = nullptr;
    Menu* m_viewMenu = nullptr;
    Menu* m_viewModeMenu = nullptr;
    Menu* m_zoomMenu = nullptr;
    Menu* m_rotateViewMenu = nullptr;
    Menu* m_helpMenu = nullptr;
    QActionGroup* m_viewModeGroup = nullptr;
    QActionGroup* m_zoomFitGroup = nullptr;
    // Held weakly: the registry deletes its actions when the window closes.
    QPointer<Action> m_recentFileActions[4];
    MenuBarSignalMapper* m_signalMapper = nullptr;
};

} // namespace KWB
} // namespace Corvanta
