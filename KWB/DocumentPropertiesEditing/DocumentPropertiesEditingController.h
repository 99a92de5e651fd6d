#pragma once
// The document information and viewer preferences commands.
//
// Placeholder: it keeps the view it is given; the two slots write one log
// line each and change nothing. Filled in place by the document properties
// issue. GUI thread only.

#include <QObject>
#include <QPointer>

namespace Corvanta {
namespace KWB {

class MainDocView;
class MainWindow;

class DocumentPropertiesEditingController : public QObject {
    Q_OBJECT

public:
    DocumentPropertiesEditingController(MainWindow* mainWindow, QObject* parent = nullptr);
    ~DocumentPropertiesEditingController() override;

    void SetDocView(MainDocView* view);
    MainDocView* GetDocView() const;

public slots:
    void DoPropertiesEditing();
    void DoViewerPreferencesEditing();

private:
    MainWindow* m_mainWindow;
    QPointer<MainDocView> m_view;
};

} // namespace KWB
} // namespace Corvanta
