// The "Options" element of the options file and of conversion templates.

#include "converter/Document.h"
#include "converter/Options.h"
#include "converter/XML/Node.h"

namespace Corvanta {
namespace VUD {

bool Options::Save(XML::Node& parent, bool all) const
{
    if (!parent.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    XML::Node node = parent.AddNode(m_Name);

    // Integers are written as signed 32-bit numbers: a uint32 above 2^31 - 1
    // appears negative and reads back to the same bit pattern.
#define CORVANTA_OPT_SAVE(N, VALUE)                                                                                    \
    if (all || !(m_##N == m_##N##_Def))                                                                                \
        node.AddVar(m_##N##_Name, VALUE);
#define CORVANTA_OPT_SAVE_BOOL(N, D, C) CORVANTA_OPT_SAVE(N, m_##N)
#define CORVANTA_OPT_SAVE_REAL(N, ...) CORVANTA_OPT_SAVE(N, m_##N)
#define CORVANTA_OPT_SAVE_INT(N, ...) CORVANTA_OPT_SAVE(N, static_cast<int>(static_cast<std::int32_t>(m_##N)))
#define CORVANTA_OPT_SAVE_PROPS(N, D)                                                                                  \
    if (all || m_##N != m_##N##_Def) {                                                                                 \
        XML::Node sub = node.AddNode(m_##N##_Name);                                                                    \
        m_##N.Save(sub, all);                                                                                          \
    }
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_SAVE_BOOL, CORVANTA_OPT_SAVE_REAL, CORVANTA_OPT_SAVE_REAL,
                                  CORVANTA_OPT_SAVE_INT, CORVANTA_OPT_SAVE_INT, CORVANTA_OPT_SAVE_INT,
                                  CORVANTA_OPT_SAVE_INT, CORVANTA_OPT_SAVE_PROPS)
#undef CORVANTA_OPT_SAVE
#undef CORVANTA_OPT_SAVE_BOOL
#undef CORVANTA_OPT_SAVE_REAL
#undef CORVANTA_OPT_SAVE_INT
#undef CORVANTA_OPT_SAVE_PROPS
    return true;
}

bool Options::Load(const XML::Node& root)
{
    if (!root.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    switch (Document::GetTemplateFormat(root)) {
    case Document::TF_Unknown:
        return false;
    case Document::TF_7_0_CL:
        return Load_7_0_CL(root);
    case Document::TF_7_0_Server:
        Load_7_0_Server(root);
        return true;
    case Document::TF_8_0:
        break;
    }
    const XML::Node node = root.GetNode(m_Name);
    if (!node.IsValid())
        return false;
    Reset();
    try {
        // A missing or unreadable element leaves the default; a value that
        // reads goes through the setter and its range check.
#define CORVANTA_OPT_LOAD(N, T, CONVERT)                                                                               \
    {                                                                                                                  \
        T value{};                                                                                                     \
        if (node.GetVar(m_##N##_Name, value))                                                                          \
            Set##N(CONVERT);                                                                                           \
    }
#define CORVANTA_OPT_LOAD_BOOL(N, D, C) CORVANTA_OPT_LOAD(N, bool, value)
#define CORVANTA_OPT_LOAD_REAL(N, ...) CORVANTA_OPT_LOAD(N, double, value)
#define CORVANTA_OPT_LOAD_UINT8(N, ...) CORVANTA_OPT_LOAD(N, int, static_cast<uint8>(value))
#define CORVANTA_OPT_LOAD_UINT32(N, ...) CORVANTA_OPT_LOAD(N, int, static_cast<uint32>(value))
#define CORVANTA_OPT_LOAD_ENUM(N, ...) CORVANTA_OPT_LOAD(N, int, static_cast<N>(static_cast<uint32>(value)))
#define CORVANTA_OPT_LOAD_PROPS(N, D)                                                                                  \
    {                                                                                                                  \
        const XML::Node sub = node.GetNode(m_##N##_Name);                                                              \
        if (sub.IsValid())                                                                                             \
            m_##N.Load(sub);                                                                                           \
    }
        CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_LOAD_BOOL, CORVANTA_OPT_LOAD_REAL, CORVANTA_OPT_LOAD_REAL,
                                      CORVANTA_OPT_LOAD_UINT8, CORVANTA_OPT_LOAD_UINT32, CORVANTA_OPT_LOAD_ENUM,
                                      CORVANTA_OPT_LOAD_ENUM, CORVANTA_OPT_LOAD_PROPS)
#undef CORVANTA_OPT_LOAD
#undef CORVANTA_OPT_LOAD_BOOL
#undef CORVANTA_OPT_LOAD_REAL
#undef CORVANTA_OPT_LOAD_UINT8
#undef CORVANTA_OPT_LOAD_UINT32
#undef CORVANTA_OPT_LOAD_ENUM
#undef CORVANTA_OPT_LOAD_PROPS
    } catch (Error& e) {
        e.Push(Error(ERR_WRONG_FORMAT, CORVANTA_HERE));
        throw;
    }
    return true;
}

} // namespace VUD
} // namespace Corvanta
