#pragma once
// Figures every benchmark prints: peak memory, processor time and page faults
// (Linux).
// Header only; a benchmark includes it by path, "bench/common/bench_support.h".
//
// The machine may be shared, so a benchmark gives a time both as wall-clock
// time (QElapsedTimer) and as processor time, which a busy machine does not
// inflate much.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <ctime>
#include <sys/resource.h>

namespace bench {

// Peak resident memory of this process in MB (VmHWM: since the start, or
// since the last resetPeakMemory()), or -1 when /proc cannot be read.
inline double peakMemoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Starts a new peak: Linux resets VmHWM when 5 is written to clear_refs.
inline void resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// Processor time of the calling thread so far, in seconds.
inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// User and system time of the whole process so far (every thread), in seconds.
inline double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the whole process (every thread) has used so far: processor time in
// user code and in the kernel, and page faults (minor: a page mapped without
// reading the disk, as every first touch of fresh memory is; major: read from
// disk). Two readings taken around a piece of work give what it cost:
//
//   const bench::Usage before = bench::usage();
//   work();
//   const bench::Usage spent = bench::usage() - before;
struct Usage {
    double userSeconds = 0;
    double kernelSeconds = 0;
    long minorFaults = 0;
    long majorFaults = 0;

    double cpuSeconds() const { return userSeconds + kernelSeconds; }
    Usage operator-(const Usage &o) const {
        return {userSeconds - o.userSeconds, kernelSeconds - o.kernelSeconds, minorFaults - o.minorFaults,
                majorFaults - o.majorFaults};
    }
};

inline Usage usage() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return {double(r.ru_utime.tv_sec) + double(r.ru_utime.tv_usec) / 1e6,
            double(r.ru_stime.tv_sec) + double(r.ru_stime.tv_usec) / 1e6, r.ru_minflt, r.ru_majflt};
}

}  // namespace bench
