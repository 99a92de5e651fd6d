#pragma once
// The PDF-creation engine settings ("Options.PCR.pcrt").
//
// Placeholder: the singleton and LoadDefault, which reads nothing yet.
// Filled in place by the PDF creation issue. GUI thread only.

namespace Corvanta {
namespace KWB {

class PCROptions {
public:
    static PCROptions* GetInstance();
    void LoadDefault();

private:
    PCROptions() = default;
};

} // namespace KWB
} // namespace Corvanta
