/*
 * Turns an error of several types, or a ready text, into a message box with OK and Copy. Each
 * constructor first sets m_errorText and then calls ArrangeDialogContent, which builds the same
 * content from that string whatever its source; the Copy button hands out the same string.
 * ShowError runs a box modally and returns when it is closed, while GetErrorDialog creates one
 * without running it. ReportFailure puts a test for an empty error and a log entry in front of
 * ShowError.
 */
#include "KWB/Dialogs/ErrorMessageDialog.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>

namespace Corvanta {
namespace KWB {
namespace {

const char kErrorIcon[] = ":/Images/MessageBox/message-icon-message-box-error.svg";

// The box lives on the stack and exec blocks in its own event loop until it is closed, so the box
// is gone when this returns. The type E picks the constructor at compile time; the versions with a
// subject do not fit this signature and repeat the two steps.
template <typename E> void Show(const E& error, QWidget* parent)
{
    ErrorMessageDialog box(error, parent);
    box.exec();
}

// Puts the sentence, when there is one, above the description with an empty line between. An empty
// sentence gives the description alone, with no blank lines at the top.
template <typename E> QString BoxText(const E& error, const QString& subject = QString())
{
    const QString description = Util::GetCompleteErrorDescription(error, false);
    const QString sentence = Util::GetErrorSentence(error, subject);
    return sentence.isEmpty() ? description : sentence + QStringLiteral("\n\n") + description;
}

} // namespace

// m_errorText is set in the initializer list because ArrangeDialogContent reads it in the body.
ErrorMessageDialog::ErrorMessageDialog(const KWB::Error& error, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error))
{
    ArrangeDialogContent();
}

ErrorMessageDialog::ErrorMessageDialog(const PCR::Error& error, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error))
{
    ArrangeDialogContent();
}

ErrorMessageDialog::ErrorMessageDialog(const VUD::Error& error, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error))
{
    ArrangeDialogContent();
}

ErrorMessageDialog::ErrorMessageDialog(const DOD::Error& error, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error))
{
    ArrangeDialogContent();
}

ErrorMessageDialog::ErrorMessageDialog(const TDL::Error& error, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error))
{
    ArrangeDialogContent();
}

// The text is shown as given, without the sentence and description that BoxText would compose.
ErrorMessageDialog::ErrorMessageDialog(const QString& text, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(text)
{
    ArrangeDialogContent();
}

// The subject only reaches GetErrorSentence; the description is requested as it is without one.
ErrorMessageDialog::ErrorMessageDialog(const KWB::Error& error, const QString& subject, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error, subject))
{
    ArrangeDialogContent();
}
ErrorMessageDialog::ErrorMessageDialog(const VUD::Error& error, const QString& subject, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error, subject))
{
    ArrangeDialogContent();
}
ErrorMessageDialog::ErrorMessageDialog(const DOD::Error& error, const QString& subject, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error, subject))
{
    ArrangeDialogContent();
}
ErrorMessageDialog::ErrorMessageDialog(const TDL::Error& error, const QString& subject, QWidget* parent)
    : MessageDialog(kErrorIcon, parent), m_errorText(BoxText(error, subject))
{
    ArrangeDialogContent();
}

ErrorMessageDialog::~ErrorMessageDialog() = default;

void ErrorMessageDialog::ArrangeDialogContent()
{
    setWindowTitle(tr("Error"));
    QLabel* label = CreateMessageLabel(m_errorText);
    // An upper limit, so a short message can still have a narrow box.
    label->setMaximumWidth(GetUIScaledSize(850));
    m_contentRow->addWidget(label);
    m_copyButton = new FooterButton(tr("Co&py"), this);
    connect(m_copyButton, &QPushButton::clicked, this, &ErrorMessageDialog::CopyErrorToClipboard);
    FinishLayout(nullptr, m_okButton, m_copyButton);
}

void ErrorMessageDialog::CopyErrorToClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // The same string as the label shows, so the copy matches the box, subject sentence included.
    clipboard->setText(m_errorText, QClipboard::Clipboard);
}

void ErrorMessageDialog::ShowError(const KWB::Error& error, QWidget* parent)
{
    Show(error, parent);
}
void ErrorMessageDialog::ShowError(const PCR::Error& error, QWidget* parent)
{
    Show(error, parent);
}
void ErrorMessageDialog::ShowError(const VUD::Error& error, QWidget* parent)
{
    Show(error, parent);
}
void ErrorMessageDialog::ShowError(const DOD::Error& error, QWidget* parent)
{
    Show(error, parent);
}
void ErrorMessageDialog::ShowError(const TDL::Error& error, QWidget* parent)
{
    Show(error, parent);
}
void ErrorMessageDialog::ShowError(const QString& text, QWidget* parent)
{
    Show(text, parent);
}
void ErrorMessageDialog::ShowError(const KWB::Error& error, const QString& subject, QWidget* parent)
{
    ErrorMessageDialog box(error, subject, parent);
    box.exec();
}
void ErrorMessageDialog::ShowError(const VUD::Error& error, const QString& subject, QWidget* parent)
{
    ErrorMessageDialog box(error, subject, parent);
    box.exec();
}
void ErrorMessageDialog::ShowError(const DOD::Error& error, const QString& subject, QWidget* parent)
{
    ErrorMessageDialog box(error, subject, parent);
    box.exec();
}
void ErrorMessageDialog::ShowError(const TDL::Error& error, const QString& subject, QWidget* parent)
{
    ErrorMessageDialog box(error, subject, parent);
    box.exec();
}

// Returns whether there was a failure, so a caller can test and report in one call. An empty error
// is neither logged nor shown. The log entry is written before the box opens, so it does not wait
// for the user to close it.
bool ErrorMessageDialog::ReportFailure(const KWB::Error& error, QWidget* parent)
{
    if (error.IsEmpty())
        return false;
    KWB_LOG << Message(error);
    ShowError(error, parent);
    return true;
}

// Allocated with new and not shown: the caller decides when to run it and has to see to its
// deletion, as no parent is passed here.
ErrorMessageDialog* ErrorMessageDialog::GetErrorDialog(const KWB::Error& error)
{
    return new ErrorMessageDialog(error);
}
ErrorMessageDialog* ErrorMessageDialog::GetErrorDialog(const PCR::Error& error)
{
    return new ErrorMessageDialog(error);
}
ErrorMessageDialog* ErrorMessageDialog::GetErrorDialog(const VUD::Error& error)
{
    return new ErrorMessageDialog(error);
}
ErrorMessageDialog* ErrorMessageDialog::GetErrorDialog(const DOD::Error& error)
{
    return new ErrorMessageDialog(error);
}
ErrorMessageDialog* ErrorMessageDialog::GetErrorDialog(const TDL::Error& error)
{
    return new ErrorMessageDialog(error);
}
ErrorMessageDialog* ErrorMessageDialog::GetErrorDialog(const QString& text)
{
    return new ErrorMessageDialog(text);
}

} // namespace KWB
} // namespace Corvanta
