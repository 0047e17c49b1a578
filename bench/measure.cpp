// Runs a command with its input from a file and its output into a pipe that is read and
// dropped, and prints the best wall time of several runs and the median of their peak resident
// memory (which varies by some pages from run to run).
//   measure RUNS INPUT_FILE COMMAND [ARGS...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Run {
    double seconds;
    long peak_kib;
};

Run run_once(const char* input, char** command) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) std::exit(2);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input, O_RDONLY);
        if (in < 0) _exit(126);
        dup2(in, 0);
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        execvp(command[0], command);
        _exit(127);
    }
    close(pipe_fds[1]);
    static char sink[1 << 16];
    while (read(pipe_fds[0], sink, sizeof sink) > 0) {
    }
    close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command[0]);
        std::exit(1);
    }
    return {took.count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: measure RUNS INPUT_FILE COMMAND [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    if (runs < 1) return 2;
    double best_seconds = 1e9;
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        const Run run = run_once(argv[2], argv + 3);
        best_seconds = std::min(best_seconds, run.seconds);
        peaks.push_back(run.peak_kib);
    }
    std::nth_element(peaks.begin(), peaks.begin() + runs / 2, peaks.end());
    std::printf("%.6f %ld\n", best_seconds, peaks[static_cast<std::size_t>(runs / 2)]);
    return 0;
}
