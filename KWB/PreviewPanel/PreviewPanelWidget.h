#pragma once
// The left dock of the main window (thumbnails, bookmarks, attachments).
//
// Placeholder: an empty dock that follows the current document without
// showing anything of it, records its size at each resize and declares the
// request to open files dropped on it. Filled in place by the side panels
// issue. GUI thread only.

#include "KWB/DocumentSwap.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/Widgets/DockWidget.h"

#include <QSize>

namespace Corvanta {
namespace KWB {

class PreviewPanelWidget : public DockWidget, public DocumentSwap {
    Q_OBJECT

public:
    PreviewPanelWidget(ModeManager* modeManager, QWidget* parent = nullptr);
    ~PreviewPanelWidget() override;

    QSize GetActualSize() const { return m_actualSize; }
    void DocumentChange(MainDocView* previous, MainDocView* current) override;

signals:
    void OpenFilesRequest(KWB::FilePathsAndSourceNames requests);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize m_actualSize;
};

} // namespace KWB
} // namespace Corvanta
