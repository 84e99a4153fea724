/*
 * Chooses Qt's platform through environment variables and, when asked, first starts Xvfb as a
 * child process. The child reports its display number through a pipe, and the parent waits for
 * that before it sets DISPLAY. The child's process id is kept in one variable, which the exit
 * handler and the failure path both use to stop it.
 */
#include "TestDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

namespace {

pid_t ServerPid = 0;

void StopServer() {
    if (ServerPid <= 0)
        return;
    kill(ServerPid, SIGTERM);
    int status = 0;
    // Waits for the child so that it does not stay behind as a zombie; the id set to 0 then makes
    // a second call do nothing.
    waitpid(ServerPid, &status, 0);
    ServerPid = 0;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "The virtual X server did not start: %s\n", why.c_str());
    // Called by hand because _Exit runs no atexit handlers.
    StopServer();
    std::_Exit(2);
}

// Starts Xvfb with -displayfd; returns the display number it took.
std::string StartServer() {
    int fds[2];
    if (pipe(fds) != 0)
        Fail(std::strerror(errno));
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::strerror(errno));
    if (pid == 0) {
        // The server dies with the test program, even when it is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id shows that case.
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        // The write end has no close-on-exec flag, so it stays open under the same number in Xvfb.
        const std::string fd = std::to_string(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails. The pipe then closes, and the parent reads its end and
        // reports that Xvfb ended.
        _exit(127);
    }
    ServerPid = pid;
    std::atexit(StopServer);
    // With its own write end open, the parent would never see the end of the pipe if the server
    // died.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The server writes its display number once it takes connections.
    while (number.empty() || number.back() != '\n') {
        if (poll(&p, 1, 20000) <= 0)
            Fail("no display number within 20 s");
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            Fail("Xvfb ended");
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // Drops the newline: "99\n" becomes "99", and DISPLAY ":99".
    number.pop_back();
    return number;
}

}  // namespace

void UseTestDisplay(const char* offscreenPlatform, bool keep) {
    const char* wanted = std::getenv("KEL_TEST_XVFB");
    if (!wanted || std::string(wanted) != "1") {
        // An overwrite flag of 0 leaves a platform already set in the environment as it is.
        setenv("QT_QPA_PLATFORM", offscreenPlatform, keep ? 0 : 1);
        return;
    }
    const std::string display = ":" + StartServer();
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session of a desktop: the windows meet the bare X server.
    unsetenv("XAUTHORITY");
}

}  // namespace testkit
