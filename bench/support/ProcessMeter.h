#pragma once
#include <QElapsedTimer>

#include <utility>

// What the bench process itself spends: wall and processor time of a step,
// and its resident memory, whose peak can be started anew before a step so
// that each step's figure stands alone.

// Milliseconds of processor time the process has used, and of it in the
// system's calls (file reads, writes and syncs; page faults).
double cpuMs();
double systemCpuMs();
// Milliseconds of processor time of the child processes waited for so far
// (with their own children): take it before and after a tool's run, so
// that one tool's figure leaves out the tools run before it.
double childCpuMs();
// A "kB" line of /proc/self/status ("VmRSS:", "VmHWM:"); -1 where unreadable.
long statusKb(const char* field);
// The peak resident size in kB since start-up or the last reset.
long peakKb();
// Starts a new peak at what is resident now; returns that.
long resetPeakKb();
// The machine's load average over the last minute; -1 where unreadable.
// Printed beside wall times, which other work on the machine stretches.
double loadAverage();

// Instruction counts of one step, under valgrind's callgrind: what ran
// before is dropped at the start, and the step's own counts are written
// at its end to a profile described by `name`. Outside valgrind, nothing.
void countFromHere();
void countedAs(const char* name);

template <typename F>
double timed(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Wall and processor time of one step; on a machine shared with other work
// the processor time is the steadier figure.
struct Took {
    double wall;
    double cpu;
};

template <typename F>
Took took(F&& f)
{
    const double cpu = cpuMs();
    const double wall = timed(std::forward<F>(f));
    return {wall, cpuMs() - cpu};
}
