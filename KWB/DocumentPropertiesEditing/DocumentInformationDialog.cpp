/*
 * Lets the user view or edit four document texts held in a string map and works out which of them
 * changed. Exec copies the map as a baseline, fills the controls from it and blocks in the modal
 * loop. OK compares the controls with that baseline and collects the differences, and the outcome
 * becomes Exec's return value. GetChanges is meant to be called after Exec has returned 1, because
 * the differences are gathered at the OK click.
 */
#include "KWB/DocumentPropertiesEditing/DocumentInformationDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/TextEdit.h"

#include <QFormLayout>

namespace Corvanta {
namespace KWB {

DocumentInformationDialog::DocumentInformationDialog(QWidget* parent)
    : Dialog("File-DocumentInformation.htm", parent),
      m_title(new LineEdit(this)),
      m_author(new LineEdit(this)),
      m_subject(new LineEdit(this)),
      m_keywords(new TextEdit(this)),
      m_ok(new FooterButton(tr("OK"), this)),
      m_cancel(new FooterButton(tr("Cancel"), this))
{
    // Removes the "?" button that Qt can put in a dialog's title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Document Information"));
    auto* form = new QFormLayout;
    form->setSpacing(GetUIScaledSize(10));
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->setLabelAlignment(Qt::AlignLeft);
    for (LineEdit* field : {m_title, m_author, m_subject})
        field->setMinimumWidth(GetUIScaledSize(300));
    m_keywords->setMinimumSize(GetUIScaledSize(300), GetUIScaledSize(62));
    m_keywords->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    // Text pasted with formatting arrives as plain text, in line with the toPlainText comparison
    // in InformationChanged.
    m_keywords->setAcceptRichText(false);
    form->addRow(new Label(tr("Title:"), this), m_title);
    form->addRow(new Label(tr("Author:"), this), m_author);
    form->addRow(new Label(tr("Subject:"), this), m_subject);
    form->addRow(new Label(tr("Keywords:"), this), m_keywords);
    m_mainLayout->addLayout(form);
    connect(m_ok, &QAbstractButton::clicked, this, &DocumentInformationDialog::OkButtonClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &DocumentInformationDialog::CancelButtonClicked);
    FinishLayout(nullptr, m_ok, m_cancel);
}

DocumentInformationDialog::~DocumentInformationDialog() = default;

// Does not write to the map, although it is passed by non-const reference; the caller gets the
// result from GetChanges.
int DocumentInformationDialog::Exec(bool editable, QMap<QString, QString>& information)
{
    // The baseline has to stay as it is until OK, since InformationChanged compares against it.
    m_initial = information;
    m_changes.clear();
    m_title->setText(m_initial.value(QStringLiteral("Title")));
    m_author->setText(m_initial.value(QStringLiteral("Author")));
    m_subject->setText(m_initial.value(QStringLiteral("Subject")));
    // Plain text: a keyword list that looks like markup stays as it is.
    m_keywords->setPlainText(m_initial.value(QStringLiteral("Keywords")));
    // The list type is spelled out because the pointers have different classes and no common type
    // would be deduced.
    for (QWidget* field : std::initializer_list<QWidget*>{m_title, m_author, m_subject, m_keywords})
        field->setEnabled(editable);
    // With the fields disabled, Cancel takes both the focus and the default role, so Enter closes
    // the dialog without a result.
    QWidget* focus = editable ? static_cast<QWidget*>(m_title) : static_cast<QWidget*>(m_cancel);
    m_ok->setDefault(editable);
    m_cancel->setDefault(!editable);
    focus->setFocus(Qt::OtherFocusReason);
    return exec();
}

void DocumentInformationDialog::GetChanges(QMap<QString, QString>& information)
{
    information = m_changes;
}

// Besides answering, this fills m_changes. A missing key reads as an empty string, so an empty
// field for it is no change. With "Plan" as the initial title, "Plan " is recorded, and a cleared
// field is recorded as an empty text.
bool DocumentInformationDialog::InformationChanged()
{
    const struct {
        const char* key;
        QString text;
    } fields[] = {{"Title", m_title->text()},
                  {"Author", m_author->text()},
                  {"Subject", m_subject->text()},
                  {"Keywords", m_keywords->toPlainText()}};
    bool changed = false;
    for (const auto& field : fields) {
        const QString key = QString::fromLatin1(field.key);
        if (field.text != m_initial.value(key)) {
            m_changes.insert(key, field.text);
            changed = true;
        }
    }
    return changed;
}

void DocumentInformationDialog::OkButtonClicked()
{
    done(InformationChanged() ? 1 : 0);
}

void DocumentInformationDialog::CancelButtonClicked()
{
    // m_changes stays as empty as Exec left it, whatever was typed.
    done(0);
}

} // namespace KWB
} // namespace Corvanta
