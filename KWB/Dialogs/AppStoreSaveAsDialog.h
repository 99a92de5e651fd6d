#pragma once
// A small save form of the application's own: a file-name field, a
// read-only folder field filled by a folder chooser (FileDialog's folder
// panel), Cancel and Save. Save is enabled exactly while both fields hold
// text. After acceptance the owner reads GetSaveName() and GetSaveDir().
// User-interface thread only.

#include <QDialog>
#include <QString>

class Ui_AppStoreSaveAsDialog;

namespace Corvanta {
namespace KWB {

class AppStoreSaveAsDialog : public QDialog {
    Q_OBJECT

public:
    explicit AppStoreSaveAsDialog(QWidget* parent = nullptr);
    ~AppStoreSaveAsDialog() override;

    QString GetSaveName() const;
    QString GetSaveDir() const;
    // Fills the file-name field as a user edit would.
    void setSave(const QString& name);

public slots:
    void OnSaveChanged(const QString& text);
    void OnWhereChanged(const QString& text);
    void OnOpenFolder();

private:
    void UpdateSaveButton();

    Ui_AppStoreSaveAsDialog* m_ui;
};

} // namespace KWB
} // namespace Corvanta
