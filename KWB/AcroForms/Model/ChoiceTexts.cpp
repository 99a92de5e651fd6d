#include "KWB/AcroForms/Model/ChoiceTexts.h"

#include "DOD/Util/Error.h"
#include "KWB/Util/Model/StringConversions.h"

namespace Corvanta {
namespace KWB {

ChoiceTexts::ChoiceTexts(const Values& exports, const Values& displays)
{
    Util::FromPDLU16Vector(exports, m_values);
    Util::FromPDLU16Vector(displays, m_items);
    while (m_items.size() < m_values.size())
        m_items << m_values.at(m_items.size());
    m_items = m_items.mid(0, m_values.size());
}

void ChoiceTexts::AppendTo(QStringList& items, QStringList& exportedValues) const
{
    items << m_items;
    exportedValues << m_values;
}

QString ChoiceTexts::ItemOf(const DOD::Util::U16String& value) const
{
    const QString text = Util::FromPDLU16(value);
    const int i = m_values.indexOf(text);
    return i < 0 ? text : m_items.at(i);
}

DOD::Util::U16String ChoiceTexts::ValueOf(const QString& item) const
{
    const int i = m_items.indexOf(item);
    return Util::ToPDLU16(i < 0 ? item : m_values.at(i));
}

ChoiceTexts::Values ChoiceTexts::ValuesOf(const QStringList& items) const
{
    Values values;
    for (const QString& item : items)
        values.push_back(ValueOf(item));
    return values;
}

void ChoiceTexts::ForLibrary(const QStringList& items, const QStringList& exportedValues, Values& exports,
                             Values& displays)
{
    if (!exportedValues.isEmpty() && exportedValues.size() != items.size())
        throw DOD::Error(DOD::ERR_WRONG_PARAM, CORVANTA_HERE);
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).isEmpty() || items.indexOf(items.at(i)) != i)
            throw DOD::Error(DOD::ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(i));
    exports.clear();
    displays.clear();
    for (int i = 0; i < items.size(); ++i) {
        const QString value = exportedValues.isEmpty() || exportedValues.at(i).isEmpty() ? items.at(i)
                                                                                        : exportedValues.at(i);
        exports.push_back(Util::ToPDLU16(value));
        displays.push_back(Util::ToPDLU16(items.at(i)));
    }
}

} // namespace KWB
} // namespace Corvanta
