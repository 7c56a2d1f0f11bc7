// NameFolding.cpp: the form in which registry and INI names are compared without regard to case.
#include <krd/platform/system/detail/NameFolding.h>

#include <krd/platform/base/detail/Cp1252.h>

namespace krd {

std::string FoldedName(std::string_view name) {
    std::string folded;
    AppendFoldedName(folded, name);
    return folded;
}

// Grows out by the name's length and writes each byte through cp1252::ToUpper after the text
// already there, so the folded part has exactly as many bytes as the name.
void AppendFoldedName(std::string& out, std::string_view name) {
    const size_t start = out.size();
    out.resize(start + name.size());
    for (size_t i = 0; i < name.size(); ++i)
        out[start + i] = static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(name[i])));
}

// Folds both sides byte by byte without building copies; because folding keeps the length,
// differing sizes are rejected at once.
bool SameFoldedName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (cp1252::ToUpper(static_cast<unsigned char>(a[i])) !=
            cp1252::ToUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace krd
