#pragma once
// Fetches a resource file (a CMap, a colour profile, a font) that none of
// the engines' resource directories holds, from the download server named
// in the user-interface settings ("MissingResources/DownloadServer", "host"
// or "host:port"; port 80 when none is given). While no server is set the
// handler answers false at once, without any network access, and the engine
// reports the resource missing.
//
// With a server: an HTTP/1.0 GET of "/download/" + the name (backslashes
// turned into slashes, characters outside the unreserved set and "/"
// percent-encoded), status 200 only, redirects not followed. The body goes to
// a new private file (mode 0600, created exclusively) in the target folder,
// the user data directory + name; every write is checked, and the file
// replaces the target by rename only once the whole body has arrived. Any
// failure removes the new file and answers false: true means the file is in
// place. A missing target folder is made (one level). Names that are empty,
// absolute, hold a ".." component or a NUL byte are refused without a
// request.
//
// The engines call it from whatever thread they run on; one download runs at
// a time (the mutex). The one instance, l_MissingResourceHandler, lives for
// the whole process.

#include "DOD/DAL/Types.h"
#include "converter/Util/FileSystem.h"

#include <QMutex>
#include <QString>

#include <string>

namespace Corvanta {
namespace KWB {

class MissingResourceHandler : public DOD::MissingResourceHandler, public VUD::MissingResourceHandler {
public:
    MissingResourceHandler() = default;
    MissingResourceHandler(const MissingResourceHandler&) = delete;
    MissingResourceHandler& operator=(const MissingResourceHandler&) = delete;

    bool GetMissingResource(const DOD::Util::U8String& name) override;
    bool GetMissingResource(const std::wstring& name) override;

    // The download itself; throws what the HTTP client throws.
    bool GetMissingResourceCommon(const std::wstring& name);

    // "host" or "host:port"; empty switches downloads off.
    void SetDownloadServer(const QString& server);
    QString GetDownloadServer() const;

    // The request path for a name ("/download/..."), empty for a refused name.
    static std::string RequestPath(const std::wstring& name);

private:
    QMutex m_mutex;
    mutable QMutex m_serverMutex;
    QString m_server;
};

extern MissingResourceHandler l_MissingResourceHandler;

} // namespace KWB
} // namespace Corvanta
