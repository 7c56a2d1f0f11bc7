// bzip2.cpp: fuzzes the three bzip2 functions (memory to sink, memory to file, file to file); each
// must agree with libbz2's one-shot decompressor: the same bytes when the stream is whole, a
// failure when it is not.
#include <krd/archive/DecompressBzip2.h>

#include "FuzzSupport.h"

#include <bzlib.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Output beyond this is not followed: one-shot and streaming both stop there.
constexpr unsigned kMaxOutput = 4u << 20;

/// Keeps what comes out and refuses to take more than kMaxOutput bytes.
class CollectingWriter : public CDecompressBzip2DataWriter {
public:
    bool WriteData(const void* data, DWORD count, CString& errorText) override {
        if (bytes.size() + count > kMaxOutput) {
            errorText = "zu viel";
            tooMuch = true;
            return false;
        }
        const auto* from = static_cast<const char*>(data);
        bytes.insert(bytes.end(), from, from + count);
        return true;
    }
    std::string bytes;
    bool tooMuch = false;
};

/// What libbz2's one-shot decompressor makes of the data, within kMaxOutput bytes.
struct OneShot {
    int result = BZ_OK;
    std::string bytes;
};

OneShot DecompressAtOnce(const uint8_t* data, size_t size) {
    static const auto buffer = std::make_unique_for_overwrite<char[]>(kMaxOutput);
    OneShot shot;
    unsigned int length = kMaxOutput;
    shot.result = BZ2_bzBuffToBuffDecompress(buffer.get(), &length,
                                             const_cast<char*>(reinterpret_cast<const char*>(data)),
                                             static_cast<unsigned int>(size), 0, 0);
    if (shot.result == BZ_OK)
        shot.bytes.assign(buffer.get(), length);
    return shot;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// A whole stream within the limit must come out as the one-shot decompressor has it; anything
/// else must fail (a stream beyond the limit fails in our writer, not in the decompression).
void CheckAgainst(const OneShot& expected, bool ok, const std::string& bytes, const char* form) {
    const std::string name(form);
    if (expected.result == BZ_OK) {
        krd::fuzz::Check(ok, name + ": a whole stream fails");
        krd::fuzz::Check(bytes == expected.bytes, name + ": other bytes than libbz2's");
    } else {
        krd::fuzz::Check(!ok, name + ": a broken stream succeeds");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const OneShot expected = DecompressAtOnce(data, size);
    CString error;

    CollectingWriter writer;
    const bool toSink = DecompressBzip2(data, static_cast<DWORD>(size), writer, error);
    CheckAgainst(expected, toSink, writer.bytes, "memory to sink");
    krd::fuzz::Check(toSink || !error.IsEmpty(), "a failure without error text");
    if (expected.result == BZ_OUTBUFF_FULL)
        krd::fuzz::Check(writer.tooMuch, "more output than libbz2's, yet not beyond the limit");
    // A stream beyond the limit would fill the disk through the file forms: only the sink
    // takes it.
    if (expected.result == BZ_OUTBUFF_FULL)
        return 0;

    const std::string target = krd::fuzz::WorkFolder() + "/out.dat";
    const bool toFile = DecompressBzip2(data, static_cast<DWORD>(size),
                                        CString(krd::fuzz::WindowsPath(target).c_str()), error);
    CheckAgainst(expected, toFile, toFile ? FileBytes(target) : std::string(), "memory to file");

    const std::string source = krd::fuzz::WriteInput("in.bz2", data, size);
    const bool fileToFile = DecompressBzip2(CString(krd::fuzz::WindowsPath(source).c_str()),
                                            CString(krd::fuzz::WindowsPath(target).c_str()), error);
    CheckAgainst(expected, fileToFile, fileToFile ? FileBytes(target) : std::string(),
                 "file to file");
    return 0;
}
