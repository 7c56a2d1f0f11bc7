// CCmdTarget.cpp: command routing through the message map, and the wait cursor.
#include <krd/platform/afx/CCmdTarget.h>

#include <krd/platform/ui/Cursor.h>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The root map has only the end entry and no base, so every walk up a chain stops here.
constexpr AFX_MSGMAP_ENTRY kNoEntries[] = {krd::afx::EndEntry()};
constexpr AFX_MSGMAP kRootMap = {nullptr, &kNoEntries[0]};

// Calls the entry's handler by kind. An UpdateUI entry counts as handled unless the handler set
// m_bContinueRouting. A null CCmdUI gives FALSE. A null AFX_NOTIFY passes a null header and a
// local result.
BOOL Dispatch(CCmdTarget* target, const AFX_MSGMAP_ENTRY& entry, UINT id, void* extra) {
    using krd::afx::EntryKind;
    switch (entry.nKind) {
    case EntryKind::Command:
    case EntryKind::CommandEx:
        return entry.handler.command(target, id);
    case EntryKind::UpdateUI: {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (cmdUI == nullptr)
            return FALSE;
        // Cleared first, so a handler that leaves it alone counts as having handled the update.
        cmdUI->m_bContinueRouting = FALSE;
        entry.handler.update(target, cmdUI);
        return !cmdUI->m_bContinueRouting;
    }
    case EntryKind::Notify:
    case EntryKind::NotifyEx: {
        auto* notify = static_cast<AFX_NOTIFY*>(extra);
        LRESULT ignored = 0;
        return entry.handler.notify(target, id, notify != nullptr ? notify->pNMHDR : nullptr,
                                    notify != nullptr ? notify->pResult : &ignored);
    }
    default:
        return FALSE;
    }
}

} // namespace

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    return &kRootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // A notification (WM_NOTIFY) arrives as MAKELONG(code, WM_NOTIFY); a command or a control's
    // notification through WM_COMMAND as the bare code.
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if (HIWORD(code) == WM_NOTIFY) {
        message = WM_NOTIFY;
        code = LOWORD(code);
    }
    const AFX_MSGMAP_ENTRY* entry = krd::afx::FindCommandEntry(GetMessageMap(), message, code, nID);
    if (entry == nullptr)
        return FALSE;
    // With handler info, the entry is only reported, not called. CCmdUI::DoUpdate uses this to
    // learn whether any handler exists.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = entry;
        return TRUE;
    }
    return Dispatch(this, *entry, nID, pExtra);
}

void CCmdTarget::BeginWaitCursor() {
    ::BeginWaitCursor();
}

void CCmdTarget::EndWaitCursor() {
    ::EndWaitCursor();
}

void CCmdTarget::RestoreWaitCursor() {
    ::RestoreWaitCursor();
}
