// AfxMsgMap.h: message maps: static tables of the messages, commands and notifications a class
// handles, searched with fallback to the base class's table.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

class CCmdTarget;
class CCmdUI;
struct NMHDR;

/// Marks a message handler in a class declaration (documentation only, as in the framework).
#define afx_msg

// The command-routing codes of OnCmdMsg besides a control's notification code.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))
#define CN_EVENT (static_cast<UINT>(-2))
#define CN_OLECOMMAND (static_cast<UINT>(-3))
#define CN_OLE_UNREGISTER (static_cast<UINT>(-4))

namespace krd::afx {

/// What an entry's handler is, and so how a message reaches it.
enum class EntryKind : UINT {
    End,          ///< the end of a table
    Message,      ///< a window message (a numbered or registered one)
    Command,      ///< WM_COMMAND: a command id or range, or a control's notification code
    CommandEx,    ///< as Command, the handler says whether it handled the command
    UpdateUI,     ///< a command id or range whose state the handler sets through a CCmdUI
    Notify,       ///< WM_NOTIFY from a control id or range
    NotifyEx,     ///< as Notify, the handler says whether it handled the notification
    ThreadMessage ///< a message posted to the thread (no window)
};

using MessageThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
using CommandThunk = BOOL (*)(CCmdTarget* target, UINT id);
using UpdateThunk = void (*)(CCmdTarget* target, CCmdUI* cmdUI);
using NotifyThunk = BOOL (*)(CCmdTarget* target, UINT id, NMHDR* header, LRESULT* result);

/// The one handler of an entry, of the form its kind calls for.
union EntryHandler {
    constexpr EntryHandler() : message(nullptr) {}
    constexpr EntryHandler(MessageThunk f) : message(f) {}
    constexpr EntryHandler(CommandThunk f) : command(f) {}
    constexpr EntryHandler(UpdateThunk f) : update(f) {}
    constexpr EntryHandler(NotifyThunk f) : notify(f) {}
    MessageThunk message;
    CommandThunk command;
    UpdateThunk update;
    NotifyThunk notify;
};

} // namespace krd::afx

/// One entry of a message map: which message (and for commands which code and ids) it takes and
/// the handler, wrapped in a small function that cracks wParam and lParam for it.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;             ///< window message; WM_COMMAND, WM_NOTIFY; 0 for the end
    UINT nCode;                ///< control notification code (commands: CN_COMMAND)
    UINT nID;                  ///< first control or command id
    UINT nLastID;              ///< last id of a range (== nID for one id)
    krd::afx::EntryKind nKind; ///< what the handler is
    const UINT* pRegistered;   ///< for a registered message: the variable holding its id
    krd::afx::EntryHandler handler;
};

/// A class's table and how to reach its base class's table (null at the root).
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

/// Where OnCmdMsg reports the handler it found instead of calling it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

