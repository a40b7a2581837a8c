/*
 * Reads what the process costs from the system: processor time from the POSIX clock and rusage,
 * resident memory from /proc/self, and the load average. The processor times are totals so far, so
 * a step's cost is the difference of two readings, while the memory peak is reset before the step.
 */
#include "ProcessMeter.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double systemCpuMs()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return self.ru_stime.tv_sec * 1e3 + self.ru_stime.tv_usec / 1e3;
}

double childCpuMs()
{
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return (children.ru_utime.tv_sec + children.ru_stime.tv_sec) * 1e3
        + (children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e3;
}

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // "VmRSS:  5120 kB" is cut after the field name, trimmed and split at the space, which leaves
    // 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

long peakKb()
{
    return statusKb("VmHWM:");
}

long resetPeakKb()
{
    // Writing 5 makes Linux set VmHWM back to the current resident size. If the file does not
    // open, the old peak stays and still covers earlier steps.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusKb("VmRSS:");
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void countFromHere()
{
#ifdef CALLGRIND_ZERO_STATS
    CALLGRIND_ZERO_STATS;
#endif
}

void countedAs(const char* name)
{
#ifdef CALLGRIND_DUMP_STATS_AT
    CALLGRIND_DUMP_STATS_AT(name);
#else
    (void)name;
#endif
}
