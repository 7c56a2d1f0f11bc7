// base64.cpp: fuzzes decoding base64 texts; encoding and decoding must give back the bytes.
#include <krd/mail/CBase64TextHelper.h>

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString input(std::string_view(reinterpret_cast<const char*>(data), size));
    const CString decoded = CBase64TextHelper::ConvertFromBase64(input);
    if (decoded.GetLength() > static_cast<int>(size))
        std::abort();
    const CString encoded = CBase64TextHelper::ConvertToBase64(input);
    if (CBase64TextHelper::ConvertFromBase64(encoded).View() != input.View())
        std::abort();
    return 0;
}
