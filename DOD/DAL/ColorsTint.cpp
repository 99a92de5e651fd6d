// Tint transforms of Separation and DeviceN colours, through the document's
// function evaluator.

#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

// The alternate-space components of `colours` colours of `inputsPerColour`
// tints each. ERR_PDF_STRUCTURE when the transform does not take that many
// inputs or does not give the alternate space's components.
void Colors::EvaluateTint(const ADP::ColorSpacePtr& alternate, const ADP::FunctionPtr& transform,
                          std::size_t inputsPerColour, const double* tints, std::size_t colours,
                          std::vector<double>& alternateComponents)
{
    const std::size_t outputsPerColour = GetNumberOfComponents(alternate);
    if (GetFuncM(transform) != inputsPerColour || GetFuncN(transform) != outputsPerColour)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    alternateComponents.assign(colours * outputsPerColour, 0.0);
    m_functions.Execute(transform, tints, colours * inputsPerColour, alternateComponents.data(),
                        alternateComponents.size());
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
