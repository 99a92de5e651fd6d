#pragma once
// The notice that a file cannot be turned into a PDF directly: it offers to
// open the file in its own application (through the desktop services) so
// that the user prints it from there to the program's printer.
// User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QString>

namespace Corvanta {
namespace KWB {

class UnsupportedDocumentDialog : public Dialog {
    Q_OBJECT

public:
    explicit UnsupportedDocumentDialog(QString filePath, QWidget* parent = nullptr);
    ~UnsupportedDocumentDialog() override;

public slots:
    // Asks the system to open the file, then accepts whatever it answered.
    void Open();

private:
    QString m_filePath;
};

} // namespace KWB
} // namespace Corvanta