namespace krd::afx {

/// The class of a member function pointer, and its parameter list.
template <class T> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> { using Class = C; };

template <auto Handler> using ClassOf = typename MemberOf<decltype(Handler)>::Class;

/// The object whose handler runs; every class with a message map derives from CCmdTarget.
template <auto Handler> ClassOf<Handler>* Target(CCmdTarget* target) {
    return static_cast<ClassOf<Handler>*>(target);
}

// The handler forms of message maps.

/// LRESULT OnMessage(WPARAM, LPARAM): ON_MESSAGE, ON_REGISTERED_MESSAGE.
template <auto Handler> LRESULT WParamLParam(CCmdTarget* t, WPARAM w, LPARAM l) {
    return (Target<Handler>(t)->*Handler)(w, l);
}
/// void OnThreadMessage(WPARAM, LPARAM): ON_THREAD_MESSAGE.
template <auto Handler> LRESULT VoidWParamLParam(CCmdTarget* t, WPARAM w, LPARAM l) {
    (Target<Handler>(t)->*Handler)(w, l);
    return 0;
}
/// void OnCommand(): ON_COMMAND and control notifications.
template <auto Handler> BOOL CommandVoid(CCmdTarget* t, UINT) {
    (Target<Handler>(t)->*Handler)();
    return TRUE;
}
/// void OnCommand(UINT id): ON_COMMAND_RANGE, ON_CONTROL_RANGE.
template <auto Handler> BOOL CommandId(CCmdTarget* t, UINT id) {
    (Target<Handler>(t)->*Handler)(id);
    return TRUE;
}
/// BOOL OnCommand(UINT id): ON_COMMAND_EX, ON_COMMAND_EX_RANGE.
template <auto Handler> BOOL CommandIdEx(CCmdTarget* t, UINT id) {
    return (Target<Handler>(t)->*Handler)(id);
}
/// void OnUpdate(CCmdUI*): ON_UPDATE_COMMAND_UI(_RANGE).
template <auto Handler> void UpdateCmdUI(CCmdTarget* t, CCmdUI* cmdUI) {
    (Target<Handler>(t)->*Handler)(cmdUI);
}
/// void OnNotify(NMHDR*, LRESULT*): ON_NOTIFY.
template <auto Handler> BOOL NotifyHeader(CCmdTarget* t, UINT, NMHDR* header, LRESULT* result) {
    (Target<Handler>(t)->*Handler)(header, result);
    return TRUE;
}
/// void OnNotify(UINT id, NMHDR*, LRESULT*): ON_NOTIFY_RANGE.
template <auto Handler>
BOOL NotifyIdHeader(CCmdTarget* t, UINT id, NMHDR* header, LRESULT* result) {
    (Target<Handler>(t)->*Handler)(id, header, result);
    return TRUE;
}
/// BOOL OnNotify(UINT id, NMHDR*, LRESULT*): ON_NOTIFY_EX(_RANGE).
template <auto Handler>
BOOL NotifyIdHeaderEx(CCmdTarget* t, UINT id, NMHDR* header, LRESULT* result) {
    return (Target<Handler>(t)->*Handler)(id, header, result);
}

constexpr AFX_MSGMAP_ENTRY MessageEntry(UINT message, MessageThunk thunk) {
    return {message, 0, 0, 0, EntryKind::Message, nullptr, EntryHandler(thunk)};
}
constexpr AFX_MSGMAP_ENTRY RegisteredEntry(const UINT* variable, MessageThunk thunk) {
    return {0xC000, 0, 0, 0, EntryKind::Message, variable, EntryHandler(thunk)};
}
constexpr AFX_MSGMAP_ENTRY ThreadMessageEntry(UINT message, const UINT* variable,
                                              MessageThunk thunk) {
    return {message, 0, 0, 0, EntryKind::ThreadMessage, variable, EntryHandler(thunk)};
}
constexpr AFX_MSGMAP_ENTRY CommandEntry(UINT code, UINT first, UINT last, EntryKind kind,
                                        CommandThunk thunk) {
    return {WM_COMMAND, code, first, last, kind, nullptr, EntryHandler(thunk)};
}
constexpr AFX_MSGMAP_ENTRY UpdateEntry(UINT first, UINT last, UpdateThunk thunk) {
    return {WM_COMMAND, CN_UPDATE_COMMAND_UI, first, last, EntryKind::UpdateUI,
            nullptr,    EntryHandler(thunk)};
}
constexpr AFX_MSGMAP_ENTRY NotifyEntry(UINT code, UINT first, UINT last, EntryKind kind,
                                       NotifyThunk thunk) {
    return {WM_NOTIFY, code, first, last, kind, nullptr, EntryHandler(thunk)};
}
constexpr AFX_MSGMAP_ENTRY EndEntry() {
    return {0, 0, 0, 0, EntryKind::End, nullptr, EntryHandler()};
}

/// The entry of the map chain (from this class up to the root) that takes the window message,
/// or null. Found entries are remembered per map, so the chain is searched once per message.
KRD_API const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message);
/// The entry of the map chain that takes the message posted to the thread, or null.
KRD_API const AFX_MSGMAP_ENTRY* FindThreadMessageEntry(const AFX_MSGMAP* map, UINT message);
/// The entry of the map chain for a command-routing request (OnCmdMsg): the message (WM_COMMAND
/// or WM_NOTIFY), the code and the id; null when no class of the chain has one.
KRD_API const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                                 UINT id);

} // namespace krd::afx

