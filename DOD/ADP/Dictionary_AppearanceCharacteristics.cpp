#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"

#include "DOD/ADP/Kit/KeyOrder.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_AppearanceCharacteristics, DictionaryBase)

namespace {

// A colour of 1 (grey), 3 (RGB) or 4 (CMYK) components within [0, 1].
bool ReadColour(Document& document, const COS::ConstObjectPtr& value, std::vector<double>& colour)
{
    std::vector<double> read;
    if (!GetArrayOfDouble(document, value, read, false))
        return false;
    if (read.size() != 1 && read.size() != 3 && read.size() != 4)
        return false;
    for (double c : read)
        if (!(c >= 0 && c <= 1))
            return false;
    colour = std::move(read);
    return true;
}

[[noreturn]] void OutOfRange(std::int64_t value)
{
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, value);
}

} // namespace

void Dictionary_AppearanceCharacteristics::OnLoad(Document& document, const COS::ConstObjectPtr& object,
                                                  Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;
    if (const COS::ConstObjectPtr value = raw.Get("R")) {
        std::int64_t angle = 0;
        if (GetInteger(document, value, angle, false)) {
            // The remainder keeps the dividend's sign and never overflows,
            // even for the most negative value.
            angle %= 360;
            if (angle < 0)
                angle += 360;
            if (angle % 90 == 0) {
                m_R = static_cast<R>(angle / 90);
                taken.Add("R");
            }
        }
    }
    if (const COS::ConstObjectPtr value = raw.Get("BC"))
        if (ReadColour(document, value, m_BC))
            taken.Add("BC");
    if (const COS::ConstObjectPtr value = raw.Get("BG"))
        if (ReadColour(document, value, m_BG))
            taken.Add("BG");
    if (const COS::ConstObjectPtr value = raw.Get("TP")) {
        std::int64_t position = 0;
        if (GetInteger(document, value, position, false) && position >= TP_CAPTION_ONLY &&
            position <= TP_CAPTION_OVERLAID) {
            m_TP = static_cast<TP>(position);
            taken.Add("TP");
        }
    }
}

void Dictionary_AppearanceCharacteristics::OnSave(COS::Object& out) const
{
    if (m_R < R_0 || m_R > R_270)
        OutOfRange(m_R);
    if (m_TP < TP_CAPTION_ONLY || m_TP > TP_CAPTION_OVERLAID)
        OutOfRange(m_TP);
    if (m_R != R_0)
        out.dictionary.Set("R", MakeInteger(static_cast<std::int64_t>(m_R) * 90));
    out.dictionary.Set("BC", MakeArrayOfDouble(m_BC));
    out.dictionary.Set("BG", MakeArrayOfDouble(m_BG));
    if (m_TP != TP_CAPTION_ONLY)
        out.dictionary.Set("TP", MakeInteger(static_cast<std::int64_t>(m_TP)));
    Kit::OrderKeys(out.dictionary, {"R", "BC", "BG", "CA", "RC", "AC", "I", "RI", "IX", "IF", "TP"});
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
