/*
 * Registers the three tool enums with Qt, each under its bare name and its KWB:: name, so that
 * signal arguments spelled either way resolve.
 */
#include "KWB/Actions/Model/ToolValues.h"

namespace Corvanta {
namespace KWB {

void RegisterToolMetaTypes()
{
    qRegisterMetaType<ANNOTATION_TOOL>("ANNOTATION_TOOL");
    qRegisterMetaType<FormFieldTool>("FormFieldTool");
    qRegisterMetaType<CEC::Tool>("CEC::Tool");
    qRegisterMetaType<ANNOTATION_TOOL>("KWB::ANNOTATION_TOOL");
    qRegisterMetaType<FormFieldTool>("KWB::FormFieldTool");
    qRegisterMetaType<CEC::Tool>("KWB::CEC::Tool");
}

} // namespace KWB
} // namespace Corvanta
