/*
 * Runs a second session in a forked child process and drives it over two pipes. The parent writes
 * one text command per line, and the child's Server does it on its own PxVQLink and writes back
 * one byte, '1' or '0'. Ask waits for that byte, so commands run strictly one at a time. The
 * child's link exists only from "open" until "close". Closing the command pipe in the destructor
 * ends the child's loop.
 */
#include "OtherSession.h"

#include "proxy/PxLockRaiseCheck.h"
#include "proxy/PxTesting.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQObject.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// Reads one byte at a time so nothing past the newline is consumed. It returns false at end of
// file or on a read error, and drops a last line that has no newline.
bool ReadLine(int fd, std::string& line)
{
    line.clear();
    for (char byte = 0; read(fd, &byte, 1) == 1;) {
        if (byte == '\n')
            return true;
        line += byte;
    }
    return false;
}

// The commands of the test, each answered with one byte, until the test closes its end.
class Server {
public:
    void Serve(int commands, int answers)
    {
        for (std::string line; ReadLine(commands, line);) {
            // Any raise counted while the command runs turns the answer into '0', even when its
            // lock call succeeded.
            const int raises = PxLockRaiseCheck::Raises();
            char answer = '1';
            try {
                if (!Do(line))
                    answer = '0';
            } catch (...) {
                answer = '0';
            }
            if (PxLockRaiseCheck::Raises() != raises)
                answer = '0'; // the raise is on standard error
            if (write(answers, &answer, 1) != 1)
                break;
        }
        // Dropping the link ends the session, so it holds nothing once the child exits.
        m_link.reset();
    }

private:
    bool Do(const std::string& line)
    {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "open") {
            std::string repository;
            std::getline(in >> std::ws, repository);
            m_link = std::make_unique<PxVQLink>();
            m_link->AttachSession(repository.c_str(), "other/dev", nullptr);
            return true;
        }
        if (command == "close") {
            m_link.reset();
            return true;
        }
        if (!m_link)
            return false;
        // One unknown oid fails the whole command before any lock is tried. For example, "take 5
        // 12" locks both objects in one call, or neither.
        if (command == "take" || command == "read") {
            PxTypedList<PxVQObjectPtr> objects;
            for (std::int64_t oid = 0; in >> oid;) {
                const PxVQObjectPtr object(PxTesting::ObjectOf(*m_link, oid));
                if (!object)
                    return false;
                objects.AddTail(object);
            }
            return (command == "read" ? m_link->ReadLock(objects) : m_link->WriteLock(objects, 0)).Succeeded();
        }
        if (command == "letgo") {
            std::int64_t oid = 0;
            in >> oid;
            const PxVQObjectPtr object(PxTesting::ObjectOf(*m_link, oid));
            return object && object->UnLock().Succeeded();
        }
        return false;
    }

    std::unique_ptr<PxVQLink> m_link;
};

} // namespace

OtherSession::OtherSession()
{
    int commands[2];
    int answers[2];
    // Closed on exec: a server the test program starts keeps no end of them open.
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork");
    if (m_pid == 0) {
        close(commands[1]);
        close(answers[0]);
        // _exit skips the atexit handlers and stdio flushing the child inherited from the test
        // program.
        Server().Serve(commands[0], answers[1]);
        _exit(0);
    }
    // The parent drops the child's ends, so closing m_commands later is the child's end of file.
    close(commands[0]);
    close(answers[1]);
    m_commands = commands[1];
    m_answers = answers[0];
}

OtherSession::~OtherSession()
{
    close(m_commands);
    close(m_answers);
    // This returns only because the close above ends the child's read loop.
    waitpid(m_pid, nullptr, 0);
}

bool OtherSession::Open(const std::string& repository) { return Ask("open " + repository); }

bool OtherSession::Take(const std::vector<std::int64_t>& oids) { return Ask("take" + Listed(oids)); }

bool OtherSession::Read(const std::vector<std::int64_t>& oids) { return Ask("read" + Listed(oids)); }

// For example, {5, 12} gives " 5 12", which makes "take 5 12".
std::string OtherSession::Listed(const std::vector<std::int64_t>& oids)
{
    std::string listed;
    for (std::int64_t oid : oids)
        listed += " " + std::to_string(oid);
    return listed;
}

bool OtherSession::LetGo(std::int64_t oid) { return Ask("letgo " + std::to_string(oid)); }

bool OtherSession::Close() { return Ask("close"); }

bool OtherSession::Ask(const std::string& command)
{
    const std::string line = command + "\n";
    char answer = '0';
    // A short write, a child that has exited (read returns 0) or the answer '0' all give false.
    return write(m_commands, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
           read(m_answers, &answer, 1) == 1 && answer == '1';
}
