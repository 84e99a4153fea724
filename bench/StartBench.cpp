// The start of KelTalk beside the start of a bare Qt 6 window: from the
// program's spawn to its first window mapped on a virtual X server (Xvfb)
// that the run starts once. Each repetition starts one program once, so
// that the two programs' starts interleave:
//
//   ./bin/kel_start_bench --benchmark_enable_random_interleaving=true
//
// The bench hears the mapping on the root window (there is no window
// manager), then ends the program. The programs' files are in the system's
// cache, as for every start after the first. Counter cpu_ms: the processor
// time the program spent (user and system) up to its end just after the
// mapping.

#include "TempDir.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool Smoke() { return std::getenv("KEL_BENCH_SMOKE") != nullptr; }

using Clock = std::chrono::steady_clock;

// A child process; ended and waited for when it goes.
class Child {
public:
    // program (found on PATH when it has no "/") with its arguments; extra
    // variables are added to the environment; fdForThree, when not -1,
    // becomes the child's file 3. Output goes to /dev/null.
    Child(const std::string& program, const std::vector<std::string>& arguments,
          const std::vector<std::string>& extraEnvironment, int fdForThree = -1) {
        std::vector<std::string> env = extraEnvironment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& extra : extraEnvironment)
                replaced = replaced || extra.compare(0, name.size() + 1, name + "=") == 0;
            if (!replaced)
                env.push_back(entry);
        }
        std::vector<std::string> args = {program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (fdForThree >= 0)
            posix_spawn_file_actions_adddup2(&actions, fdForThree, 3);
        const int failed = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running() const {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }

    // Ends the program; answers the processor seconds it spent.
    double Stop() {
        if (pid_ < 0)
            return 0;
        kill(pid_, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

private:
    pid_t pid_ = -1;
};

// An X server of the run's own, and a connection that hears every top-level
// window mapped on it.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        // Xvfb writes its display number to file 3 once it takes connections
        // (the write end is moved away from 3, which the copy onto 3 would keep closed on exec).
        const int writeEnd = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
        close(fds[1]);
        server_ = std::make_unique<Child>(
            "Xvfb", std::vector<std::string>{"-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, writeEnd);
        close(writeEnd);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb gave no display");
        name_ = ":" + number;
        connection_ = xcb_connect(name_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to " + name_);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~VirtualDisplay() {
        if (connection_)
            xcb_disconnect(connection_);
    }

    const std::string& Name() const { return name_; }

    // Waits until a top-level window is mapped: true then, false when the
    // child ends first or nothing comes within the time.
    bool WaitForMappedWindow(const Child& child, std::chrono::seconds within) {
        const Clock::time_point until = Clock::now() + within;
        while (Clock::now() < until) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root_ &&
                                    !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                std::free(event);
                if (mapped)
                    return true;
            }
            if (!child.Running())
                return false;
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&wait, 1, 20);
        }
        return false;
    }

    // Forgets what the last program's windows did.
    void Settle() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

VirtualDisplay* Display(benchmark::State& state) {
    static std::unique_ptr<VirtualDisplay> display;
    static std::string failure;
    if (!display && failure.empty()) {
        try {
            display = std::make_unique<VirtualDisplay>();
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    if (!display)
        state.SkipWithError(("no virtual X server: " + failure).c_str());
    return display.get();
}

void StartUntilMapped(benchmark::State& state, const char* program, std::vector<std::string> arguments = {}) {
    VirtualDisplay* display = Display(state);
    if (!display)
        return;
    const std::string path = (testkit::BinDir() / program).string();
    double processor = 0;
    for (auto _ : state) {
        display->Settle();
        const Clock::time_point start = Clock::now();
        Child child(path, arguments, {"DISPLAY=" + display->Name(), "QT_QPA_PLATFORM=xcb"});
        if (!display->WaitForMappedWindow(child, std::chrono::seconds(30))) {
            state.SkipWithError((std::string(program) + " mapped no window").c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        processor += child.Stop();
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor * 1000, benchmark::Counter::kAvgIterations);
}

void BM_StartBareQtWindow(benchmark::State& state) { StartUntilMapped(state, "kel_bare_qt_window"); }
// The same window with a line of text: the font configuration it loads is the
// part of KelTalk's start that every window with text has.
void BM_StartQtWindowWithText(benchmark::State& state) { StartUntilMapped(state, "kel_bare_qt_window", {"text"}); }
// And with a menu bar, as KelTalk's window has.
void BM_StartQtWindowWithMenu(benchmark::State& state) { StartUntilMapped(state, "kel_bare_qt_window", {"menu"}); }
void BM_StartKelTalk(benchmark::State& state) { StartUntilMapped(state, "keltalk"); }

const int kRepetitions = Smoke() ? 1 : 15;
BENCHMARK(BM_StartBareQtWindow)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartQtWindowWithText)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartQtWindowWithMenu)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartKelTalk)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
