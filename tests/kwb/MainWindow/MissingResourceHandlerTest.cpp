// The missing-resource download against a small HTTP server of the test:
// status 200 stores the body under the user data directory, 404 and a body
// cut short leave nothing, names that climb out are refused without a
// request, and without a configured server nothing is asked at all.
#include "KWB/Model/FileSystem.h"
#include "KWB/Model/MissingResourceHandler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::KWB;

namespace {

// Answers every request by its path: "/download/ok/..." with 200 and the
// body "payload:" + path, "/download/cut/..." with a length it does not
// deliver, anything else with 404. Records each request line.
class TinyServer {
public:
    TinyServer()
    {
        // The order of the calls matters: the port is known only after bind, and the thread starts
        // last, when the socket already listens, so a client may connect as soon as the
        // constructor returns.
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so no fixed number can collide with another
        // process; getsockname below reads back which one it was.
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 8);
        // Started in the constructor's body, when the mutex and the list declared after the thread
        // are already built.
        m_thread = std::thread([this] { Serve(); });
    }
    ~TinyServer()
    {
        // Set before the shutdown, which wakes the thread from a blocking accept: the thread then
        // ends by the failed accept or by this flag. The join has to follow, since destroying a
        // thread that is still joinable ends the program.
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    int Port() const { return m_port; }
    // Hands out a copy taken under the lock, because the serving thread may append meanwhile.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    // Serves one connection at a time until accept fails or the stop flag is seen. Each request
    // line is recorded before its answer is written, so a caller that has received an answer finds
    // its request in the list.
    void Serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            // A request may arrive in several pieces, so reading goes on to the blank line that
            // ends the headers, or until the peer closes or an error occurs.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            const std::string line = request.substr(0, request.find("\r\n"));
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(line);
            }
            // Cuts the path out from between "GET " (4 characters) and the last space: in "GET /a
            // HTTP/1.0" that space is at index 6, which leaves 6 - 4 = 2 characters, "/a".
            const std::string path = line.substr(4, line.rfind(' ') - 4);
            std::string answer;
            // Searched for anywhere in the path, as the stored names bring a folder of their own:
            // "/download/downloads/ok/d.icc" matches too.
            if (path.find("/ok/") != std::string::npos) {
                const std::string body = "payload:" + path;
                answer = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            } else if (path.find("/cut/") != std::string::npos) {
                // Announces 100000 bytes and sends 13 before the connection closes, so only a
                // client that compares the length notices the loss.
                answer = "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\nonly a little";
            } else if (path.find("/moved/") != std::string::npos) {
                // The target would be answered with 200 and a body, so a client that followed the
                // redirect would have something to store and would add a request to the list.
                answer = "HTTP/1.0 302 Found\r\nLocation: /download/ok/x\r\nContent-Length: 0\r\n\r\n";
            } else {
                answer = "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
            }
            ssize_t ignored = ::write(client, answer.data(), answer.size());
            (void)ignored;
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// Lists files at every depth, hidden ones included, so that a leftover temporary file shows up.
// Folders themselves are not listed: an empty one adds nothing.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            files += FilesUnder(info.filePath());
        else
            files += info.filePath();
    }
    return files;
}

class MissingResourceHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder of its own inside the user data directory, which also
        // holds the log.
        m_userData = GetUserDataDirPath(true) + QStringLiteral("downloads/");
        // Clears what an interrupted earlier run may have left, which would otherwise pass for a
        // stored download.
        QDir(m_userData).removeRecursively();
        QDir().mkpath(m_userData);
    }
    void TearDown() override
    {
        m_handler.SetDownloadServer(QString());
        QDir(m_userData).removeRecursively();
    }
    QString m_userData;
    MissingResourceHandler m_handler;
};

