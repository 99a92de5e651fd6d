#pragma once
// Turns the five whole-page actions (51 rotate, 52 delete, 53 move, 54 resize,
// 55 scale pages) into commands on the PDF document of the current view: it
// runs the operation's dialog with the main window as parent, starting at the
// view's current page, and hands the command built from the answer to the
// view, which runs it and keeps it on its undo stack. Without a view, for a
// document that is no PDF or when the dialog is cancelled nothing happens.
// GUI thread only.

#include <QObject>

class QSignalMapper;
class QWidget;

namespace Corvanta {
namespace KWB {

class MainDocView;
class ThumbnailsWidget;

class OnWholePageEditingController : public QObject {
    Q_OBJECT

public:
    OnWholePageEditingController(QWidget* mainWindow, QObject* parent = nullptr);
    ~OnWholePageEditingController() override;

    void SetDocView(MainDocView* view);
    MainDocView* GetDocView() const { return m_view; }
    // The thumbnails panel the commands rebuild after every run (none
    // allowed).
    void SetThumbnailsWidget(ThumbnailsWidget* thumbnails) { m_thumbnails = thumbnails; }
    void ConnectActions();
    void DisconnectActions();

    void RotatePage();
    void DeletePage();
    void MovePage();
    void ResizePage();
    void ScalePage();

public slots:
    void DoOnWholePageEditingOperation(int actionId);

private:
    MainDocView* m_view = nullptr;
    QWidget* m_mainWindow;
    QSignalMapper* m_mapper;
    ThumbnailsWidget* m_thumbnails = nullptr;
};

} // namespace KWB
} // namespace Corvanta
