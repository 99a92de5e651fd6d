#pragma once
// The colours of a shading: its function, or its array of one function per
// colour component, evaluated at parameter values, and the resulting
// colours of the shading's space converted into the render's model. Shared
// by the gradient ramps, the function-based spans and the meshes. For the
// renderer's handler files only.

#include "DOD/ADP/Shading.h"
#include "DOD/DAL/Rendering/RenderState.h"

#include <cstddef>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

// The function or the functions (one per component) of a shading.
struct FunctionEntry {
    ADP::FunctionPtr function;
    ADP::Shading::FunctionArrayPtr functions;

    bool IsEmpty() const { return function.IsEmpty() && functions.IsEmpty(); }
};

// Evaluates the shading's function(s) at `inputs` (m inputs per point) into
// `components` (n per point). Refuses (ERR_PDF_SYNTAX) functions that cannot
// give n components: an array of fewer functions than components or of
// functions with other than one output or m inputs, a single function of
// fewer outputs or other than m inputs.
void EvaluateComponents(Functions& evaluator, const FunctionEntry& entry, const std::vector<double>& inputs,
                        std::size_t m, std::size_t n, std::vector<double>& components);

// `count` colours of `space` (their components one after another) in the
// render's model, m values each.
void ConvertColors(RenderState& st, const ADP::ColorSpacePtr& space, const std::vector<double>& components,
                   std::size_t count, std::vector<double>& out);

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
