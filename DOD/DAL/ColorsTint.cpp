// Tint transforms of Separation and DeviceN colours, through the document's
// function evaluator.

#include "DOD/DAL/Colors.h"
#include "DOD/Util/Error.h"

#if __has_include("DOD/DAL/Functions.h")
#include "DOD/DAL/Functions.h"
#define CORVANTA_HAVE_FUNCTIONS 1
#endif

namespace Corvanta {
namespace DOD {
namespace DAL {

void Colors::EvaluateTint(const ADP::ColorSpacePtr& alternate, const ADP::FunctionPtr& transform,
                          std::size_t inputsPerColour, const double* tints, std::size_t colours,
                          std::vector<double>& alternateComponents)
{
#ifdef CORVANTA_HAVE_FUNCTIONS
    const std::size_t outputsPerColour = GetNumberOfComponents(alternate);
    if (GetFuncM(transform) != inputsPerColour || GetFuncN(transform) != outputsPerColour)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    alternateComponents.assign(colours * outputsPerColour, 0.0);
    m_functions.Execute(transform, tints, colours * inputsPerColour, alternateComponents.data(),
                        alternateComponents.size());
#else
    (void)alternate;
    (void)transform;
    (void)inputsPerColour;
    (void)tints;
    (void)colours;
    (void)alternateComponents;
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
#endif
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
