#pragma once
// The base of the records a page-content tool hands to the page.

namespace Corvanta {
namespace KWB {

class ToolInfo {
public:
    virtual ~ToolInfo() = default;
    virtual void MakePolymorphic() {}
};

} // namespace KWB
} // namespace Corvanta
