#pragma once
// The application's progress monitor: a Qt object that the conversion engine
// reports its progress to, as its own monitor type. Documents hand it on to
// the conversion document they create (a null monitor stays null).

#include "converter/ProgressMonitor.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class ProgressMonitor : public QObject, public VUD::ProgressMonitor {
    Q_OBJECT
public:
    explicit ProgressMonitor(QObject* parent = nullptr) : QObject(parent) {}
    ~ProgressMonitor() override = default;
};

} // namespace KWB
} // namespace Corvanta
