#pragma once
// The PDF-creation options dialog.
//
// Placeholder: Exec writes one log line, shows nothing and changes nothing;
// PDFCreationOptionsChanged is declared for the main controller. Filled in
// place by the PDF creation issue. GUI thread only.

#include <QObject>

class QWidget;

namespace Corvanta {
namespace KWB {

class PCROptions;
class PDFCreationOptions;

class PDFCreationOptionsDialog : public QObject {
    Q_OBJECT

public:
    enum Appearance { MainApplication = 0 };

    PDFCreationOptionsDialog(Appearance appearance, PCROptions* engineOptions, PDFCreationOptions* options,
                             QWidget* parent = nullptr);
    ~PDFCreationOptionsDialog() override;

    bool Exec();

signals:
    void PDFCreationOptionsChanged();
};

} // namespace KWB
} // namespace Corvanta
