#pragma once
// Asks for the file of a new file attachment, sound or movie annotation:
// typed, or picked with "Browse...". OK accepts only a path that names an
// existing, readable regular file; otherwise "File does not exists" and the
// dialog stays open.

#include <QDialog>
#include <QString>

namespace Corvanta {

class Ui_FileAttachmentToolDialog;

class AddFileAttachmentToAnnotationDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddFileAttachmentToAnnotationDialog(QWidget* parent);
    ~AddFileAttachmentToAnnotationDialog() override;

    // The chooser's name filter; before exec().
    void SetFilter(const QString& filter) { m_filter = filter; }
    QString GetFilter() const { return m_filter; }
    QString GetFile() const;
    Ui_FileAttachmentToolDialog* GetForm() const { return m_ui; }

public slots:
    void OkButtonPressed();
    void OpenFileChooseDialog();

private:
    Ui_FileAttachmentToolDialog* m_ui;
    QString m_filter;
};

} // namespace Corvanta
