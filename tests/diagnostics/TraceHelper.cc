// TraceHelper.cc: a second process for the trace tests.
// Usage:
//   krd_trace_helper lines FILE TAG COUNT   writes COUNT lines "TAG i ...." through one object
//   krd_trace_helper delete FILE            deletes the file
//   krd_trace_helper start                  prints DoTraceProgrammStart(0) and (1), writes two
//                                           timing lines
#include <krd/krd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "lines") == 0) {
        CTraceFileObject trace(argv[2]);
        const std::string padding(60, '#');
        for (int i = 0; i < std::atoi(argv[4]); ++i)
            trace.DoTrace("%s %d %s\n", argv[3], i, padding.c_str());
        std::printf("%d\n", trace.IsEnabled());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "delete") == 0)
        return DeleteFileA(argv[2]) ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "start") == 0) {
        std::printf("%d %d %d\n", DoTraceProgrammStart(0), DoTraceProgrammStart(1),
                    DoTraceProgrammStart());
        TRACECurrentTime("erste Zeile");
        TRACECurrentTime("zweite Zeile");
        return 0;
    }
    return 2;
}
