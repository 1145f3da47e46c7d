// Timed runs of external programs for the benchmarks.
#include "bench/zobenchsupport.h"

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace ZoBench {

double runProgram(const std::vector<std::string> &p_arguments)
{
    if (p_arguments.empty())
        return -1.0;
    std::vector<char *> arguments;
    for (const std::string &argument : p_arguments)
        arguments.push_back(const_cast<char *>(argument.c_str()));
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace ZoBench
