// Timed runs of external programs for the benchmarks.
#include "bench/zobenchsupport.h"

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace ZoBench {

double runProgram(const std::vector<std::string> &p_arguments)
{
    return runProgramWithPeak(p_arguments, nullptr);
}

namespace {

// Runs the program and waits for it; false unless it exits with 0.
bool spawnAndWait(const std::vector<std::string> &p_arguments)
{
    std::vector<char *> arguments;
    for (const std::string &argument : p_arguments)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A field of /proc/self/status in kilobytes, or -1.
long statusKilobytes(const char *p_field)
{
    FILE *file = std::fopen("/proc/self/status", "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(p_field);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, p_field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

} // namespace

double runProgramWithPeak(const std::vector<std::string> &p_arguments, long *p_peakKilobytes)
{
    if (p_arguments.empty())
        return -1.0;
    const auto start = std::chrono::steady_clock::now();
    if (!p_peakKilobytes)
        return spawnAndWait(p_arguments) ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                                         : -1.0;
    // A child spawned from this process inherits this process's peak in its own rusage
    // (the kernel keeps the larger of the two across exec), so its peak is taken by
    // /usr/bin/time, a small process whose own child is the program.
    char report[] = "/tmp/zo_bench_peak_XXXXXX";
    const int descriptor = mkstemp(report);
    if (descriptor < 0)
        return -1.0;
    close(descriptor);
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), p_arguments.begin(), p_arguments.end());
    const bool ran = spawnAndWait(timed);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long peak = -1;
    if (FILE *file = std::fopen(report, "r")) {
        if (std::fscanf(file, "%ld", &peak) != 1)
            peak = -1;
        std::fclose(file);
    }
    std::remove(report);
    if (!ran || peak < 0)
        return -1.0;
    *p_peakKilobytes = peak;
    return elapsed;
}

long peakKilobytes()
{
    // VmHWM belongs to this process's memory alone; getrusage's peak may be its parent's.
    return statusKilobytes("VmHWM");
}

long residentKilobytes()
{
    long pages = 0;
    long resident = 0;
    FILE *file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return -1;
    const bool read = std::fscanf(file, "%ld %ld", &pages, &resident) == 2;
    std::fclose(file);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

} // namespace ZoBench
