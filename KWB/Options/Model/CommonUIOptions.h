#pragma once
// The two factors that size the whole user interface, shared by both
// programs through "Options.UI.Common.xml" of the user data directory: the UI
// scale factor and the content scale factor. 0 stands for the system default;
// neither factor is ever negative. No operation reports an error: a missing
// or damaged file gives 0, a failed save keeps the previous file.

#include "KWB/Model/Error.h"
#include <QString>

namespace Corvanta {
namespace KWB {

class CommonUIOptions {
public:
    CommonUIOptions();
    virtual ~CommonUIOptions();

    static CommonUIOptions* GetInstance();

    void Reset();
    void LoadStandard();
    // A missing file or an empty path changes nothing.
    void Load(const QString& path);
    Error Save(const QString& path) const;
    // A missing file gives both factors 0.
    void LoadDefault();
    // The empty record, or why the file could not be written.
    Error SaveDefault() const;
    static QString DefaultPath();

    double GetUIScaleFactor() const { return m_uiScaleFactor; }
    double GetContentScaleFactor() const { return m_contentScaleFactor; }
    // A negative factor is stored as 0.
    void SetUIScaleFactor(double factor);
    void SetContentScaleFactor(double factor);

private:
    double m_uiScaleFactor;
    double m_contentScaleFactor;
};

} // namespace KWB
} // namespace Corvanta
