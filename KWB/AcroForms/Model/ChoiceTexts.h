#pragma once
// What the combo-box and list-box models share: the options as item texts
// (what the user sees) and exported values (what the field's value holds),
// and the translation between the two.
//
// The option array stores each entry as its exported value alone or as
// [exported value, item text]; the field's value and default value hold
// exported values. The models speak item texts: a selection is read as the
// item texts of the values it holds (a value that is no option, such as
// text typed into an editable combo box, as it is) and written as the
// exported values of the item texts given (a text that is no item as it
// is, for the library to accept or refuse).

#include "DOD/Util/StringTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Corvanta {
namespace KWB {

class ChoiceTexts {
public:
    using Values = std::vector<DOD::Util::U16String>;

    // From the library's lists of exported values and item texts.
    ChoiceTexts(const Values& exports, const Values& displays);

    void AppendTo(QStringList& items, QStringList& exportedValues) const;
    QString ItemOf(const DOD::Util::U16String& value) const;
    DOD::Util::U16String ValueOf(const QString& item) const;
    Values ValuesOf(const QStringList& items) const;

    // The library's lists for new options: an empty exported-value list
    // counts as a copy of the items, an empty exported value as its item.
    // ERR_WRONG_PARAM (thrown as DOD::Error) for items that are empty while
    // exported values are not, lists of different lengths, an empty item
    // text or one given twice.
    static void ForLibrary(const QStringList& items, const QStringList& exportedValues, Values& exports,
                           Values& displays);

private:
    QStringList m_items;
    QStringList m_values;
};

} // namespace KWB
} // namespace Corvanta
