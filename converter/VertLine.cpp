#include "converter/VertLine.h"

#include "converter/Error.h"
#include "converter/XML/Node.h"

#include <string>

namespace Corvanta {
namespace VUD {

const wchar_t* const VertLine::m_Name = L"VertLine";

VertLine& VertLine::Reset()
{
    *this = VertLine();
    return *this;
}

bool VertLine::Save(XML::Node& parent, bool all) const
{
    if (!parent.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    XML::Node element = parent.AddNode(m_Name);
    element.AddVar(L"Pos", static_cast<int>(Pos));
    if (Type == Text)
        element.AddVar(L"ColumnType", L"Text");
    else if (Type == Skip)
        element.AddVar(L"ColumnType", L"Skip");
    else if (all)
        element.AddVar(L"ColumnType", L"Default");
    return true;
}

bool VertLine::Load(const XML::Node& element)
{
    if (!element.IsValid())
        return false;
    Reset();
    int pos = 0;
    if (element.GetVar(L"Pos", pos)) {
        if (pos < 0)
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, pos);
        Pos = pos;
    }
    std::wstring type;
    if (element.GetVar(L"ColumnType", type)) {
        if (type == L"Default")
            Type = Default;
        else if (type == L"Text")
            Type = Text;
        else if (type == L"Skip")
            Type = Skip;
        else
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    }
    return true;
}

} // namespace VUD
} // namespace Corvanta
