#pragma once
// A PDF-creation job as the dispatcher sees it: the file it is made from, and
// the two slots that run and cancel it.

#include <QObject>
#include <QString>

namespace Corvanta {
namespace KWB {

class AbstractPDFCreationFactory : public QObject {
    Q_OBJECT

public:
    explicit AbstractPDFCreationFactory(const QString& sourceFilePath, QObject* parent = nullptr)
        : QObject(parent), m_sourceFilePath(sourceFilePath)
    {
    }
    ~AbstractPDFCreationFactory() override = default;

    QString GetSourceFilePath() const { return m_sourceFilePath; }

public slots:
    virtual void Start() = 0;
    virtual void Cancel() = 0;

private:
    const QString m_sourceFilePath;
};

} // namespace KWB
} // namespace Corvanta
