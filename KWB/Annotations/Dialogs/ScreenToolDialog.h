#pragma once
// Asks for the media file and media type of a new screen annotation. For
// sound the types "audio/aiff", "audio/mpeg3" and "audio/wav" are offered;
// for a movie none. OK accepts a path that names an existing, readable
// regular file; otherwise "You must specify a file to import" and the
// dialog stays open.

#include "KWB/Annotations/ScreenType.h"

#include <QDialog>
#include <QString>

namespace Corvanta {

class Ui_ScreenToolDialog;

class ScreenToolDialog : public QDialog {
    Q_OBJECT
public:
    ScreenToolDialog(KWB::ScreenType type, QWidget* parent);
    ~ScreenToolDialog() override;

    QString GetFilePath() const;
    // Empty for a movie.
    QString GetMimeData() const;
    Ui_ScreenToolDialog* GetForm() const { return m_ui; }

public slots:
    void ShowFileBrowseDialog();
    void OkButtonPressed();

private:
    Ui_ScreenToolDialog* m_ui;
    KWB::ScreenType m_type;
};

} // namespace Corvanta
