/*
 * Downloads a missing resource by name and puts it in the user data directory. Both
 * GetMissingResource overloads hold m_mutex for the whole transfer, convert the name if needed and
 * turn exceptions into false; GetMissingResourceCommon does the work and takes no m_mutex itself.
 * The server setting has its own mutex, so reading or changing it need not wait for a running
 * download.
 */
#include "KWB/Model/MissingResourceHandler.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/FileSystem.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Timespan.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <istream>
#include <unistd.h>

namespace Corvanta {
namespace KWB {

MissingResourceHandler l_MissingResourceHandler;

namespace {

bool RefusedName(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)) || name.startsWith(QLatin1Char('/')) ||
        name.startsWith(QLatin1Char('\\')))
        return true;
    // Both kinds of slash count as separators, and only a whole component is compared: "a\..\b" is
    // refused, "a..b" is accepted.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

// Writes all of `data`; false on any failed or short write.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure too, or the loop could repeat without progress.
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

void MissingResourceHandler::SetDownloadServer(const QString& server)
{
    QMutexLocker lock(&m_serverMutex);
    // Trimming makes a setting of blanks only equal to an empty one, which switches downloads off.
    m_server = server.trimmed();
}

QString MissingResourceHandler::GetDownloadServer() const
{
    QMutexLocker lock(&m_serverMutex);
    return m_server;
}

// For example, "cmap\My Map" becomes "/download/cmap/My%20Map". The empty result for a refused
// name is the signal GetMissingResourceCommon tests for.
std::string MissingResourceHandler::RequestPath(const std::wstring& wideName)
{
    const QString name = QString::fromStdWString(wideName);
    if (RefusedName(name))
        return std::string();
    // The 8-bit form: a character without one becomes "?".
    QByteArray bytes;
    // U+00E9 becomes the single byte E9 and is later sent as "%E9"; U+4E00 has no 8-bit form,
    // becomes "?" and is sent as "%3F".
    for (const QChar c : name)
        bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    bytes.replace('\\', '/');
    // Names come from documents: nothing of them may reach the request line
    // or its headers unescaped.
    return std::string("/download/") + bytes.toPercentEncoding("/").toStdString();
}

bool MissingResourceHandler::GetMissingResourceCommon(const std::wstring& wideName)
{
    const std::string requestPath = RequestPath(wideName);
    if (requestPath.empty())
        return false;
    QString server = GetDownloadServer();
    if (server.isEmpty())
        return false;
    quint16 port = 80;
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    // "host:8080" gives host and port 8080, while "host:", "host:0" and "host:70000" end the
    // attempt. A colon in first position is not taken as a port separator.
    if (colon > 0) {
        bool ok = false;
        const uint value = server.mid(colon + 1).toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return false;
        port = quint16(value);
        server.truncate(colon);
    }

    const QString name = QString::fromStdWString(wideName);
    const QString target = QDir::toNativeSeparators(GetUserDataDirPath(true)) + name;
    const QString folder = target.left(target.lastIndexOf(QDir::separator()));
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        return false;

    Poco::Net::HTTPClientSession session(server.toStdString(), port);
    // Limits how long a silent server can block a network operation; other requests for resources
    // wait on m_mutex meanwhile.
    session.setTimeout(Poco::Timespan(30, 0));
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, requestPath,
                                   Poco::Net::HTTPMessage::HTTP_1_0);
    session.sendRequest(request);
    Poco::Net::HTTPResponse response;
    std::istream& body = session.receiveResponse(response);
    if (response.getStatus() != Poco::Net::HTTPResponse::HTTP_OK)
        return false;

    // The temporary file lies in the target's own folder because rename cannot move a file across
    // file systems. mkostemp replaces the X characters in pattern, which afterwards names the file
    // for rename and unlink.
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.download-XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    long long received = 0;
    char buffer[8192];
    while (ok && body) {
        body.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // count. A body of 20000 bytes arrives as 8192, 8192 and 3616, and the loop ends only
        // after the third block is written.
        const std::streamsize n = body.gcount();
        if (n > 0) {
            ok = WriteAll(fd, buffer, size_t(n));
            received += n;
        }
    }
    if (body.bad())
        ok = false;
    // A connection that ended early is a broken transfer.
    if (ok && response.hasContentLength() && received != response.getContentLength64())
        ok = false;
    // Synced before the rename, so that the final name does not appear ahead of the data reaching
    // the disk.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    // Closed whatever happened before; an error reported only at closing also keeps the file from
    // being renamed into place.
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(pattern.constData(), QFile::encodeName(target).constData()) != 0)
        ok = false;
    if (!ok)
        ::unlink(pattern.constData());
    return ok;
}

bool MissingResourceHandler::GetMissingResource(const DOD::Util::U8String& name)
{
    QMutexLocker lock(&m_mutex);
    try {
        return GetMissingResourceCommon(QString::fromUtf8(name.data(), int(name.size())).toStdWString());
    } catch (...) {
        // Any failure, logged: the resource is not had, and the library goes
        // on as for any resource it lacks (nothing leaves the library's
        // callback).
        KWB_LOG << Message("Some unknown exception is caught");
        return false;
    }
}

bool MissingResourceHandler::GetMissingResource(const std::wstring& name)
{
    QMutexLocker lock(&m_mutex);
    try {
        return GetMissingResourceCommon(name);
    } catch (...) {
        // As above.
        KWB_LOG << Message("Some unknown exception is caught");
        return false;
    }
}

} // namespace KWB
} // namespace Corvanta
