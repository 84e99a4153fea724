/*
 * Keeps one isql-fb child process open on a database and talks to it through two pipes. The
 * constructor starts the child and proves the connection with a query; after that Run hands
 * statements to Exchange, which writes them with a closing mark and collects output until the mark
 * is echoed. An exchange that breaks off sets FFailed, and Close then kills the child instead of
 * letting it finish.
 */
#include "IsqlSession.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

namespace {

// isql echoes each statement as it takes it, so the echo of this local
// command, which goes to no server, shows that everything before it is done.
constexpr const char* kMark = "SET WARNINGS ON;";
// Limits each wait for output, not the whole answer: every piece that arrives starts the two
// minutes anew.
constexpr int kAnswerMilliseconds = 120000;

}  // namespace

IsqlSession::IsqlSession(const std::string& database, const testkit::FirebirdLogin& login) {
    // Without this, writing to a child that has ended would end the whole process; now write fails
    // and Exchange throws. The setting is process-wide and stays after the session.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string item = *entry;
        if (item.rfind("ISC_USER=", 0) != 0 && item.rfind("ISC_PASSWORD=", 0) != 0)
            env.push_back(item);
    }
    env.push_back("ISC_USER=" + login.User);
    env.push_back("ISC_PASSWORD=" + login.Password);
    std::vector<std::string> args{"/usr/bin/isql-fb", "-q", "-m", database};
    std::vector<char*> envp, argv;
    for (std::string& item : env)
        envp.push_back(item.data());
    envp.push_back(nullptr);
    for (std::string& item : args)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    // The child must not keep the write end of its own input, or it would never see end of input
    // when Close closes FIn; O_CLOEXEC drops it at execve, while the dup2 copies stay open.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error("pipe failed");
    }
    FPid = ::fork();
    if (FPid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    FIn = in[1];
    FOut = out[0];
    try {
        // Checked only here, so that Close also frees the pipe ends when fork fails.
        if (FPid < 0)
            throw std::runtime_error("fork failed");
        // The echo holds the two halves apart, so the joined KELOPEN can come only from the
        // query's result.
        const std::string opened = Exchange("SET HEADING OFF;\nSET ECHO ON;\nSELECT 'KEL' || 'OPEN' FROM RDB$DATABASE;\n");
        if (opened.find("KELOPEN") == std::string::npos)
            throw std::runtime_error("isql-fb did not open " + database + ": " + opened.substr(0, 400));
    } catch (...) {
        // The destructor does not run when a constructor throws.
        FFailed = true;
        Close();
        throw;
    }
}

IsqlSession::~IsqlSession() { Close(); }

void IsqlSession::Close() {
    if (FPid > 0 && FFailed)
        ::kill(FPid, SIGKILL);
    // Must precede waitpid: end of input is what lets a healthy child exit.
    if (FIn >= 0)
        ::close(FIn);
    if (FOut >= 0)
        ::close(FOut);
    FIn = FOut = -1;
    if (FPid > 0) {
        int status = 0;
        while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    FPid = -1;
}

bool IsqlSession::Run(const std::string& statements) {
    return Exchange(statements).find("Statement failed") == std::string::npos;
}

std::string IsqlSession::Exchange(const std::string& statements) {
    const std::string text = statements + "\n" + kMark + "\n";
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::write(FIn, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            FFailed = true;
            throw std::runtime_error("isql-fb ended");
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string said;
    // Searches all the text so far, as the mark may be split between two reads.
    while (said.find(kMark) == std::string::npos) {
        pollfd fd{FOut, POLLIN, 0};
        const int ready = ::poll(&fd, 1, kAnswerMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            FFailed = true;
            throw std::runtime_error("isql-fb gave no answer");
        }
        char buffer[4096];
        const ssize_t n = ::read(FOut, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            FFailed = true;
            throw std::runtime_error("isql-fb ended: " + said.substr(0, 400));
        }
        said.append(buffer, static_cast<std::size_t>(n));
    }
    return said;
}

}  // namespace bench