/// In a class: declares its message map.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;                                              \
                                                                                                   \
private:

/// Opens the message map of a class with its base class, whose map is searched after it.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static constexpr AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    krd::afx::EndEntry()                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static constexpr AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,                    \
                                              &_messageEntries[0]};                                \
    return &messageMap;                                                                            \
    }

// Entries for any message, for commands, command-UI updates, notifications and thread messages.
#define ON_MESSAGE(message, memberFxn)                                                             \
    krd::afx::MessageEntry(message, &krd::afx::WParamLParam<&ThisClass::memberFxn>),
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                         \
    krd::afx::RegisteredEntry(&nMessageVariable, &krd::afx::WParamLParam<&ThisClass::memberFxn>),
#define ON_THREAD_MESSAGE(message, memberFxn)                                                      \
    krd::afx::ThreadMessageEntry(message, nullptr,                                                 \
                                 &krd::afx::VoidWParamLParam<&ThisClass::memberFxn>),
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)                                  \
    krd::afx::ThreadMessageEntry(0xC000, &nMessageVariable,                                        \
                                 &krd::afx::VoidWParamLParam<&ThisClass::memberFxn>),
#define ON_COMMAND(id, memberFxn)                                                                  \
    krd::afx::CommandEntry(CN_COMMAND, id, id, krd::afx::EntryKind::Command,                       \
                           &krd::afx::CommandVoid<&ThisClass::memberFxn>),
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    krd::afx::CommandEntry(CN_COMMAND, id, idLast, krd::afx::EntryKind::Command,                   \
                           &krd::afx::CommandId<&ThisClass::memberFxn>),
#define ON_COMMAND_EX(id, memberFxn)                                                               \
    krd::afx::CommandEntry(CN_COMMAND, id, id, krd::afx::EntryKind::CommandEx,                     \
                           &krd::afx::CommandIdEx<&ThisClass::memberFxn>),
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                 \
    krd::afx::CommandEntry(CN_COMMAND, id, idLast, krd::afx::EntryKind::CommandEx,                 \
                           &krd::afx::CommandIdEx<&ThisClass::memberFxn>),
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    krd::afx::UpdateEntry(id, id, &krd::afx::UpdateCmdUI<&ThisClass::memberFxn>),
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    krd::afx::UpdateEntry(id, idLast, &krd::afx::UpdateCmdUI<&ThisClass::memberFxn>),
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    krd::afx::CommandEntry(wNotifyCode, id, id, krd::afx::EntryKind::Command,                      \
                           &krd::afx::CommandVoid<&ThisClass::memberFxn>),
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                       \
    krd::afx::CommandEntry(wNotifyCode, id, idLast, krd::afx::EntryKind::Command,                  \
                           &krd::afx::CommandId<&ThisClass::memberFxn>),
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    krd::afx::NotifyEntry(static_cast<WORD>(wNotifyCode), id, id, krd::afx::EntryKind::Notify,     \
                          &krd::afx::NotifyHeader<&ThisClass::memberFxn>),
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                        \
    krd::afx::NotifyEntry(static_cast<WORD>(wNotifyCode), id, idLast, krd::afx::EntryKind::Notify, \
                          &krd::afx::NotifyIdHeader<&ThisClass::memberFxn>),
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                   \
    krd::afx::NotifyEntry(static_cast<WORD>(wNotifyCode), id, id, krd::afx::EntryKind::NotifyEx,   \
                          &krd::afx::NotifyIdHeaderEx<&ThisClass::memberFxn>),
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                     \
    krd::afx::NotifyEntry(static_cast<WORD>(wNotifyCode), id, idLast,                              \
                          krd::afx::EntryKind::NotifyEx,                                           \
                          &krd::afx::NotifyIdHeaderEx<&ThisClass::memberFxn>),
