#include "DOD/DAL/Rendering/ShadingColors.h"

#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

void EvaluateComponents(Functions& evaluator, const FunctionEntry& entry, const std::vector<double>& inputs,
                        std::size_t m, std::size_t n, std::vector<double>& components)
{
    const std::size_t points = inputs.size() / m;
    components.assign(points * n, 0.0);
    if (!entry.function.IsEmpty()) {
        const std::size_t outputs = GetFuncN(entry.function);
        if (outputs < n || GetFuncM(entry.function) != m)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, std::int64_t(outputs));
        if (points == 0)
            return;
        std::vector<double> all(points * outputs);
        evaluator.Execute(entry.function, inputs.data(), points * m, all.data(), all.size());
        for (std::size_t p = 0; p < points; ++p)
            for (std::size_t k = 0; k < n; ++k)
                components[p * n + k] = all[p * outputs + k];
        return;
    }
    if (entry.functions.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const auto& array = *entry.functions.operator->();
    if (array.size() < n)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, std::int64_t(array.size()));
    for (std::size_t k = 0; k < n; ++k) {
        const ADP::FunctionPtr& f = array[k];
        if (f.IsEmpty() || GetFuncN(f) != 1 || GetFuncM(f) != m)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }
    if (points == 0)
        return;
    std::vector<double> one(points);
    for (std::size_t k = 0; k < n; ++k) {
        evaluator.Execute(array[k], inputs.data(), points * m, one.data(), one.size());
        for (std::size_t p = 0; p < points; ++p)
            components[p * n + k] = one[p];
    }
}

void ConvertColors(RenderState& st, const ADP::ColorSpacePtr& space, const std::vector<double>& components,
                   std::size_t count, std::vector<double>& out)
{
    const std::size_t m = Colors::GetNumberOfComponents(st.colorModel);
    out.assign(count * m, 0.0);
    if (count == 0)
        return;
    st.colors->ConvertColor(space, components.data(), std::uint32_t(components.size()), st.colorModel, st.colorSpace,
                            out.data(), std::uint32_t(out.size()), st.gs.undercolorRemoval, st.gs.blackGeneration);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
