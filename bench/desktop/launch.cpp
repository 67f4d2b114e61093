// Starts a desktop program under an X server (Xvfb) and measures it from outside:
//
// - exec to the first frame presented in its real window: the X server's DAMAGE extension
//   reports every drawing into each top-level window from its creation on, so a window that a
//   GL renderer throws away and remakes does not count, only the one still shown at the end
//   (and a drawing the server itself makes at the map is not taken for the program's frame);
// - exec to the first map of a window (for reference: a map is not a picture);
// - the time of every present into that window, hence the frame-interval distribution;
// - CPU per thread from /proc/PID/task/TID/schedstat (nanoseconds, not clock ticks): the main
//   thread, SDL's audio threads and the rest apart; and the X server's, when given its pid;
// - peak resident memory (VmHWM).
//
// The program may print lines of its own on stdout, on CLOCK_MONOTONIC as here:
//   "timing period NS"           its frame period (else 1/60 s is assumed)
//   "timing scene NS"            the wake-up of a new scene's first frame: the interval and the
//                                work of that frame are left out (a new picture is drawn whole)
//   "timing frame WAKE DONE CPU" one frame's work: from its wake-up to its present returning,
//                                and the CPU time its thread took meanwhile (ns)
//
//   nb-desktop-launch [--settle S] [--cpu S[,S...]] [--timeout S] [--server-pid PID]
//                     -- PROGRAM ARGS...
//
// --cpu takes marks in seconds from the end of the settle time; every figure measured over a
// window is printed once per mark, its key ending in "@S". Output: "key value" lines.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
}

struct ThreadCpu {
    long long main = 0, audio = 0, other = 0;
    long long total() const { return main + audio + other; }
};

std::string readSmall(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return {};
    char buf[256];
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    return std::string(buf, n);
}

// Run time of every live thread of a process, in nanoseconds, by kind. SDL names its audio
// threads "SDLAudioP1", "SDLAudioC1", ...
ThreadCpu threadCpu(pid_t pid) {
    ThreadCpu cpu;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return cpu;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = dir + "/" + e->d_name;
        long long run = 0;
        if (std::sscanf(readSmall(task + "/schedstat").c_str(), "%lld", &run) != 1) continue;
        if (std::atoi(e->d_name) == pid) cpu.main += run;
        else if (readSmall(task + "/comm").rfind("SDLAudio", 0) == 0) cpu.audio += run;
        else cpu.other += run;
    }
    closedir(d);
    return cpu;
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

struct Stats {
    std::size_t n = 0;
    double median = NAN, p99 = NAN, max = NAN;
};

Stats stats(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.p99 = v[std::size_t(std::ceil(0.99 * double(v.size()))) - 1];  // nearest rank
    s.max = v.back();
    return s;
}

struct WindowTrack {
    Damage damage = 0;
    bool mapped = false, destroyed = false;
    std::vector<long long> presents;  // every drawing into it, as received here
};

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }  // windows vanish under our feet

