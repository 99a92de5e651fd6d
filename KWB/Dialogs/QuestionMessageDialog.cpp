#include "KWB/Dialogs/QuestionMessageDialog.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Widgets/DialogButtons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>

namespace Corvanta {
namespace KWB {

QuestionMessageDialog::QuestionMessageDialog(const QString& text, KWBDialogButtons buttons, const QString& title,
                                             QWidget* parent, unsigned minimumWidth)
    : MessageDialog(":/Images/MessageBox/message-icon-question.svg", parent),
      m_yesButton(new FooterButton(tr("Y&es"), this)), m_noButton(new FooterButton(tr("&No"), this)),
      m_cancelButton(new FooterButton(tr("&Cancel"), this))
{
    setWindowTitle(title.isEmpty() ? tr("Question") : title);
    QLabel* label = CreateMessageLabel(PadShortMessage(text));
    SetMessageLabelWidths(label, minimumWidth);
    m_contentRow->addWidget(label, 33);

    // After the base's connection to close(), so done() has the last word.
    connect(m_okButton, &QPushButton::clicked, this, &QuestionMessageDialog::OnOkClicked);
    connect(m_yesButton, &QPushButton::clicked, this, &QuestionMessageDialog::OnYesClicked);
    connect(m_noButton, &QPushButton::clicked, this, &QuestionMessageDialog::OnNoClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QuestionMessageDialog::OnCancelClicked);

    // Return presses no button, the focused one included.
    for (QPushButton* button : {static_cast<QPushButton*>(m_okButton), static_cast<QPushButton*>(m_yesButton),
                                static_cast<QPushButton*>(m_noButton), static_cast<QPushButton*>(m_cancelButton)}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    const KWBDialogButtons value = buttons;
    if (value == (KWBYes | KWBNo | KWBCancel)) {
        m_okButton->hide();
    } else if (value == (KWBYes | KWBNo)) {
        m_okButton->hide();
        m_cancelButton->hide();
    } else {
        m_yesButton->hide();
        m_noButton->hide();
        m_cancelButton->hide();
    }
    FinishLayout(nullptr, m_okButton, m_yesButton, m_noButton, m_cancelButton);
    // The answer a single key gives is never Yes: the focus, which Space
    // presses, starts on Cancel, No, or OK in a box without them.
    m_safeButton = value == (KWBYes | KWBNo | KWBCancel) ? m_cancelButton
                   : value == (KWBYes | KWBNo)           ? m_noButton
                                                         : m_okButton;
    m_safeButton->setFocus(Qt::OtherFocusReason);
    // Alt+Y chooses Yes, as the word's first letter promises; never in a box
    // that shows no Yes.
    auto* yesKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Y), this);
    yesKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(yesKey, &QShortcut::activated, this, [this] {
        if (m_yesButton->isVisibleTo(this) && m_yesButton->isEnabled())
            m_yesButton->click();
    });
}

QuestionMessageDialog::~QuestionMessageDialog() = default;

int QuestionMessageDialog::ShowQuestion(const QString& text, KWBDialogButtons buttons, const QString& title,
                                        QWidget* parent, unsigned minimumWidth)
{
    QuestionMessageDialog box(text, buttons, title, parent, minimumWidth);
    const int result = box.exec();
    return result == 0 ? int(KWBCancel) : result;
}

QuestionMessageDialog* QuestionMessageDialog::GetQuestionDialog(const QString& text)
{
    return new QuestionMessageDialog(text, KWBOk, QString(), nullptr, 0);
}

void QuestionMessageDialog::OnYesClicked()
{
    done(KWBYes);
}
void QuestionMessageDialog::OnNoClicked()
{
    done(KWBNo);
}
void QuestionMessageDialog::OnCancelClicked()
{
    done(KWBCancel);
}
void QuestionMessageDialog::OnOkClicked()
{
    done(KWBOk);
}

void QuestionMessageDialog::showEvent(QShowEvent* event)
{
    MessageDialog::showEvent(event);
    m_safeButton->setFocus(Qt::OtherFocusReason);
}

void QuestionMessageDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        done(KWBNo);
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
