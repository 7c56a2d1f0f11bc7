// ArchiveTestSupport.cpp: test data and tool runs of the archive tests.
#include "ArchiveTestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/wait.h>

namespace krd::test {

// Appends either 16 random bytes (one draw in four) or a word and a space until at least size
// bytes exist, then cuts to exactly size; mt19937 with the same seed always yields the same bytes,
// and size 0 gives an empty string.
std::string MixedBytes(size_t size, unsigned seed) {
    static const char* const words[] = {"Dach",  "Sparren", "Gaube", "Traufe",
                                        "First", "Ziegel",  "Kehle"};
    std::mt19937 random(seed);
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        if (random() % 4 == 0) {
            for (int i = 0; i < 16; ++i)
                bytes.push_back(static_cast<char>(random()));
        } else {
            // The modulus 7 matches the seven words in the table.
            bytes += words[random() % 7];
            bytes.push_back(' ');
        }
    }
    bytes.resize(size);
    return bytes;
}

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    // std::system returns a wait status: the exit code is taken only if the command ended
    // normally, otherwise the result is -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the pipe in 4096-byte pieces until fread returns 0; if popen fails the text is empty, and
// the command's exit status is not returned.
std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        text.append(buffer.data(), got);
    ::pclose(pipe);
    return text;
}

namespace {

// Bitwise reflected CRC-32 as zip uses it: the register starts all ones and is inverted at the
// end; 0u - (crc & 1u) is all ones only when the low bit is set, so the polynomial is XORed in
// only then.
unsigned Crc32(const std::string& data) {
    unsigned crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the low byte first, as the zip format stores its fields little-endian.
void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Writes the low 16 bits first, then the high 16 bits.
void Put32(std::string& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

// Each entry gets a local header followed by its name and content, and a central directory record
// that is collected apart in directory and appended only after all data; the compressed and
// uncompressed sizes are the same because method 0 stores the bytes unchanged.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string archive;
    std::string directory;
    for (const auto& [name, content] : entries) {
        // The local header's offset is taken before anything is written, so the central record can
        // point back at it.
        const unsigned offset = static_cast<unsigned>(archive.size());
        const unsigned crc = Crc32(content);
        const auto size = static_cast<unsigned>(content.size());
        // Local header: version 10, no flags, stored, a fixed DOS time stamp.
        Put32(archive, 0x04034b50);
        Put16(archive, 10);
        Put16(archive, 0);
        Put16(archive, 0);
        Put16(archive, 0x6000);
        Put16(archive, 0x5821);
        Put32(archive, crc);
        Put32(archive, size);
        Put32(archive, size);
        Put16(archive, static_cast<unsigned>(name.size()));
        Put16(archive, 0);
        archive += name;
        archive += content;
        Put32(directory, 0x02014b50);
        Put16(directory, 0x031E);
        Put16(directory, 10);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0x6000);
        Put16(directory, 0x5821);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, static_cast<unsigned>(name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        // The octal value 0100644 goes into the upper 16 bits of the external attributes field.
        Put32(directory, 0100644u << 16);
        Put32(directory, offset);
        directory += name;
    }
    const auto directoryOffset = static_cast<unsigned>(archive.size());
    archive += directory;
    // The end record gives the entry count twice, then the directory's size and its offset, and a
    // comment length of 0.
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put32(archive, static_cast<unsigned>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

} // namespace krd::test
