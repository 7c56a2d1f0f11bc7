// ini_file.cpp: fuzzes INI files through the private-profile functions: the file is read, edited a
// few times (a value set in an existing or a new section, a key or a section removed) and read
// again after each edit. What is read must be what was read before with just that edit applied:
// every other section, key and value stays as it was, however odd the lines around it.
#include <krd/platform/base.h>
#include <krd/platform/system/PrivateProfile.h>

#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return CString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

/// What the functions show of a file: every section header in file order, and for the first
/// section of each name its keys in file order and the value of each key.
struct Seen {
    std::vector<std::string> sections;
    std::vector<std::pair<std::string, std::vector<std::string>>> keys; ///< per distinct section
    std::map<std::pair<std::string, std::string>, std::string> values;  ///< folded names

    bool operator==(const Seen& other) const = default;
};

std::string Folded(const std::string& name) {
    CString text(name.c_str());
    text.MakeUpper();
    return text.GetString();
}

/// A NUL-separated list as the functions return it; the count tells where it ends, so empty
/// names in it are kept.
std::vector<std::string> List(const std::vector<char>& buffer, DWORD count) {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (buffer[i] == '\0') {
            names.emplace_back(buffer.data() + start, i - start);
            start = i + 1;
        }
    }
    return names;
}

std::vector<std::string> ListOf(const char* section, DWORD room, const std::string& file) {
    std::vector<char> buffer(room);
    const DWORD count =
        GetPrivateProfileStringA(section, nullptr, "", buffer.data(), room, file.c_str());
    krd::fuzz::Check(count + 2 < room, "a list cut although the buffer has room for the file");
    return List(buffer, count);
}

Seen Read(const std::string& file, DWORD room) {
    Seen seen;
    seen.sections = ListOf(nullptr, room, file);
    for (const std::string& section : seen.sections) {
        const bool first = std::none_of(seen.keys.begin(), seen.keys.end(),
                                        [&](const auto& s) { return SameName(s.first, section); });
        if (!first)
            continue;
        seen.keys.emplace_back(section, ListOf(section.c_str(), room, file));
        for (const std::string& key : seen.keys.back().second) {
            std::vector<char> value(room);
            GetPrivateProfileStringA(section.c_str(), key.c_str(), "\x7F", value.data(), room,
                                     file.c_str());
            GetPrivateProfileIntA(section.c_str(), key.c_str(), 0, file.c_str());
            seen.values.emplace(std::pair(Folded(section), Folded(key)), value.data());
        }
    }
    return seen;
}

/// One edit, chosen by numbers taken from the end of the input (the rest is the file).
struct Edit {
    unsigned kind, section, key, value;
};

/// A name or value made of the number's digits in an alphabet with umlauts of both cases (so
/// that names meet without regard to case) and, for values, blanks and signs inside.
std::string Made(unsigned number, bool value) {
    static const char kName[] = "AbC\xE4\xC4_1";
    static const char kValue[] = "xY9 =;[]\xFC";
    const char* alphabet = value ? kValue : kName;
    const size_t size = value ? sizeof kValue - 1 : sizeof kName - 1;
    std::string text(1, 'k');
    for (; number > 0; number /= size)
        text += alphabet[number % size];
    return text + 'e';
}

/// An existing name (when the number picks one) or a new one.
std::string Pick(const std::vector<std::string>& names, unsigned number) {
    if (number % 2 == 0 && !names.empty())
        return names[(number / 2) % names.size()];
    return Made(number / 2, false);
}

const std::vector<std::string>* KeysOf(const Seen& seen, const std::string& section) {
    for (const auto& [name, keys] : seen.keys) {
        if (SameName(name, section))
            return &keys;
    }
    return nullptr;
}

/// The edit done on what was seen, as the functions promise it.
void Apply(Seen& seen, unsigned kind, const std::string& section, const std::string& key,
           const std::string& value) {
    auto entry = std::find_if(seen.keys.begin(), seen.keys.end(),
                              [&](const auto& s) { return SameName(s.first, section); });
    auto dropValues = [&](const std::string& name, const std::string* onlyKey) {
        std::erase_if(seen.values, [&](const auto& item) {
            return item.first.first == Folded(name) &&
                   (onlyKey == nullptr || item.first.second == Folded(*onlyKey));
        });
    };
    if (kind == 0) { // set
        if (entry == seen.keys.end()) {
            seen.sections.push_back(section);
            seen.keys.emplace_back(section, std::vector<std::string>{key});
        } else if (std::none_of(entry->second.begin(), entry->second.end(),
                                [&](const std::string& k) { return SameName(k, key); })) {
            entry->second.push_back(key);
        }
        seen.values[std::pair(Folded(section), Folded(key))] = value;
    } else if (kind == 1 && entry != seen.keys.end()) { // remove the key
        std::erase_if(entry->second, [&](const std::string& k) { return SameName(k, key); });
        dropValues(section, &key);
    } else if (kind == 2 && entry != seen.keys.end()) { // remove the section
        std::erase_if(seen.sections, [&](const std::string& s) { return SameName(s, section); });
        dropValues(section, nullptr);
        seen.keys.erase(entry);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<Edit> edits(input.ConsumeIntegralInRange<unsigned>(1, 4));
    for (Edit& edit : edits)
        edit = Edit{input.ConsumeIntegralInRange<unsigned>(0, 2), input.ConsumeIntegral<unsigned>(),
                    input.ConsumeIntegral<unsigned>(), input.ConsumeIntegral<unsigned>()};
    const std::string content = input.ConsumeRemainingBytesAsString();
    const std::string path = krd::fuzz::WriteInput(
        "fuzz.ini", reinterpret_cast<const uint8_t*>(content.data()), content.size());
    const std::string file = krd::fuzz::WindowsPath(path);
    const auto room = static_cast<DWORD>(2 * content.size() + 4096);

    Seen seen = Read(file, room);
    // Names with a NUL cannot be handed to the functions; such files are only read.
    if (content.find('\0') != std::string::npos)
        return 0;
    for (const Edit& edit : edits) {
        const std::string section = Pick(seen.sections, edit.section);
        const std::vector<std::string>* keys = KeysOf(seen, section);
        const std::string key =
            Pick(keys != nullptr ? *keys : std::vector<std::string>{}, edit.key);
        const std::string value = Made(edit.value, true);
        const BOOL written =
            WritePrivateProfileStringA(section.c_str(), edit.kind == 2 ? nullptr : key.c_str(),
                                       edit.kind == 0 ? value.c_str() : nullptr, file.c_str());
        if (written)
            Apply(seen, edit.kind, section, key, value);
        krd::fuzz::Check(Read(file, room) == seen,
                         written ? "an edit changed more or less than it should"
                                 : "a refused edit changed the file");
    }
    return 0;
}
