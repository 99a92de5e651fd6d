#pragma once
// The panel listing the running PDF creations.
//
// Placeholder: an empty hidden widget. Filled in place by the PDF creation
// issue. GUI thread only.

#include <QWidget>

namespace Corvanta {
namespace KWB {

class SolicitedPDFCreationProgressPanel : public QWidget {
    Q_OBJECT

public:
    explicit SolicitedPDFCreationProgressPanel(QWidget* parent = nullptr);
    ~SolicitedPDFCreationProgressPanel() override;
};

} // namespace KWB
} // namespace Corvanta
