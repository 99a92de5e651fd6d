#pragma once
// The modal dialog "Document Information": title, author, subject and
// keywords of a PDF document. Exec shows the information map it is given
// (keys "Title", "Author", "Subject", "Keywords"; a missing key shows empty)
// and returns 1 after OK with at least one field changed, else 0;
// GetChanges then gives only the changed fields (texts compared exactly,
// whitespace counting; the keywords as plain text, line breaks included).
// The dialog never touches the document. GUI thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QMap>
#include <QString>

namespace Corvanta {
namespace KWB {

class FooterButton;
class LineEdit;
class TextEdit;

class DocumentInformationDialog : public Dialog {
    Q_OBJECT

public:
    explicit DocumentInformationDialog(QWidget* parent = nullptr);
    ~DocumentInformationDialog() override;

    int Exec(bool editable, QMap<QString, QString>& information);
    void GetChanges(QMap<QString, QString>& information);
    bool InformationChanged();

    LineEdit* GetTitleField() const { return m_title; }
    LineEdit* GetAuthorField() const { return m_author; }
    LineEdit* GetSubjectField() const { return m_subject; }
    TextEdit* GetKeywordsField() const { return m_keywords; }
    FooterButton* GetOkButton() const { return m_ok; }
    FooterButton* GetCancelButton() const { return m_cancel; }

public slots:
    void OkButtonClicked();
    void CancelButtonClicked();
    int exec() override { return Dialog::exec(); }

private:
    LineEdit* m_title;
    LineEdit* m_author;
    LineEdit* m_subject;
    TextEdit* m_keywords;
    FooterButton* m_ok;
    FooterButton* m_cancel;
    QMap<QString, QString> m_initial;
    QMap<QString, QString> m_changes;
};

} // namespace KWB
} // namespace Corvanta
