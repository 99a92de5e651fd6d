#pragma once
// The PDF-creation settings of the user interface
// ("Options.PDFCreation.xml").
//
// Placeholder: the singleton and LoadDefault, which reads nothing yet.
// Filled in place by the PDF creation issue. GUI thread only.

namespace Corvanta {
namespace KWB {

class PDFCreationOptions {
public:
    static PDFCreationOptions* GetInstance();
    void LoadDefault();

private:
    PDFCreationOptions() = default;
};

} // namespace KWB
} // namespace Corvanta
