// regedit4_import.cpp: fuzzes the REGEDIT4 import of krd-reg: the text is parsed and, moved below
// a key of its own under each root, applied to the registry store of the run's prefix. What was
// imported is exported; that export must import again (after the keys are removed) and export
// to the very same text.
#include "Regedit4.h"

#include "FuzzSupport.h"

#include <string>
#include <vector>

namespace {

using krdreg::ImportStep;
using krdreg::KeyName;

constexpr char kFuzzKey[] = "KrdFuzz";
/// Longer imports are parsed but not applied: each step is a change of the store.
constexpr size_t kMaxSteps = 64;

std::vector<KeyName> FuzzKeys() {
    std::vector<KeyName> keys(2);
    krdreg::ParseKeyName(std::string("HKEY_CURRENT_USER\\") + kFuzzKey, keys[0]);
    krdreg::ParseKeyName(std::string("HKEY_LOCAL_MACHINE\\") + kFuzzKey, keys[1]);
    return keys;
}

void RemoveFuzzKeys() {
    for (const KeyName& key : FuzzKeys())
        krdreg::DeleteTree(key);
}

/// Every key of the import goes below KrdFuzz of its root, so that nothing else is touched.
void MoveBelowFuzzKey(std::vector<ImportStep>& steps) {
    for (ImportStep& step : steps)
        step.key.subPath =
            kFuzzKey + (step.key.subPath.empty() ? std::string() : "\\" + step.key.subPath);
}

/// The import's keys as REGEDIT4 text; false when names hold line breaks, which the text
/// cannot carry.
bool Export(std::string& text) {
    text = "REGEDIT4\r\n\r\n";
    for (const KeyName& key : FuzzKeys()) {
        krdreg::OpenedKey created;
        krd::fuzz::Check(created.Create(key) == ERROR_SUCCESS, "the fuzz key cannot be made");
        const LSTATUS status = krdreg::ExportTree(key, text);
        if (status == ERROR_INVALID_DATA)
            return false;
        krd::fuzz::Check(status == ERROR_SUCCESS, "an imported tree cannot be exported");
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ImportStep> steps;
    std::string error;
    if (!krdreg::ParseRegedit4(text, steps, error) || steps.size() > kMaxSteps)
        return 0;
    RemoveFuzzKeys();
    MoveBelowFuzzKey(steps);
    if (krdreg::ApplyImport(steps, error)) {
        std::string exported;
        if (Export(exported)) {
            std::vector<ImportStep> again;
            krd::fuzz::Check(krdreg::ParseRegedit4(exported, again, error),
                             "an export does not parse: " + error);
            RemoveFuzzKeys();
            krd::fuzz::Check(krdreg::ApplyImport(again, error),
                             "an export does not import: " + error);
            std::string reexported;
            krd::fuzz::Check(Export(reexported) && reexported == exported,
                             "an export imported and exported again differs");
        }
    }
    RemoveFuzzKeys();
    return 0;
}
