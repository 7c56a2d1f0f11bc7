// ComStream.h: the byte-stream interface (IStream) and memory streams over heap and global memory.
#pragma once

#include <krd/platform/base/Guid.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001L)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009L)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)

/// The base of the reference-counted interfaces.
struct KRD_API IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

/// A seekable stream of bytes. Read gives S_FALSE when fewer bytes than asked were left.
struct KRD_API IStream : IUnknown {
    virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER newSize) = 0;
};

KRD_API extern const IID IID_IUnknown;
KRD_API extern const IID IID_IStream;

/// A new stream over a copy of the bytes (reference count 1), or null when out of memory.
KRD_API IStream* SHCreateMemStream(const BYTE* data, UINT size);

/// A stream over a global memory block (a new moveable block when block is null). With
/// deleteOnRelease the block is freed with the stream's last release.
KRD_API HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);

/// The block behind a stream made by CreateStreamOnHGlobal (E_INVALIDARG for other streams).
KRD_API HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);
