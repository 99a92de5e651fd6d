#pragma once
// The modal dialog "Viewer Preferences" of a PDF document: six window and
// interface flags, the page mode, the page mode after full screen, the page
// layout, and in the "Start With" group the open destination (page, zoom
// mode and zoom).
//
// Exec shows a viewer-preferences map (keys from "Hide Toolbar" to
// "Destination"; the three lists as unsigned integers, "Destination" as a
// KWB::PdfDestination) and returns 1 after OK with a change, else 0 (also
// when a value cannot be shown: nothing opens then). GetChanges gives only
// what the user changed. The group compares with the values it showed, so a
// destination the controls cannot hold exactly (a fractional zoom, a zoom
// above 6,400 %, a page past the last) is reported only when the user
// touched the group. GUI thread only.

#include "KWB/Dialogs/Dialog.h"
#include "KWB/Widgets/GroupBox.h"
#include "KWB/Wrappers/PdfDestination.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace Corvanta {
namespace KWB {

class CheckBox;
class ComboBox;
class FooterButton;
class Label;
class SpinBox;

class StartWithGroupBox : public GroupBox {
    Q_OBJECT

public:
    StartWithGroupBox(unsigned int pageCount, QWidget* parent = nullptr);
    ~StartWithGroupBox() override;

    void Initialize(const PdfDestination& destination);
    bool InformationChanged();
    void GetChanges(QMap<QString, QVariant>& changes);

    SpinBox* GetPageBox() const { return m_pageBox; }
    ComboBox* GetZoomModeList() const { return m_zoomModeList; }
    SpinBox* GetZoomBox() const { return m_zoomBox; }
    Label* GetPercentLabel() const { return m_percent; }

public slots:
    void PageChanged(int value);
    void ZoomModeChanged(int index);

private:
    SpinBox* m_pageBox;
    ComboBox* m_zoomModeList;
    SpinBox* m_zoomBox;
    Label* m_percent;
    int m_storedPage = 0;
    int m_currentPage = 0;
    double m_storedZoom = 0;
    int m_storedZoomMode = ZoomModeCustom;
    PdfDestination m_newDestination;
    // What the controls showed after Initialize.
    int m_shownPage = 0;
    int m_shownZoom = 0;
};

class ViewerPreferencesDialog : public Dialog {
    Q_OBJECT

public:
    ViewerPreferencesDialog(unsigned int pageCount, QWidget* parent = nullptr);
    ~ViewerPreferencesDialog() override;

    int Exec(QMap<QString, QVariant>& preferences);
    void GetChanges(QMap<QString, QVariant>& changes);
    bool InformationChanged();

    // The six flags in the order of their keys (see Keys).
    CheckBox* GetCheckBox(int index) const { return m_flags[index]; }
    ComboBox* GetPageModeList() const { return m_pageModeList; }
    ComboBox* GetNonFullScreenList() const { return m_nonFullScreenList; }
    Label* GetNonFullScreenLabel() const { return m_nonFullScreenLabel; }
    ComboBox* GetPageLayoutList() const { return m_pageLayoutList; }
    StartWithGroupBox* GetStartWithGroup() const { return m_startWith; }
    FooterButton* GetOkButton() const { return m_ok; }
    FooterButton* GetCancelButton() const { return m_cancel; }

    // "Hide Toolbar", "Hide Window User Interface", "Center Window",
    // "Hide Menubar", "Resize Window to First Page Size",
    // "Show Document Title".
    static const char* const FlagKeys[6];

public slots:
    void OkButtonClicked();
    void CancelButtonClicked();
    void PageModeChanged(int index);

private:
    bool m_startWithChanged = false;
    CheckBox* m_flags[6];
    Label* m_pageModeLabel;
    ComboBox* m_pageModeList;
    Label* m_nonFullScreenLabel;
    ComboBox* m_nonFullScreenList;
    Label* m_pageLayoutLabel;
    ComboBox* m_pageLayoutList;
    StartWithGroupBox* m_startWith;
    FooterButton* m_ok;
    FooterButton* m_cancel;
    QMap<QString, QVariant> m_initial;
    QMap<QString, QVariant> m_changes;
};

} // namespace KWB
} // namespace Corvanta
