// Helpers shared by the benchmarks beside the generated documents.
#pragma once

#include <string>
#include <vector>

namespace ZoBench {

// Runs a program (the first argument, found through PATH; never through a shell) to its end.
// Returns the seconds from its start to its exit, or a negative value when it cannot start or
// does not exit with 0.
double runProgram(const std::vector<std::string> &p_arguments);

// The same, also giving the program's own peak resident memory in kilobytes (measured by
// /usr/bin/time, so that none of this process's memory counts).
double runProgramWithPeak(const std::vector<std::string> &p_arguments, long *p_peakKilobytes);

// This process's peak (its own, not a parent's) and current resident memory in kilobytes.
long peakKilobytes();
long residentKilobytes();

} // namespace ZoBench
