#pragma once
// The worker meant to extract pages of the open document into a new one,
// with the extract dialog and the tab widget it would work with. Extract
// does nothing yet; the naming operations are in place.

#include <QObject>
#include <QString>

namespace Corvanta {
namespace KWB {

class ExtractDialog;
class MainTabWidget;

class ExtractDocument : public QObject {
    Q_OBJECT

public:
    ExtractDocument(ExtractDialog& dialog, MainTabWidget* tabWidget);
    ~ExtractDocument() override;

    void Extract();
    QString ExtractName(QString name);
    // The name in the application's private temporary folder.
    QString CreateFilePathName(QString name);

private:
    ExtractDialog& m_dialog;
    MainTabWidget* m_tabWidget;
};

} // namespace KWB
} // namespace Corvanta
