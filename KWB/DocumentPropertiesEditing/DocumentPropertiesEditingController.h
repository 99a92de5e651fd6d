#pragma once
// The document information and viewer preferences commands of the main
// window (actions 4 and 24).
//
// Each slot reads the current values of the current view's PDF document
// into a map, runs its modal dialog on the map, takes back only the entries
// the user changed and executes one undo command with them through the view.
// Cancel, or OK without a change, makes no command. A getter that fails is
// shown in the error box and no dialog opens. Without a view (no tab, or a
// plain-text tab) the information command logs one line and the preferences
// command does nothing. One controller for the application; GUI thread only.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace Corvanta {
namespace KWB {

class MainDocView;
class MainWindow;
class PdfDocument;

class DocumentPropertiesEditingController : public QObject {
    Q_OBJECT

public:
    DocumentPropertiesEditingController(MainWindow* mainWindow, QObject* parent = nullptr);
    ~DocumentPropertiesEditingController() override;

    void SetDocView(MainDocView* view);
    MainDocView* GetDocView() const;

    // The maps the two dialogs are given (throw KWB::Error when a getter
    // fails).
    static QMap<QString, QString> ReadInformation(PdfDocument* document);
    static QMap<QString, QVariant> ReadViewerPreferences(PdfDocument* document);

public slots:
    void DoPropertiesEditing();
    void DoViewerPreferencesEditing();

private:
    QWidget* DialogParent() const;

    MainWindow* m_mainWindow;
    QPointer<MainDocView> m_view;
};

} // namespace KWB
} // namespace Corvanta
