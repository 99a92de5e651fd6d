#pragma once
// The one registry of user commands. The first GetInstance, made while the
// main window builds its menu bar, passes the mode manager and creates the
// registry: every action under its fixed identifier (the catalogue below),
// the five tool groups, the tool mappers and the per-mode tables. Every later
// caller passes null and gets the same registry; menus, tool bars, panels
// and controllers fetch their commands with GetAction.
//
// Actions register with the mode manager in their creation order, which the
// manager keeps when it tells them of a change. Action 11 (exit) is built
// without a manager and never follows the mode; 72 is an ExcelAction.
//
// Tool signals: the annotation and custom spreadsheet tool actions are
// checkable members of exclusive groups (ActionGroup.h); checking one
// announces its tool value (ToolValues.h) through AnnotationToolChanged or
// CustomExcelToolChanged, unchecking the checked one announces the default
// (42 selection, 10 no tool; unchecking the selection tool itself announces
// nothing). The form-field tools are announced through FormFieldToolChanged
// only after MapFormFieldActions.
//
// Preview toggle: checking action 49 triggers 108 (show the table preview),
// unchecking it triggers 107 (hide it), once each; a trigger of 107 or 108
// from anywhere sets 49's check mark without triggering again.
//
// DeleteActions (when the main window closes) deletes every action; from
// then on GetAction answers null for every identifier, while the groups and
// mappers live on until Destroy. GetAction is a pure look-up and never
// creates an action. GUI thread only.
//
// Catalogue (identifier: command; created are 0 to 20, 24 to 59, 61 to 68,
// 70 to 76, 78 to 235 and 241 to 273, 263 in all):
//   file: 0 open, 68 create PDF, 1 save, 2 save as, 3 close, 105 load and
//     106 save a custom Excel template, 4 document information, 5 print,
//     6 page setup, 7 to 10 recent files, 11 exit;
//   conversion: 72 Excel, 73 Word standard, 75 Word frames, 74 Word text
//     only, 76 PowerPoint, 78 OpenOffice, 79 HTML, 80 AutoCAD, 81 text,
//     83 images, 82 copy as text, 84 batch conversion, 85 unshown;
//   edit: 14 snapshot, 15 select page range, 16 select all pages, 17 select
//     all on page, 67 select area, 18 deselect all, 19 deselect last,
//     70 search, 20 search next, 52 delete, 53 move, 54 resize, 55 scale and
//     51 rotate pages, 24 viewer preferences, 12 undo, 13 redo;
//   document and view: 25 first, 26 previous, 27 next, 28 last page, 29 go
//     to page, 42 conversion options, 43 PDF creation options, 44 to 46 the
//     Excel single worksheet, fonts and spacing switches, 47 main tool bar,
//     48 Excel panel, 49 Excel preview, 50 footer bar, 30 to 33 the view
//     modes, 34 zoom in, 35 zoom out, 36 zoom to, 37 actual size, 38 fit
//     page, 39 fit width, 40 and 41 rotate the view clockwise and
//     counterclockwise, 71 rotate in the PDF editing mode (Ctrl+Alt+W);
//   help: 59 help topics, 61 tell a friend, 62 Twitter, 63 Facebook,
//     64 quick start tips, 65 tip balloons, 66 about;
//   custom spreadsheet: tools 86 add table, 87 delete table, 89 column
//     lines, 91 erase column line, 88 row lines, 90 erase row line, 98 edit
//     header, 99 edit footer, 92 delete column, 93 delete row, 100 no tool;
//     94 recalculate column lines, 95 update the table preview, 96 leave,
//     97 convert, 101 and 102 show and hide horizontal lines, 103 and 104
//     custom horizontal lines on and off, 107 hide and 108 show the preview;
//   109 the PDF creation progress button (disabled at creation);
//   form fields 110 to 136 (110 to 115 the field tools, 136 cancel adding);
//   annotation tools 137 to 181 (147 to 168 the stamps, 178 delete all,
//     179 select, 180 no tool, 181 "Stamp");
//   side panels: 183 export attachment, 185 to 192 the bookmarks panel;
//   content and layout: 196 to 235 and 241 to 244 (212 to 214 line caps,
//     215 to 217 line joins, 220 to 225 shape creators);
//   unbound or unshown: 56 to 58, 182, 184, 193 to 195, 245 to 273.

