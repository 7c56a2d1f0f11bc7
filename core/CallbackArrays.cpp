// CallbackArrays.cpp: the two concrete action lists and the process-wide start-up list.
#include <krd/core/CallbackArrays.h>

COnNotify_FunctionArray::COnNotify_FunctionArray()
    : COnNotify_FunctionHelperArray<std::function<void()>>(nullptr) {}

COnNotify_FunctionArray::~COnNotify_FunctionArray() = default;

// Calls each stored action with no argument.
void COnNotify_FunctionArray::Execute() {
    RunActions([](const std::function<void()>& action) { action(); });
}

COnPreTranslateMessage_FunctionArray::COnPreTranslateMessage_FunctionArray()
    : COnNotify_FunctionHelperArray<std::function<int(MSG*)>>(nullptr) {}

COnPreTranslateMessage_FunctionArray::~COnPreTranslateMessage_FunctionArray() = default;

// The lambda records any nonzero return without stopping, so the result is TRUE when at least one
// action returned nonzero.
int COnPreTranslateMessage_FunctionArray::Execute(MSG* message) {
    int result = FALSE;
    RunActions([&](const std::function<int(MSG*)>& action) {
        if (action(message) != 0)
            result = TRUE;
    });
    return result;
}

COnNotify_FunctionArray& GetInitInstance_FunctionArray() {
    // A function-local static, created on the first call and shared by the whole process.
    static COnNotify_FunctionArray startUpActions;
    return startUpActions;
}
