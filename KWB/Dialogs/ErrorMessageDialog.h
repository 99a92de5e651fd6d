#pragma once
// The error box: the complete multi-line description of an error record of
// the application or of an engine (Util::GetCompleteErrorDescription), or a
// text, shown as plain text with "&OK" and "Co&py"; "Co&py" puts exactly the
// shown text on the clipboard and leaves the box open. Title "Error".
//
// Above the description of a record stands one sentence in the user's words
// (Util::GetErrorSentence) that names the file or folder: the one the record
// names, else the one the caller gives as subject.
//
// ShowError builds the box, runs it modally and destroys it; GetErrorDialog
// returns a new box without parent that the caller shows and deletes.

#include "KWB/Dialogs/MessageDialog.h"
#include "KWB/Model/Error.h"

namespace Corvanta {
namespace KWB {

class ErrorMessageDialog : public MessageDialog {
    Q_OBJECT

public:
    explicit ErrorMessageDialog(const KWB::Error& error, QWidget* parent = nullptr);
    explicit ErrorMessageDialog(const PCR::Error& error, QWidget* parent = nullptr);
    explicit ErrorMessageDialog(const VUD::Error& error, QWidget* parent = nullptr);
    explicit ErrorMessageDialog(const DOD::Error& error, QWidget* parent = nullptr);
    explicit ErrorMessageDialog(const TDL::Error& error, QWidget* parent = nullptr);
    explicit ErrorMessageDialog(const QString& text, QWidget* parent = nullptr);
    ErrorMessageDialog(const KWB::Error& error, const QString& subject, QWidget* parent);
    ErrorMessageDialog(const VUD::Error& error, const QString& subject, QWidget* parent);
    ErrorMessageDialog(const DOD::Error& error, const QString& subject, QWidget* parent);
    ErrorMessageDialog(const TDL::Error& error, const QString& subject, QWidget* parent);
    ~ErrorMessageDialog() override;

    static void ShowError(const KWB::Error& error, QWidget* parent = nullptr);
    static void ShowError(const PCR::Error& error, QWidget* parent = nullptr);
    static void ShowError(const VUD::Error& error, QWidget* parent = nullptr);
    static void ShowError(const DOD::Error& error, QWidget* parent = nullptr);
    static void ShowError(const TDL::Error& error, QWidget* parent = nullptr);
    static void ShowError(const QString& text, QWidget* parent = nullptr);
    // The record's box naming `subject`, the file or folder the failed
    // operation worked on.
    static void ShowError(const KWB::Error& error, const QString& subject, QWidget* parent);
    static void ShowError(const VUD::Error& error, const QString& subject, QWidget* parent);
    static void ShowError(const DOD::Error& error, const QString& subject, QWidget* parent);
    static void ShowError(const TDL::Error& error, const QString& subject, QWidget* parent);
    // A failure no caller below reported: written to the log, then shown.
    // The empty record does nothing; answers whether there was a failure.
    static bool ReportFailure(const KWB::Error& error, QWidget* parent);

    static ErrorMessageDialog* GetErrorDialog(const KWB::Error& error);
    static ErrorMessageDialog* GetErrorDialog(const PCR::Error& error);
    static ErrorMessageDialog* GetErrorDialog(const VUD::Error& error);
    static ErrorMessageDialog* GetErrorDialog(const DOD::Error& error);
    static ErrorMessageDialog* GetErrorDialog(const TDL::Error& error);
    static ErrorMessageDialog* GetErrorDialog(const QString& text);

    const QString& GetErrorText() const { return m_errorText; }
    FooterButton* GetCopyButton() const { return m_copyButton; }

    // The second half of every constructor.
    void ArrangeDialogContent();

public slots:
    void CopyErrorToClipboard();

private:
    QString m_errorText;
    FooterButton* m_copyButton = nullptr;
};

} // namespace KWB
} // namespace Corvanta
