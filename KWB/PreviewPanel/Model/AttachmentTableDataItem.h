#pragma once
// One row of the attachments table: name, description, modification date,
// size and compressed size, which are also its columns 0 to 4.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace Corvanta {
namespace KWB {

class AttachmentTableDataItem {
public:
    AttachmentTableDataItem(const QString& name, const QString& description, const QDateTime& modDate, qint64 size,
                            quint32 compressedSize)
        : m_name(name), m_description(description), m_modDate(modDate), m_size(size), m_compressedSize(compressedSize)
    {
    }

    // An invalid value for a column past 4.
    QVariant GetColumData(quint32 column) const
    {
        switch (column) {
        case 0: return m_name;
        case 1: return m_description;
        case 2: return m_modDate;
        case 3: return m_size;
        case 4: return m_compressedSize;
        default: return QVariant();
        }
    }

private:
    QString m_name, m_description;
    QDateTime m_modDate;
    qint64 m_size;
    quint32 m_compressedSize;
};

} // namespace KWB
} // namespace Corvanta
