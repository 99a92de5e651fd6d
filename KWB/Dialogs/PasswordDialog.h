#pragma once
// "Password": asks for the open password of a protected PDF. It shows the
// document's file name and a field whose characters show as bullets; the
// caller reads the path and the password after exec() and opens again, or
// takes the cancel. User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class LineEdit;

class PasswordDialog : public Dialog {
    Q_OBJECT
public:
    PasswordDialog(const QString& documentPath, QWidget* parent = nullptr);
    ~PasswordDialog() override;

    QString GetDocumentPath() const { return m_documentPath; }
    QString GetPassword() const;

private:
    QString m_documentPath;
    LineEdit* m_password;
};

} // namespace KWB
} // namespace Corvanta
