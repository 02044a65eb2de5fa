// vesk_measure [--no-huge-pages] COMMAND [ARGS...]: runs the command as a
// child process with its output discarded and prints "seconds
// peak_rss_kib exit_status": the wall time from fork to exit, and the
// child's peak resident size. --no-huge-pages runs the child as on a host
// that refuses transparent huge pages (they are disabled for it).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    int first = 1;
    const bool noHugePages = argc > 1 && std::strcmp(argv[1], "--no-huge-pages") == 0;
    if (noHugePages)
        ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--no-huge-pages] COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        if (noHugePages && prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
            std::perror("prctl");
            _exit(126);
        }
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.4f %ld %d\n", seconds, usage.ru_maxrss, code);
    return 0;
}