TEST_F(MissingResourceHandlerTest, StoresOnlyCompleteAnswersOfStatus200)
{
    TinyServer server;
    m_handler.SetDownloadServer(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    QDir().mkpath(m_userData + QStringLiteral("ok"));
    QDir().mkpath(m_userData + QStringLiteral("cut"));
    QDir().mkpath(m_userData + QStringLiteral("missing"));
    QDir().mkpath(m_userData + QStringLiteral("moved"));
    const QStringList before = FilesUnder(m_userData);

    struct Case {
        std::wstring name;
        bool stored;
    };
    const Case cases[] = {
        {L"downloads/missing/a.icc", false}, // 404
        {L"downloads/cut/b.icc", false},     // the body breaks off
        {L"downloads/moved/c.icc", false},   // redirects are not followed
        {L"downloads/ok/d.icc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(c.name).toStdString());
        EXPECT_EQ(m_handler.GetMissingResource(c.name), c.stored);
        const QString target = GetUserDataDirPath(true) + QString::fromStdWString(c.name);
        EXPECT_EQ(QFileInfo::exists(target), c.stored);
    }
    QFile stored(m_userData + QStringLiteral("ok/d.icc"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The body repeats the path the server received, so this checks the request's path and the
    // completeness of the file at once.
    EXPECT_EQ(stored.readAll(), QByteArray("payload:/download/downloads/ok/d.icc"));
    // Nothing else was left behind: no partial or temporary file.
    QStringList after = FilesUnder(m_userData);
    after.removeAll(stored.fileName());
    EXPECT_EQ(after, before);

    // The library's face takes UTF-8 names and a missing folder is made.
    EXPECT_TRUE(m_handler.GetMissingResource(std::string("downloads/ok/\xc3\xa9t\xc3\xa9.icc")));
    EXPECT_TRUE(QFileInfo::exists(m_userData + QString::fromUtf8("ok/\xc3\xa9t\xc3\xa9.icc")));
    const std::vector<std::string> requests = server.Requests();
    // Four from the table and one for the UTF-8 name; a followed redirect would make it six.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0], "GET /download/downloads/missing/a.icc HTTP/1.0");
    // The accented letter U+00E9 travels as the single byte E9, not as its UTF-8 pair C3 A9.
    EXPECT_EQ(requests[4], "GET /download/downloads/ok/%E9t%E9.icc HTTP/1.0");
}

TEST_F(MissingResourceHandlerTest, RefusesClimbingNamesAndAsksNothingWithoutAServer)
{
    TinyServer server;
    m_handler.SetDownloadServer(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    // The last name has a null inside; the explicit length 6 keeps the "b" after it, where a plain
    // literal would end at "ok/a".
    for (const std::wstring& name : std::vector<std::wstring>{L"../escape.icc", L"ok/../../escape.icc", L"ok\\..\\escape.icc", L"/etc/x",
                                    L"", std::wstring(L"ok/a\0b", 6)}) {
        EXPECT_FALSE(m_handler.GetMissingResource(name));
        EXPECT_EQ(MissingResourceHandler::RequestPath(name), std::string());
    }
    // The server is up and reachable here, so an empty list means the names were refused before
    // any request was sent.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(QFileInfo::exists(m_userData + QStringLiteral("../escape.icc")));

    // Backslashes become slashes in the request; a request line can hold no
    // text of the name unescaped.
    EXPECT_EQ(MissingResourceHandler::RequestPath(L"CMaps\\UniJIS-UTF16-H"), "/download/CMaps/UniJIS-UTF16-H");
    // Left raw, the line break would end the request line and the rest would be read as a header.
    EXPECT_EQ(MissingResourceHandler::RequestPath(L"a b\r\nHost: x"), "/download/a%20b%0D%0AHost%3A%20x");
    // U+4E2D does not fit in one byte and becomes a question mark, itself escaped as %3F.
    EXPECT_EQ(MissingResourceHandler::RequestPath(L"Fonts/\x4e2d.ttf"), "/download/Fonts/%3F.ttf");

    m_handler.SetDownloadServer(QString());
    EXPECT_FALSE(m_handler.GetMissingResource(std::wstring(L"ok/e.icc")));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(QFileInfo::exists(m_userData + QStringLiteral("ok/e.icc")));
}

TEST_F(MissingResourceHandlerTest, AnUnreachableServerAnswersFalse)
{
    // The port outlives its server: it was just in use and has no listener once the inner block
    // ends, so the connection fails.
    int port = 0;
    {
        TinyServer server;
        port = server.Port();
    }
    m_handler.SetDownloadServer(QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_FALSE(m_handler.GetMissingResource(std::wstring(L"ok/f.icc")));
    EXPECT_FALSE(QFileInfo::exists(m_userData + QStringLiteral("ok/f.icc")));
}

} // namespace
