/*
 * Runs a host program as a child process, feeding its script through one pipe and collecting
 * everything it prints from another into m_printed. Run ends each batch of lines with a numbered
 * "say" and reads until that mark is echoed, so each call answers just what its batch printed;
 * m_seen tracks how far complete lines have been consumed. Each read waits at most a minute, and a
 * timeout marks the host silent so that Finish kills it rather than waiting. Finish and Kill each
 * reap the child once and zero m_pid, so later calls do nothing. The free helpers read files, run
 * the dump tool and count substrings.
 */
#include "support/RunningHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace vqtest {

namespace {

// Bounds a read of a host that stopped printing, so that a hung host fails the test; a host that
// goes on is never silent that long, at any load.
constexpr int kLongestSilenceMilliseconds = 60'000;

} // namespace

// Uses the program named by $VQSHOST, with the script read from standard input ("-").
RunningHost::RunningHost(const std::string& folder, const std::string& repository, const std::string& user)
    : RunningHost(folder, user, std::getenv("VQSHOST"), {"--repo", repository, "--user", user, "--script", "-"})
{
}

RunningHost::RunningHost(const std::string& folder, const std::string& user, const std::string& program,
                         const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The argv pointers point into command's strings, which stay alive until execv.
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int input[2];
    int output[2];
    // O_CLOEXEC keeps the original pipe descriptors out of any program exec'd later; the dup2
    // copies on the child's standard streams do not carry the flag, so they survive execv.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork");
    if (m_pid == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        const std::string errors = folder + "/" + user + ".stderr";
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // If the file cannot be opened, the child keeps the test's standard error.
        if (errorFile >= 0)
            dup2(errorFile, STDERR_FILENO);
        // The child keeps only the copies on its standard streams.
        for (int end : {input[0], input[1], output[0], output[1]})
            close(end);
        unsetenv("VQ_GENERATION_LOG");
        const std::string registry = folder + "/" + user + "-com-registry.ini";
        setenv("VQ_COM_REGISTRY", registry.c_str(), 1);
        if (chdir(folder.c_str()) == 0)
            execv(argv[0], argv.data());
        // Reached only when chdir or execv fails; _exit skips the forked copy's atexit handlers
        // and stdio flushes, and 127 is the status shells give to a command that cannot run.
        _exit(127);
    }
    // The parent closes the child's ends, so reading m_output sees end of file once the child
    // exits.
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    m_output = output[0];
}

RunningHost::~RunningHost() { Finish(); }

void RunningHost::Send(const std::string& lines)
{
    // A short write counts as a failure just like an error.
    if (write(m_input, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size()))
        throw std::runtime_error("the host takes no more of its script");
}

std::string RunningHost::Run(const std::string& lines)
{
    // On the third call this sends the lines plus "say step 3\n" and waits for a printed line
    // holding "say: step 3".
    const std::string mark = "step " + std::to_string(++m_steps);
    Send(lines + "say " + mark + "\n");
    // Output before `from` belongs to earlier steps; the slice returned runs through the mark's
    // line.
    const std::size_t from = m_seen;
    if (!ReadUntil("say: " + mark))
        return WithoutUpdates(m_printed.substr(from)) + "\n[the host ended or fell silent]";
    return WithoutUpdates(m_printed.substr(from, m_seen - from));
}

bool RunningHost::ReadUntil(const std::string& text)
{
    for (;;) {
        // Only complete lines are tested; a partial last line waits for its newline. m_seen moves
        // past every line tested, so no line matches twice.
        for (std::size_t end; (end = m_printed.find('\n', m_seen)) != std::string::npos;) {
            const std::string line = m_printed.substr(m_seen, end - m_seen);
            m_seen = end + 1;
            if (line.find(text) != std::string::npos)
                return true;
        }
        if (!ReadMore())
            return false;
    }
}

int RunningHost::Finish()
{
    // After a Finish this returns the saved status, and after a Kill it returns -1.
    if (m_pid <= 0)
        return m_status;
    // Closing the script pipe gives the host end of file; its output is then drained until end of
    // file or silence.
    close(m_input);
    while (ReadMore()) {
    }
    close(m_output);
    int status = 0;
    if (m_silent)
        kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = 0;
    // A host ended by a signal, including the kill above, gives -1.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_status;
}

void RunningHost::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    close(m_input);
    close(m_output);
    m_pid = 0;
}

double RunningHost::ProcessorSeconds() const
{
    // The fields after the command's name, which is in parentheses: user time is the 12th of
    // them and system time the 13th, in clock ticks.
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(m_pid) + "/stat");
    // The last ')' is used because the command name may itself hold spaces or parentheses; +2
    // skips the ") " after it.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int skipped = 0; skipped < 11; ++skipped)
        fields >> field;
    long long user = 0;
    long long system = 0;
    fields >> user >> system;
    // Clock ticks become seconds: 250 ticks at 100 ticks per second gives 2.5.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string RunningHost::WithoutUpdates(const std::string& printed)
{
    std::string kept;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("update: ", 0) != 0)
            kept += line + "\n";
    return kept;
}

std::vector<std::string> RunningHost::Boxes(const std::string& printed)
{
    std::vector<std::string> boxes;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("msgbox: ", 0) == 0)
            boxes.push_back(line);
    return boxes;
}

std::vector<std::string> RunningHost::ErrorBoxes(const std::string& printed)
{
    std::vector<std::string> errors;
    // Keeps only boxes whose text holds the error caption marker.
    for (const std::string& box : Boxes(printed))
        if (box.find("[Wrenfield Error]") != std::string::npos)
            errors.push_back(box);
    return errors;
}

bool RunningHost::ReadMore()
{
    pollfd ready{m_output, POLLIN, 0};
    // A timeout and a poll error both count as silence.
    if (poll(&ready, 1, kLongestSilenceMilliseconds) <= 0) {
        m_silent = true;
        return false;
    }
    char buffer[4096];
    const ssize_t count = read(m_output, buffer, sizeof buffer);
    // A read of 0 is end of file: the host closed its output.
    if (count <= 0)
        return false;
    m_printed.append(buffer, static_cast<std::size_t>(count));
    return true;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string DumpOf(const std::string& repository)
{
    std::string printed;
    // Both paths are single-quoted for the shell that popen runs.
    const std::string command = "'" + std::string(std::getenv("VQSREPO")) + "' dump '" + repository + "'";
    // pclose, as the deleter, waits for the tool; if popen fails, dump is null and the answer is
    // empty.
    const std::unique_ptr<FILE, int (*)(FILE*)> dump(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    for (std::size_t count; dump && (count = fread(buffer, 1, sizeof buffer, dump.get())) > 0;)
        printed.append(buffer, count);
    return printed;
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Each search restarts one character past the last match, so overlapping matches count: "aaa"
    // holds "aa" twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace vqtest
