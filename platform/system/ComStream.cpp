// ComStream.cpp: memory streams: one over a private byte vector and one over a global memory block.
#include <krd/platform/system/ComStream.h>

#include <krd/platform/system/GlobalMemory.h>

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

// Implements IStream in memory in two ways. MemoryStreamBase holds the reference count and the
// position and does Read, Write, Seek and SetSize through three hooks: Bytes, Length and Resize.
// VectorStream, made by SHCreateMemStream, keeps its own copy of the bytes in a vector;
// HGlobalStream, made by CreateStreamOnHGlobal, works on a global memory block whose size it keeps
// equal to the stream's length, so GetHGlobalFromStream can hand the block back. Each stream
// starts with one reference and deletes itself on the last Release.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

/// Reference counting, interface lookup and the position logic shared by the memory streams;
/// a derived stream supplies its bytes.
class MemoryStreamBase : public IStream {
public:
    // Only IUnknown and IStream are answered; success adds a reference for the caller, and failure
    // nulls the out pointer.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // The count is kept in a local because this may already be deleted when it is returned.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
        if (!buffer && size)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG length = Length();
        // A Seek past the end leaves nothing to read. With length 10, position 8 and size 5, two
        // bytes are copied, the position becomes 10 and the result is S_FALSE.
        const ULONGLONG available = m_position < length ? length - m_position : 0;
        const ULONG count = static_cast<ULONG>(available < size ? available : size);
        if (count)
            std::memcpy(buffer, Bytes() + m_position, count);
        m_position += count;
        if (read)
            *read = count;
        return count == size ? S_OK : S_FALSE;
    }

    HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
        if (written)
            *written = 0;
        if (!buffer && size)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG end = m_position + size;
        // Writing past the end grows the stream to position + size first; if that fails nothing is
        // written and *written stays 0.
        if (end > Length() && !Resize(end))
            return STG_E_MEDIUMFULL;
        if (size)
            std::memcpy(Bytes() + m_position, buffer, size);
        m_position = end;
        if (written)
            *written = size;
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<LONGLONG>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<LONGLONG>(Length());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // A move that would put the position below zero is refused: from position 5, a move of -6
        // from the current position fails. Positions past the end are allowed.
        if (move.QuadPart < 0 && base < -move.QuadPart)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<ULONGLONG>(base + move.QuadPart);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }

    // The position is left as it is, even when it ends up past the new end.
    HRESULT SetSize(ULARGE_INTEGER newSize) override {
        return Resize(newSize.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    }

protected:
    // With the destructor protected, Release is the only way a stream is destroyed.
    ~MemoryStreamBase() override = default;
    virtual BYTE* Bytes() = 0;
    virtual ULONGLONG Length() const = 0;
    virtual bool Resize(ULONGLONG size) = 0;

private:
    std::atomic<ULONG> m_references{1};
    ULONGLONG m_position = 0;
};

class VectorStream final : public MemoryStreamBase {
public:
    // A null data pointer gives an empty stream whatever size says.
    VectorStream(const BYTE* data, UINT size) : m_bytes(data, data + (data ? size : 0)) {}

protected:
    BYTE* Bytes() override { return m_bytes.data(); }
    ULONGLONG Length() const override { return m_bytes.size(); }
    // Growing value-initializes the new bytes, so a gap left by a seek past the end reads as
    // zeros; bad_alloc becomes a false result.
    bool Resize(ULONGLONG size) override {
        try {
            m_bytes.resize(static_cast<size_t>(size));
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace

namespace krd {

/// The stream over a global memory block.
class HGlobalStream final : public MemoryStreamBase {
public:
    // The length starts at the block's current size, so a block's existing contents can be read.
    HGlobalStream(HGLOBAL block, bool deleteOnRelease)
        : m_block(block), m_length(GlobalSize(block)), m_deleteOnRelease(deleteOnRelease) {}
    HGLOBAL Block() const { return m_block; }

protected:
    ~HGlobalStream() override {
        if (m_deleteOnRelease)
            GlobalFree(m_block);
    }
    // The address is looked up on each access because a moveable block's address can change.
    BYTE* Bytes() override { return static_cast<BYTE*>(GlobalLock(m_block)); }
    ULONGLONG Length() const override { return m_length; }
    // The block always has exactly the stream's length, so that GlobalSize tells a caller of
    // GetHGlobalFromStream how many bytes were written.
    bool Resize(ULONGLONG size) override {
        if (size != GlobalSize(m_block)) {
            // GlobalReAlloc may return a different handle, which replaces the stored one.
            HGLOBAL moved = GlobalReAlloc(m_block, static_cast<SIZE_T>(size), GMEM_MOVEABLE);
            if (!moved)
                return false;
            m_block = moved; // a fixed block may have moved
        }
        m_length = size;
        return true;
    }

private:
    HGLOBAL m_block;
    ULONGLONG m_length;
    bool m_deleteOnRelease;
};

} // namespace krd

// Returns nullptr when allocation fails; otherwise the caller owns the one starting reference.
IStream* SHCreateMemStream(const BYTE* data, UINT size) {
    return new (std::nothrow) VectorStream(data, size);
}

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    // A null block gets a new moveable block of size zero, and deleteOnRelease then decides
    // whether that block is freed too; a given block is checked by locking it once, and one that
    // can't be locked is refused.
    const bool ownBlock = block == nullptr;
    if (ownBlock)
        block = GlobalAlloc(GMEM_MOVEABLE, 0);
    else if (!GlobalLock(block))
        return E_INVALIDARG;
    else
        GlobalUnlock(block);
    if (!block)
        return E_OUTOFMEMORY;
    auto* created = new (std::nothrow) krd::HGlobalStream(block, deleteOnRelease != FALSE);
    if (!created) {
        // Only a block created here is freed; a block the caller passed stays theirs.
        if (ownBlock)
            GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    *stream = created;
    return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
    if (!block)
        return E_INVALIDARG;
    // Only streams from CreateStreamOnHGlobal have a block; a vector stream, another kind of
    // stream or null gives E_INVALIDARG. No reference is added, and the block stays under the
    // stream's control.
    auto* own = dynamic_cast<krd::HGlobalStream*>(stream);
    if (!own)
        return E_INVALIDARG;
    *block = own->Block();
    return S_OK;
}