std::string markName(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", s);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    double settle = 1.0, timeout = 20.0;
    std::vector<double> marks{10.0};
    pid_t server = 0;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--settle") && i + 1 < argc) {
            settle = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--cpu") && i + 1 < argc) {
            marks.clear();
            for (char* p = std::strtok(argv[++i], ","); p; p = std::strtok(nullptr, ",")) marks.push_back(std::atof(p));
            std::sort(marks.begin(), marks.end());
        } else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) {
            timeout = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--server-pid") && i + 1 < argc) {
            server = pid_t(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr,
                         "usage: %s [--settle S] [--cpu S[,S...]] [--timeout S] [--server-pid PID] "
                         "-- PROGRAM ARGS...\n",
                         argv[0]);
            return 2;
        }
    }
    if (i + 1 >= argc || marks.empty() || marks.front() <= 0) {
        std::fprintf(stderr, "%s: no program given, or no positive --cpu mark\n", argv[0]);
        return 2;
    }
    char** program = argv + i + 1;

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "%s: the X server has no DAMAGE extension\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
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

    std::map<Window, WindowTrack> windows;
    long long mapNs = -1, firstDamageNs = -1, selfFirstNs = -1;
    double periodMs = 1000.0 / 60;
    std::vector<long long> scenes;
    struct Frame {
        long long wake, done, cpu;
    };
    std::vector<Frame> frames;  // the program's own account
    std::string buffer;
    bool eof = false;
    bool ending = false;  // after the SIGTERM its windows go, as they should

    auto readChild = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(out[0], buf, sizeof buf)) > 0) buffer.append(buf, std::size_t(n));
        if (n == 0) eof = true;
        std::size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            long long a = 0, b = 0, c = -1;
            if (std::sscanf(line.c_str(), "timing frame %lld %lld %lld", &a, &b, &c) >= 2) frames.push_back({a, b, c});
            else if (std::sscanf(line.c_str(), "timing scene %lld", &a) == 1) scenes.push_back(a);
            else if (std::sscanf(line.c_str(), "timing period %lld", &a) == 1 && a > 0) periodMs = double(a) / 1e6;
            else if (selfFirstNs < 0 && std::sscanf(line.c_str(), "timing first-frame %lld", &a) == 1) selfFirstNs = a;
        }
    };
    auto drainX = [&] {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            const long long t = nowNs();
            if (ev.type == damageEvent + XDamageNotify) {
                auto* d = reinterpret_cast<XDamageNotifyEvent*>(&ev);
                auto it = windows.find(d->drawable);
                if (it == windows.end()) continue;
                it->second.presents.push_back(t);
                if (firstDamageNs < 0 && it->second.mapped) firstDamageNs = t;
            } else if (ev.type == CreateNotify && !ev.xcreatewindow.override_redirect) {
                // From its creation, so that no drawing after the map is missed.
                WindowTrack& w = windows[ev.xcreatewindow.window];
                w.damage = XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles);
            } else if (ev.type == MapNotify && !ev.xmap.override_redirect) {
                if (mapNs < 0) mapNs = t;
                if (auto it = windows.find(ev.xmap.window); it != windows.end()) it->second.mapped = true;
            } else if (ev.type == DestroyNotify && !ending) {
                if (auto it = windows.find(ev.xdestroywindow.window); it != windows.end()) it->second.destroyed = true;
            }
        }
    };
    auto pump = [&](int timeoutMs) {
        pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {out[0], POLLIN, 0}};
        poll(fds, eof ? 1 : 2, timeoutMs);
        drainX();
        if (!eof) readChild();
    };

    const long long deadline = t0 + (long long)(timeout * 1e9);
    while (firstDamageNs < 0 && nowNs() < deadline) {
        pump(20);
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "%s: %s exited before its first frame\n", argv[0], program[0]);
            return 1;
        }
    }
    if (firstDamageNs < 0) {
        std::fprintf(stderr, "%s: no %s within %.0f s\n", argv[0], mapNs < 0 ? "window" : "first frame", timeout);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    auto runFor = [&](long long untilNs) {
        while (nowNs() < untilNs) pump(std::max(1, int((untilNs - nowNs()) / 1000000)));
    };
    // A program that reports its first frame says so right after presenting it.
    for (const long long until = nowNs() + 2000000000LL; selfFirstNs < 0 && !eof && nowNs() < until;) pump(20);
    // Now and then the X server paints the window itself as it maps it; that is not a frame.
    // Where the program says when its first frame was, the first drawing from shortly before
    // that on is it.
    auto firstFrameOf = [&](const std::vector<long long>& presents) {
        for (long long t : presents)
            if (selfFirstNs < 0 || t >= selfFirstNs - 2000000) return t;
        return presents.empty() ? -1LL : presents.front();
    };
    long long firstFrameNs = firstDamageNs;
    for (auto& [_, w] : windows)
        if (w.mapped && !w.presents.empty() && firstFrameOf(w.presents) >= 0)
            firstFrameNs = std::max(firstFrameNs, firstFrameOf(w.presents));
    runFor(firstFrameNs + (long long)(settle * 1e9));
    struct Sample {
        long long at;
        ThreadCpu cpu;
        long long server;
    };
    auto serverCpu = [&] { return server > 0 ? threadCpu(server).total() : 0; };
    std::vector<Sample> samples{{nowNs(), threadCpu(pid), serverCpu()}};
    for (double m : marks) {
        runFor(samples.front().at + (long long)(m * 1e9));
        samples.push_back({nowNs(), threadCpu(pid), serverCpu()});
    }
    const long rss = peakRssKb(pid);
    drainX();
    ending = true;
    kill(pid, SIGTERM);
    // Its last trace lines come as it exits.
    const long long exitBy = nowNs() + 5000000000LL;
    int status = 0;
    while (!eof && nowNs() < exitBy) pump(50);
    if (waitpid(pid, &status, WNOHANG) != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    drainX();

    // The real window: still there at the end, the most presents.
    const WindowTrack* real = nullptr;
    for (auto& [_, w] : windows)
        if (w.mapped && !w.destroyed && (!real || w.presents.size() > real->presents.size())) real = &w;
    if (!real || real->presents.empty()) {
        std::fprintf(stderr, "%s: no window of %s was left showing\n", argv[0], program[0]);
        return 1;
    }
    firstFrameNs = firstFrameOf(real->presents);
    std::printf("map_ms %.1f\n", (mapNs - t0) / 1e6);
    std::printf("first_paint_ms %.1f\n", (real->presents.front() - t0) / 1e6);
    std::printf("first_frame_ms %.1f\n", (firstFrameNs - t0) / 1e6);
    if (selfFirstNs > 0) std::printf("first_frame_self_ms %.1f\n", (selfFirstNs - t0) / 1e6);
    std::printf("peak_rss_kb %ld\n", rss);
    std::printf("period_ms %.3f\n", periodMs);

    const long long from = samples.front().at;
    auto nearLoad = [&](long long a, long long b) {
        return std::any_of(scenes.begin(), scenes.end(), [&](long long s) { return s > a && s <= b; });
    };
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const std::string at = "@" + markName(marks[k]);
        const Sample &s0 = samples.front(), &s1 = samples[k + 1];
        const double wall = double(s1.at - s0.at);
        auto pct = [&](long long ns) { return 100.0 * double(ns) / wall; };
        std::printf("cpu_main_percent%s %.3f\n", at.c_str(), pct(s1.cpu.main - s0.cpu.main));
        std::printf("cpu_audio_percent%s %.3f\n", at.c_str(), pct(s1.cpu.audio - s0.cpu.audio));
        std::printf("cpu_other_percent%s %.3f\n", at.c_str(), pct(s1.cpu.other - s0.cpu.other));
        std::printf("cpu_total_percent%s %.3f\n", at.c_str(), pct(s1.cpu.total() - s0.cpu.total()));
        if (server > 0) std::printf("cpu_server_percent%s %.3f\n", at.c_str(), pct(s1.server - s0.server));

        // Present intervals seen by the X server, leaving out the ones a scene load falls in.
        std::vector<double> gaps;
        std::size_t loads = 0;
        const auto& p = real->presents;
        for (std::size_t j = 1; j < p.size(); ++j) {
            if (p[j - 1] < from || p[j] > s1.at) continue;
            if (nearLoad(p[j - 1], p[j])) ++loads;
            else gaps.push_back(double(p[j] - p[j - 1]) / 1e6);
        }
        const Stats g = stats(gaps);
        const auto late = std::count_if(gaps.begin(), gaps.end(), [&](double v) { return v > 1.5 * periodMs; });
        std::printf("presents%s %ld\n", at.c_str(),
                    long(std::count_if(p.begin(), p.end(), [&](long long t) { return t >= from && t <= s1.at; })));
        std::printf("interval_median_ms%s %.3f\n", at.c_str(), g.median);
        std::printf("interval_p99_ms%s %.3f\n", at.c_str(), g.p99);
        std::printf("interval_max_ms%s %.3f\n", at.c_str(), g.max);
        std::printf("intervals_over_1.5_periods%s %ld\n", at.c_str(), long(late));
        std::printf("scene_load_intervals%s %zu\n", at.c_str(), loads);

        if (frames.empty()) continue;
        // The program's own account: its work per frame and the intervals between its presents.
        std::vector<double> work, workNoLoad, cpu, cpuNoLoad, selfGaps;
        long long prevDone = -1;
        for (const Frame& f : frames) {
            if (f.wake < from || f.done > s1.at) continue;
            const double ms = double(f.done - f.wake) / 1e6, cpuMs = double(f.cpu) / 1e6;
            work.push_back(ms);
            if (f.cpu >= 0) cpu.push_back(cpuMs);
            if (!nearLoad(prevDone < 0 ? f.wake : prevDone, f.done)) {
                workNoLoad.push_back(ms);
                if (f.cpu >= 0) cpuNoLoad.push_back(cpuMs);
                if (prevDone >= 0) selfGaps.push_back(double(f.done - prevDone) / 1e6);
            }
            prevDone = f.done;
        }
        const Stats w = stats(work), wn = stats(workNoLoad), c = stats(cpu), cn = stats(cpuNoLoad), sg = stats(selfGaps);
        std::printf("work_median_ms%s %.3f\n", at.c_str(), w.median);
        std::printf("work_p99_ms%s %.3f\n", at.c_str(), w.p99);
        std::printf("work_max_ms%s %.3f\n", at.c_str(), w.max);
        std::printf("work_max_no_load_ms%s %.3f\n", at.c_str(), wn.max);
        std::printf("work_cpu_median_ms%s %.3f\n", at.c_str(), c.median);
        std::printf("work_cpu_p99_ms%s %.3f\n", at.c_str(), c.p99);
        std::printf("work_cpu_max_ms%s %.3f\n", at.c_str(), c.max);
        std::printf("work_cpu_max_no_load_ms%s %.3f\n", at.c_str(), cn.max);
        std::printf("self_interval_median_ms%s %.3f\n", at.c_str(), sg.median);
        std::printf("self_interval_p99_ms%s %.3f\n", at.c_str(), sg.p99);
        std::printf("self_interval_max_ms%s %.3f\n", at.c_str(), sg.max);
    }
    XCloseDisplay(dpy);
    return 0;
}
