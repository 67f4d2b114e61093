// Starts a desktop program under an X server (Xvfb) and measures it from outside: the time
// from exec to its window being mapped (seen on the root window), to its first presented frame
// (its own "timing first-frame NS" line on stdout, same clock), the CPU it then burns over a
// window of seconds, and its peak resident memory.
//
//   nb-desktop-launch [--settle S] [--cpu S] -- PROGRAM ARGS...
//
// Prints "map_ms", "first_frame_ms", "cpu_percent" and "peak_rss_kb" lines.
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
}

// CPU time of every thread of the process, in nanoseconds.
long long cpuNs(pid_t pid) {
    long long total = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (!f) continue;
        long long run = 0;
        if (std::fscanf(f, "%lld", &run) == 1) total += run;
        std::fclose(f);
    }
    closedir(d);
    return total;
}

long peakRssKb(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

}  // namespace

int main(int argc, char** argv) {
    double settle = 1.0, cpuSeconds = 10.0, timeout = 20.0;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--settle") && i + 1 < argc) settle = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--cpu") && i + 1 < argc) cpuSeconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) timeout = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--settle S] [--cpu S] [--timeout S] -- PROGRAM ARGS...\n", argv[0]);
            return 2;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: no program given\n", argv[0]);
        return 2;
    }
    char** program = argv + i + 1;

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 1;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    int out[2];
    if (pipe(out) != 0) return 1;
    const long long t0 = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execvp(program[0], program);
        std::perror("exec");
        _exit(127);
    }
    close(out[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);

    long long mapNs = -1, frameNs = -1;
    std::string buffer;
    auto readChild = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(out[0], buf, sizeof buf)) > 0) buffer.append(buf, std::size_t(n));
        std::size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            long long ns = 0;
            if (frameNs < 0 && std::sscanf(line.c_str(), "timing first-frame %lld", &ns) == 1) frameNs = ns;
        }
    };
    const long long deadline = t0 + (long long)(timeout * 1e9);
    while ((mapNs < 0 || frameNs < 0) && nowNs() < deadline) {
        pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {out[0], POLLIN, 0}};
        poll(fds, 2, 50);
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && !ev.xmap.override_redirect && mapNs < 0) mapNs = nowNs();
        }
        readChild();
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s: %s exited before its first frame\n", argv[0], program[0]);
            return 1;
        }
    }
    if (mapNs < 0 || frameNs < 0) {
        std::fprintf(stderr, "%s: no %s within %.0f s\n", argv[0], mapNs < 0 ? "window" : "first frame", timeout);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    auto keepReading = [&](double seconds) {
        const long long until = nowNs() + (long long)(seconds * 1e9);
        while (nowNs() < until) {
            pollfd fd{out[0], POLLIN, 0};
            poll(&fd, 1, 100);
            readChild();
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
            }
        }
    };
    keepReading(settle);
    const long long c0 = cpuNs(pid), w0 = nowNs();
    keepReading(cpuSeconds);
    const long long c1 = cpuNs(pid), w1 = nowNs();
    const long rss = peakRssKb(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);

    std::printf("map_ms %.1f\n", (mapNs - t0) / 1e6);
    std::printf("first_frame_ms %.1f\n", (frameNs - t0) / 1e6);
    std::printf("cpu_percent %.3f\n", 100.0 * double(c1 - c0) / double(w1 - w0));
    std::printf("peak_rss_kb %ld\n", rss);
    XCloseDisplay(dpy);
    return 0;
}
