#include "commands/Launcher.h"
#include "convert/files/TextFileError.h"
#include "convert/text/ByteSearch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orbelin {

namespace {

constexpr int BadFormat = 11;
constexpr int OutOfResources = 0;

int failureCode(int error, const std::string& program)
{
    switch (error) {
    case ENOMEM:
    case EAGAIN:
        return OutOfResources;
    case ENOEXEC:
    case ELIBBAD:
        return BadFormat;
    default: {
        const int code = windowsCode(error, program);
        return code < 32 ? code : oscode::GeneralFailure;
    }
    }
}

[[noreturn]] void reportAndExit(int pipeFd, int error)
{
    [[maybe_unused]] const ssize_t written = ::write(pipeFd, &error, sizeof error);
    ::_exit(127);
}

// Runs in the second child, where only async-signal-safe calls are allowed.
[[noreturn]] void execProgram(char* const argv[], int pipeFd)
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &defaults, nullptr);
    }
    // The program gets none of our files, and so none of the locks held through them.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(argv[0], argv, environ);
    reportAndExit(pipeFd, errno);
}

// The first child starts a session, forks the program off and ends at once, so the program is
// handed to init and never becomes a zombie of ours. A failure reaches the parent through the
// pipe; a successful exec closes the pipe without a word.
int startDetached(char* const argv[])
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            execProgram(argv, pipeFds[1]);
        }
        if (grandchild < 0) {
            reportAndExit(pipeFds[1], errno);
        }
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(pipeFds[1]);
    int error = 0;
    if (child < 0) {
        error = forkError;
    } else {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        ssize_t got;
        while ((got = ::read(pipeFds[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (got != sizeof error) {
            error = 0;
        }
    }
    ::close(pipeFds[0]);
    return error;
}

} // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        words.emplace_back(commandLine.substr(1, close == std::string_view::npos ? close : close - 1));
        i = close == std::string_view::npos ? commandLine.size() : close + 1;
    }
    while (i < commandLine.size()) {
        if (isBlank(commandLine[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < commandLine.size() && !isBlank(commandLine[i])) {
            ++i;
        }
        words.emplace_back(commandLine.substr(start, i - start));
    }
    return words;
}

int startProgram(const std::string& commandLine)
{
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty() || words.front().empty()) {
        return oscode::FileNotFound;
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int error = startDetached(argv.data());
    return error == 0 ? ProgramStarted : failureCode(error, words.front());
}

} // namespace orbelin
