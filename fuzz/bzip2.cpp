// bzip2.cpp: fuzzes the three bzip2 functions (the first byte chooses which one).
#include <krd/archive/DecompressBzip2.h>

#include "FuzzSupport.h"

namespace {

/// Counts what comes out and stops beyond 64 MiB, so that no input runs for long.
class CountingWriter : public CDecompressBzip2DataWriter {
public:
    bool WriteData(const void* /*data*/, DWORD count, CString& errorText) override {
        total += count;
        if (total <= (64u << 20))
            return true;
        errorText = "zu viel";
        return false;
    }
    unsigned long long total = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    CString error;
    if (mode == 0) {
        CountingWriter writer;
        DecompressBzip2(data, static_cast<DWORD>(size), writer, error);
    } else if (mode == 1) {
        const std::string target = krd::fuzz::WorkFolder() + "/out.dat";
        DecompressBzip2(data, static_cast<DWORD>(size), CString(target.c_str()), error);
    } else {
        const std::string source = krd::fuzz::WriteInput("in.bz2", data, size);
        const std::string target = krd::fuzz::WorkFolder() + "/out.dat";
        DecompressBzip2(CString(source.c_str()), CString(target.c_str()), error);
    }
    return 0;
}
