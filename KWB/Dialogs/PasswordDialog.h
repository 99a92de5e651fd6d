#pragma once
// "Password": asks for the open password of a protected PDF. It shows the
// document's file name and a field whose characters show as bullets; the
// caller reads the path and the password after exec() and opens again, or
// takes the cancel. When it comes back after a refused password it says so.
// User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class Label;
class LineEdit;

class PasswordDialog : public Dialog {
    Q_OBJECT
public:
    PasswordDialog(const QString& documentPath, QWidget* parent = nullptr);
    // `previousWrong`: the password given last was refused.
    PasswordDialog(const QString& documentPath, bool previousWrong, QWidget* parent);
    ~PasswordDialog() override;

    QString GetDocumentPath() const { return m_documentPath; }
    QString GetPassword() const;
    // The line saying the password given was wrong; null when not shown.
    Label* GetWrongPasswordLabel() const { return m_wrongPassword; }

private:
    QString m_documentPath;
    LineEdit* m_password;
    Label* m_wrongPassword = nullptr;
};

} // namespace KWB
} // namespace Corvanta