#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/Model/ToolValues.h"
#include "KWB/DocumentSwap.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVector>

class QSignalMapper;

namespace Corvanta {
namespace KWB {

class Action;
class ModeManager;

class ActionManager : public QObject, public DocumentSwap {
    Q_OBJECT

public:
    // The first call creates the registry bound to `manager`; later calls
    // ignore the argument.
    static ActionManager* GetInstance(ModeManager* manager = nullptr);
    // The registry when one exists; never creates it.
    static ActionManager* GetExistingInstance();
    // Deletes the registry, if there is one.
    static void Destroy();

    ~ActionManager() override;

    // The action filed under the identifier, or null.
    Action* GetAction(unsigned int identifier) const;
    // A new action (an ExcelAction for 72) filed under the identifier; an
    // action filed there before stays alive as a child of the registry.
    Action* CreateAction(unsigned int identifier, ModeManager* manager);
    // Deletes every filed action in ascending identifier order.
    void DeleteActions();

    // The group's mapper (0 form-field, 1 annotation, 3 custom spreadsheet
    // tools); null, with an empty entry stored, for a group without one.
    QSignalMapper* GetMapper(unsigned int group);
    // Registers the action with the value in the group's mapper, creating
    // the mapper when needed; connects nothing.
    void MapAction(unsigned int identifier, unsigned int group, unsigned int value);
    void MapFormFieldActions();

    // Moves the document commands from one view to the other: every
    // connection made for the previous view is cut, the new view's made
    // once each, and the states that depend on the new document set.
    void DocumentChange(MainDocView* previous, MainDocView* current) override;

signals:
    void AnnotationToolChanged(ANNOTATION_TOOL tool);
    void FormFieldToolChanged(FormFieldTool tool);
    void CustomExcelToolChanged(CEC::Tool tool);

public slots:
    void CastAnnotationSignalId(int value);
    void CastFormSignalId(int value);
    void CastCustomExcelConversionAction(int value);
    void ExcelHidePreviewWidgetActionTriggered();
    void ExcelShowPreviewWidgetActionTriggered();
    void ExcelPreviewActionToggled(bool toggle);
    // Re-applies the selection-dependent state of the conversion commands
    // after a change of mode.
    void OnActionInteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void UpdateDeselectActions(bool canDeselect);
    // The sender (a document view) is measured, not the current view.
    void UpdateDocumentNavigationActions();
    void SetSaveActionsEnabled(bool enabled);
    void SetUndoActionEnabled(bool enabled);
    void SetRedoActionEnabled(bool enabled);
    // Save and Save As disabled when `disabled` and the current PDF document
    // reports no other modification.
    void SetSaveActionsDisabled(bool disabled);
    void SetUndoActionDisabled(bool disabled);
    void SetRedoActionDisabled(bool disabled);

private:
    explicit ActionManager(ModeManager* manager);

    void InitActions(ModeManager* manager);
    void MapAnnotationActions();
    void MapCustomExcelConversionActions();
    void SetupModes();
    void SetPreviewChecked(bool checked);
    // Connects for the current view only; nothing when either end is null.
    template <typename Sender, typename Signal, typename Receiver, typename Slot>
    void Bind(Sender* sender, Signal signal, Receiver* receiver, Slot slot);
    void SetEnabledOf(unsigned int identifier, bool enabled);

    QMap<unsigned int, Action*> m_actions;
    QMap<unsigned int, QSignalMapper*> m_mappers;
    // The current view; read through CurrentView, which answers null once
    // the view is gone.
    MainDocView* m_currentView = nullptr;
    QPointer<QObject> m_currentViewGuard;
    MainDocView* CurrentView() const { return m_currentViewGuard ? m_currentView : nullptr; }
    // The connections made for the current view, cut by the next change.
    QVector<QMetaObject::Connection> m_viewConnections;

    static ActionManager* s_instance;
};

} // namespace KWB
} // namespace Corvanta
