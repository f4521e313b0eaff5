// How long programs take from exec to a mapped window and to their first
// finished frame, and their peak memory, on a virtual X display (Xvfb with
// -fbdir and -nocursor, on $DISPLAY).
//
//   first_frame FRAMEBUFFER RUNS NAME 'COMMAND' [NAME 'COMMAND' ...]
//
// Each command is split at spaces. First each is run once and left until the
// screen has not changed for a while: what it shows then is its finished
// frame. Then the commands take turns, RUNS times each, so that they share
// whatever the machine is doing. A run starts its clock just before the fork;
// the window counts as mapped when the server reports a new top-level window
// mapped, and the frame as finished when the whole screen holds exactly the
// finished frame. The peak resident memory is read from /proc a moment later,
// and the program is then asked to close with SIGTERM, as SDL programs close
// on it. Prints the medians, and each program's against the first one's.

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The server's screen, as it keeps it in the file it maps.
class FrameBuffer {
public:
    explicit FrameBuffer(const char* path) {
        const int fd = ::open(path, O_RDONLY);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            std::fprintf(stderr, "first_frame: cannot open %s\n", path);
            std::exit(2);
        }
        size_ = static_cast<std::size_t>(st.st_size);
        bytes_ =
            static_cast<const unsigned char*>(::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0));
        ::close(fd);
        if (bytes_ == MAP_FAILED) {
            std::fprintf(stderr, "first_frame: cannot map %s\n", path);
            std::exit(2);
        }
    }
    std::vector<unsigned char> copy() const { return {bytes_, bytes_ + size_}; }
    bool shows(const std::vector<unsigned char>& picture) const {
        return picture.size() == size_ && std::memcmp(picture.data(), bytes_, size_) == 0;
    }

private:
    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<unsigned char> finished;
    std::vector<double> mapped, frame, peakKb;
};

pid_t start(const Program& program) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : program.argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        std::_Exit(127);
    }
    return pid;
}

long peakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    const auto asked = Clock::now();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (millisecondsSince(asked) > 3000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void waitFor(const FrameBuffer& screen, const std::vector<unsigned char>& picture) {
    const auto since = Clock::now();
    while (!screen.shows(picture) && millisecondsSince(since) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A top-level window mapped since the last call.
bool windowMapped(Display* display) {
    bool mapped = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        mapped = mapped || event.type == MapNotify;
    }
    return mapped;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0) {
        std::fputs("usage: first_frame FRAMEBUFFER RUNS NAME 'COMMAND' [NAME 'COMMAND' ...]\n",
                   stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("first_frame: cannot open the display in $DISPLAY\n", stderr);
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const FrameBuffer screen(argv[1]);
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::vector<unsigned char> empty = screen.copy();
    std::vector<Program> programs;
    for (int i = 3; i + 1 < argc; i += 2) {
        Program p{argv[i], {}, {}, {}, {}, {}};
        std::istringstream words(argv[i + 1]);
        for (std::string word; words >> word;)
            p.argv.push_back(word);
        programs.push_back(std::move(p));
    }

    // The finished frame: the screen once it has stopped changing.
    for (Program& p : programs) {
        const pid_t pid = start(p);
        std::vector<unsigned char> last = screen.copy();
        auto still = Clock::now();
        const auto began = Clock::now();
        while (millisecondsSince(still) < 1000 && millisecondsSince(began) < 10000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!screen.shows(last) || screen.shows(empty)) {
                last = screen.copy();
                still = Clock::now();
            }
        }
        p.finished = last;
        stop(pid);
        waitFor(screen, empty);
        if (screen.shows(p.finished)) {
            std::fprintf(stderr, "first_frame: %s showed nothing\n", p.name.c_str());
            return 1;
        }
    }

    for (int run = 0; run < runs; ++run) {
        for (Program& p : programs) {
            windowMapped(display);
            const auto began = Clock::now();
            const pid_t pid = start(p);
            double mapped = -1, frame = -1;
            while (frame < 0 && millisecondsSince(began) < 5000) {
                if (mapped < 0 && windowMapped(display))
                    mapped = millisecondsSince(began);
                if (screen.shows(p.finished))
                    frame = millisecondsSince(began);
            }
            if (mapped < 0 && windowMapped(display))
                mapped = frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const long peak = peakKb(pid);
            stop(pid);
            waitFor(screen, empty);
            if (frame < 0) {
                std::fprintf(stderr, "first_frame: %s never showed its finished frame\n",
                             p.name.c_str());
                return 1;
            }
            p.mapped.push_back(mapped);
            p.frame.push_back(frame);
            p.peakKb.push_back(static_cast<double>(peak));
        }
    }

    // Frames and memory as min/median/max: one slow run on a busy machine
    // should be seen as such, not hidden in the middle.
    const auto spread = [](const std::vector<double>& v, double scale) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f/%.1f/%.1f",
                      *std::min_element(v.begin(), v.end()) / scale, median(v) / scale,
                      *std::max_element(v.begin(), v.end()) / scale);
        return std::string(text);
    };
    std::printf("%-12s %10s %20s %8s %20s %8s\n", "program", "mapped ms", "first frame ms",
                "x first", "peak memory MB", "x first");
    const Program& base = programs.front();
    for (const Program& p : programs) {
        std::printf("%-12s %10.1f %20s %8.2f %20s %8.2f\n", p.name.c_str(), median(p.mapped),
                    spread(p.frame, 1).c_str(), median(p.frame) / median(base.frame),
                    spread(p.peakKb, 1024).c_str(), median(p.peakKb) / median(base.peakKb));
    }
    std::printf("(min/median/max of %d runs each, taken in turn; the ratios are of medians)\n",
                runs);
    XCloseDisplay(display);
    return 0;
}
