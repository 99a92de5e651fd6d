#pragma once
// What the conversion tests that drive the commands as a user does share:
// the entries of an output folder, the files the program asks the desktop
// to open, and the replace questions answered.
// (The dialog support wants the footer buttons first.)
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"

#include "KWB/Dialogs/QuestionMessageDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Corvanta {
namespace KWBTest {

// Every entry of the folder, hidden ones too, by name.
QStringList Entries(const QString& dir);

// The files the program asks the desktop to open, while the object lives.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles();
    ~OpenedFiles() override;
    QStringList opened;
public slots:
    void Open(const QUrl& url) { opened << url.toLocalFile(); }
};

// Answers every replace question with `answer` (KWB::KWBYes or KWBNo),
// keeping the texts.
class Questions {
public:
    explicit Questions(int answer)
        : m_watch(
              [this, answer](KWB::QuestionMessageDialog* box) {
                  texts << box->GetMessageLabel()->text();
                  (answer == KWB::KWBYes ? box->GetYesButton() : box->GetNoButton())->click();
                  return true;
              },
              0)
    {
    }
    QStringList texts;

private:
    KWB::OptionsDialogTest::ModalWatch<KWB::QuestionMessageDialog> m_watch;
};

} // namespace KWBTest
} // namespace Corvanta
