// The other user of the lock-path sweep: one process, started once for the test program, that
// opens a session on each copy the sweep makes, takes objects of it for write on the test's word
// and lets each go again, so that no copy pays for a process of its own.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class OtherSession {
public:
    // Starts the process; it opens nothing yet.
    OtherSession();
    // Ends the process, and its session with it.
    ~OtherSession();
    OtherSession(const OtherSession&) = delete;
    OtherSession& operator=(const OtherSession&) = delete;

    // Each answers false when the process could not do it (or, with the lock-raise check on,
    // reported a raise); it goes on serving all the same.
    bool Open(const std::string& repository);
    // For write, in one lock call that does not wait.
    bool Take(const std::vector<std::int64_t>& oids);
    // For read, the same way: what a reader holds (a Refresh, an Open) while this session's step
    // raises its future update to a write.
    bool Read(const std::vector<std::int64_t>& oids);
    bool LetGo(std::int64_t oid);
    // Ends the session, which gives back whatever it still holds.
    bool Close();

private:
    bool Ask(const std::string& command);
    static std::string Listed(const std::vector<std::int64_t>& oids);

    pid_t m_pid = 0;
    int m_commands = -1;
    int m_answers = -1;
};
