// GlobalMemoryAndStreamsTest.cpp: global memory blocks and the memory streams over them.
#include <krd/platform/system.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// GPTR gives a zero-initialised block whose handle is its own address. GHND gives a moveable block
// that keeps its handle and contents when grown. A second free of the same handle fails.
TEST(GlobalMemory, FixedAndMoveableBlocks) {
    HGLOBAL fixed = GlobalAlloc(GPTR, 16);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalLock(fixed), fixed) << "a fixed block's handle is its address";
    EXPECT_EQ(GlobalSize(fixed), 16u);
    EXPECT_EQ(static_cast<char*>(fixed)[15], 0) << "zero-initialised";

    HGLOBAL moveable = GlobalAlloc(GHND, 4);
    void* bytes = GlobalLock(moveable);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, "abcd", 4);
    GlobalUnlock(moveable);
    // The block is unlocked before the resize; it grows from 4 bytes to 1 << 20 = 1,048,576 bytes.
    EXPECT_EQ(GlobalReAlloc(moveable, 1 << 20, GMEM_MOVEABLE), moveable) << "the handle stays";
    EXPECT_EQ(GlobalSize(moveable), size_t(1) << 20);
    EXPECT_EQ(std::memcmp(GlobalLock(moveable), "abcd", 4), 0) << "the bytes move along";
    GlobalUnlock(moveable);

    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(fixed), nullptr);
    EXPECT_EQ(GlobalFree(moveable), nullptr);
    EXPECT_EQ(GlobalFree(moveable), moveable) << "a freed handle is refused";
    EXPECT_EQ(GlobalSize(moveable), 0u);
    EXPECT_EQ(GlobalLock(moveable), nullptr);
}

TEST(MemoryStream, ReadWriteSeekAndEnd) {
    const BYTE data[] = {1, 2, 3, 4, 5};
    // The stream starts over a copy of the five bytes, positioned at offset 0.
    IStream* stream = SHCreateMemStream(data, sizeof data);
    ASSERT_NE(stream, nullptr);
    BYTE buffer[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    // Only bytes 4 and 5 remain, and they overwrite the start of buffer, which is why buffer[1] is
    // 5.
    EXPECT_EQ(stream->Read(buffer, 8, &read), S_FALSE) << "fewer bytes than asked";
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(buffer[1], 5);

    LARGE_INTEGER move{};
    move.QuadPart = -2;
    ULARGE_INTEGER position{};
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_END, &position), S_OK);
    // Seeking -2 from the end of 5 bytes lands at 3.
    EXPECT_EQ(position.QuadPart, 3u);
    const BYTE more[] = {9, 9, 9, 9};
    ULONG written = 0;
    // Writing four bytes at offset 3 grows the stream to 7 bytes: 1, 2, 3, 9, 9, 9, 9.
    EXPECT_EQ(stream->Write(more, sizeof more, &written), S_OK);
    EXPECT_EQ(written, 4u);
    move.QuadPart = -100;
    EXPECT_NE(stream->Seek(move, STREAM_SEEK_CUR, nullptr), S_OK) << "no seek before the start";
    move.QuadPart = 0;
    stream->Seek(move, STREAM_SEEK_SET, nullptr);
    BYTE all[8] = {};
    stream->Read(all, sizeof all, &read);
    // Three old bytes plus four written bytes make 7, so byte 2 is still 3 and byte 3 is the first
    // 9.
    EXPECT_EQ(read, 7u);
    EXPECT_EQ(all[2], 3);
    EXPECT_EQ(all[3], 9);
    HGLOBAL block = nullptr;
    // A stream made by SHCreateMemStream has no global block to hand out.
    EXPECT_EQ(GetHGlobalFromStream(stream, &block), E_INVALIDARG);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(MemoryStream, OnGlobalMemoryKeepsOrFreesTheBlock) {
    IStream* stream = nullptr;
    // With no block given, the stream allocates its own; FALSE keeps it alive after the stream's
    // release.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &stream), S_OK);
    ULONG written = 0;
    for (int i = 0; i < 1000; ++i)
        stream->Write("Dach", 4, &written);
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
    EXPECT_EQ(stream->Release(), 0u);
    // 1000 writes of 4 bytes give 4000, so the last "Dach" starts at 3996.
    EXPECT_EQ(GlobalSize(block), 4000u) << "the block outlives the stream, at its exact length";
    EXPECT_EQ(std::memcmp(static_cast<char*>(GlobalLock(block)) + 3996, "Dach", 4), 0);
    GlobalUnlock(block);

    IStream* owning = nullptr;
    // TRUE hands ownership of the block to the new stream, which reads it from offset 0 and frees
    // it when released.
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &owning), S_OK);
    BYTE first[4];
    ULONG read = 0;
    owning->Read(first, 4, &read);
    EXPECT_EQ(std::memcmp(first, "Dach", 4), 0) << "an existing block is read from its start";
    owning->Release();
    EXPECT_EQ(GlobalSize(block), 0u) << "freed with the stream";

    // A pointer value that is not a live block handle is expected to be refused with E_INVALIDARG.
    EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(0x42), FALSE, &owning), E_INVALIDARG);
}

} // namespace
