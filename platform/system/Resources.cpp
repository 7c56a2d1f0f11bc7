// Resources.cpp: finding and reading the compiled resources of a module, and its strings.
#include <krd/platform/system/Resources.h>

#include <krd/platform/base/CString.h>
#include <krd/platform/base/CodePages.h>
#include <krd/platform/base/LastError.h>

#include <krd/platform/system/detail/ModuleTable.h>
#include <krd/platform/system/detail/ResourceReader.h>
#include <krd/platform/system/detail/StringResources.h>

#include <algorithm>
#include <cstring>

namespace krd {

// The text is converted to the ANSI code page. If the conversion fails it returns 0 bytes, and the
// result becomes an empty string.
std::string AnsiText(const std::u16string& text) {
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    std::string out(text.size(), '\0'); // never more bytes than units in a single-byte page
    const int written =
        WideCharToMultiByte(CP_ACP, 0, text.data(), length, out.data(), length, nullptr, nullptr);
    out.resize(static_cast<size_t>(std::max(written, 0)));
    return out;
}

// Strings are stored in blocks of 16, each string prefixed by its UTF-16 unit count. Id 37 is in
// block 37 / 16 + 1 = 3; the lookup skips 5 strings there, each by twice its count in bytes.
std::optional<std::string> LoadStringResource(HINSTANCE module, UINT id) {
    const auto blob = ModuleResources(module);
    if (!blob)
        return std::nullopt;
    ResourceKey block;
    block.id = static_cast<std::uint16_t>(id / 16 + 1);
    const auto found = blob->Find(rsrc::kTypeString, block);
    if (!found || found->size == 0)
        return std::nullopt;
    ResourceReader reader(found->data, found->size);
    for (UINT skip = id % 16; skip > 0; --skip)
        reader.Skip(reader.U16() * 2u);
    // A string that is absent from an existing block has length 0. It comes back as an empty
    // string, not as nullopt.
    const std::uint16_t length = reader.U16();
    const std::u16string text = reader.Units(length);
    if (reader.Failed())
        return std::nullopt;
    return AnsiText(text);
}

} // namespace krd

namespace {

// The caller's blob keeps the module's resources alive while the returned view is in use.
std::optional<krd::ResourceView> ResourceOf(HMODULE module, HRSRC resource,
                                            std::shared_ptr<const krd::ResourceBlob>& blob) {
    blob = krd::ModuleResources(module);
    if (!blob || resource == nullptr)
        return std::nullopt;
    return blob->FromEntry(resource);
}

} // namespace

// A resource handle is the address of its entry in the blob. LoadResource and SizeofResource
// accept it only through FromEntry.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    const auto blob = krd::ModuleResources(module);
    if (!blob) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const krd::ResourceKey typeKey = krd::ResourceKeyOf(type);
    // Compiled resources carry numbered types only; a type given by name has none.
    if (typeKey.isText || !blob->HasType(typeKey.id)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const auto found = blob->Find(typeKey.id, krd::ResourceKeyOf(name));
    if (!found) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<krd::rsrc::Entry*>(found->entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    std::shared_ptr<const krd::ResourceBlob> blob;
    const auto found = ResourceOf(module, resource, blob);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The data is handed out in place, with no copy. That is why LockResource returns its argument
    // unchanged.
    return const_cast<std::uint8_t*>(found->data);
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    std::shared_ptr<const krd::ResourceBlob> blob;
    const auto found = ResourceOf(module, resource, blob);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return found->size;
}

// The text is cut to bufferMax - 1 bytes and always NUL-terminated. With bufferMax 5 and "Hello
// world", the buffer gets "Hell" and the call returns 4.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto text = krd::LoadStringResource(instance, id);
    if (!text) {
        buffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const size_t count = std::min(text->size(), static_cast<size_t>(bufferMax - 1));
    std::memcpy(buffer, text->data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// On failure m_text keeps its previous value.
BOOL CString::LoadString(HINSTANCE instance, UINT id) {
    const auto text = krd::LoadStringResource(instance, id);
    if (!text)
        return FALSE;
    m_text = *text;
    return TRUE;
}
