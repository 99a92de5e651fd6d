#pragma once
// The base of the records a page-content tool hands to the page, with general
// tool settings that no code of the path tools fills or reads.

#include <QList>
#include <QString>

namespace Corvanta {
namespace KWB {

class ToolInfo {
public:
    virtual void MakePolymorphic() {}

    int intValue = 0;
    double doubleValue = 0;
    bool flag = false;
    QList<int> intValues;
    QList<double> doubleValues;
    QList<bool> flags;
    QString text;
};

} // namespace KWB
} // namespace Corvanta
