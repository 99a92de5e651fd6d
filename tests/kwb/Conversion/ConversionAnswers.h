#pragma once
// What the conversion tests that drive the commands as a user does share:
// the entries and the whole tree of an output folder, the files the program
// asks the desktop to open, the replace questions and the information boxes
// answered, and a cancel pressed at the first progress.
// (The dialog support wants the footer buttons first.)
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QLabel>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Corvanta {
namespace KWB {
class AsyncDocumentConverter;
class MainDocView;
} // namespace KWB

namespace KWBTest {

// Every entry of the folder, hidden ones too, by name.
QStringList Entries(const QString& dir);

// Every file below `dir` (folders as "name/", with no bytes) with its bytes
// ("<missing>" for one that cannot be read), under `prefix`.
QMap<QString, QByteArray> Tree(const QString& dir, const QString& prefix = QString());

// Presses the Cancel button of the view's progress dialog at the first
// progress of `converter` that finds it, once; `pressed` says so.
void CancelAtFirstProgress(KWB::AsyncDocumentConverter* converter, KWB::MainDocView* view, bool& pressed);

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

// Answers every information box with OK, keeping the texts.
class InfoBoxes {
public:
    InfoBoxes()
        : m_watch(
              [this](KWB::InfoMessageDialog* box) {
                  texts << box->GetMessageLabel()->text();
                  box->GetOkButton()->click();
                  return true;
              },
              0)
    {
    }
    QStringList texts;

private:
    KWB::OptionsDialogTest::ModalWatch<KWB::InfoMessageDialog> m_watch;
};

} // namespace KWBTest
} // namespace Corvanta
