/*
 * Builds a string letter by letter from the system generator; the seeding call only sets a flag
 * that the drawing does not read.
 */
#include "KWB/Util/Model/RandomString.h"

#include <QRandomGenerator>

namespace Corvanta {
namespace KWB {

bool RandomString::s_seeded = false;

void RandomString::RandomSeed()
{
    s_seeded = true;
}

QString RandomString::GetRandomString(int length)
{
    QString result;
    if (length <= 0)
        return result;
    result.reserve(length);
    // bounded(26u) gives 0 to 25, so 25 yields "Z".
    QRandomGenerator* generator = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        result.append(QChar(static_cast<ushort>(u'A' + generator->bounded(26u))));
    return result;
}

} // namespace KWB
} // namespace Corvanta
