// CallbackArrays.h: keyed, lock-protected lists of actions (hooks) that any module can fill
// and run: the exit, print-setup, pre-translate and start-up lists of the programs.
#pragma once

#include <krd/core/CDTemplateArray.h>

#include <functional>
#include <utility>

enum T_OnNotify_FunctionHelperArray_AddAction_Position {
    AddAction_Position_AmEnde = 0,  ///< after all present actions
    AddAction_Position_AmAnfang = 1 ///< before all present actions
};

/// One registered action: an opaque key (by convention the registering object's address,
/// compared by value and never dereferenced) and the function.
template <class F> class COnNotify_FunctionHelper {
public:
    COnNotify_FunctionHelper(F function, void* key)
        : m_Function(std::move(function)), m_pKey(key) {}

    F m_Function;
    void* m_pKey;
    /// Set when the action was removed while its list was running; it is then no longer
    /// called and is deleted when the run ends.
    bool m_bEntfernt = false;
};

/// The keyed action list. Every public operation holds the list's recursive lock; running
/// holds it while the actions run, so an action may add to its own list (the new action runs
/// from the next run on, because a run works on a snapshot).
///
/// An action may also remove actions of its own list, or clear it, while the list runs: the
/// removed actions leave the list at once and are not called later in that run, but they
/// are deleted only when the outermost run ends, so a running function is never destroyed
/// under its own feet.
template <class F>
class KRD_API COnNotify_FunctionHelperArray : public CDTemplateArray<COnNotify_FunctionHelper<F>> {
    using Helper = COnNotify_FunctionHelper<F>;

public:
    explicit COnNotify_FunctionHelperArray(F* /*typeOnly*/)
        : CDTemplateArray<Helper>(1), m_Entfernte(1) {}

    /// Registers the function under the key. A key that is already registered keeps its first
    /// function; the new one is discarded.
    void AddAction(
        F function, void* key,
        T_OnNotify_FunctionHelperArray_AddAction_Position position = AddAction_Position_AmEnde) {
        CSingleLock lock(&m_Lock, TRUE);
        if (FindAction_NoLock(key) != nullptr)
            return;
        Helper* helper = new Helper(std::move(function), key);
        if (this->GetSize() > 0 && position == AddAction_Position_AmAnfang)
            this->InsertAt(0, helper);
        else
            this->Add(helper);
    }

    /// Removes the action registered under the key; an unknown key is ignored.
    void RemoveAction(void* key) {
        CSingleLock lock(&m_Lock, TRUE);
        Helper* helper = FindAction_NoLock(key);
        if (helper == nullptr)
            return;
        const int index = this->GetIndex(helper);
        if (index < 0)
            return;
        this->RemoveAt(index);
        Retire_NoLock(helper);
    }

    /// Deletes all actions and empties the list.
    void ClearArray() {
        CSingleLock lock(&m_Lock, TRUE);
        for (INT_PTR i = 0; i < this->GetSize(); ++i) {
            Retire_NoLock(this->GetAt(i));
            this->ElementAt(i) = nullptr;
        }
        this->RemoveAll();
    }

protected:
    /// Runs call(function) for every action of a snapshot of the list, under the lock.
    template <class Call> void RunActions(Call&& call) {
        CSingleLock lock(&m_Lock, TRUE);
        CArray<Helper*, Helper*> snapshot;
        snapshot.Copy(*this);
        RunGuard guard(*this);
        for (INT_PTR i = 0; i < snapshot.GetSize(); ++i) {
            Helper* helper = snapshot[i];
            if (helper != nullptr && !helper->m_bEntfernt && helper->m_Function)
                call(helper->m_Function);
        }
    }

private:
    /// Counts nested runs; when the outermost run ends (also by an exception) the actions
    /// removed during it are deleted.
    struct RunGuard {
        explicit RunGuard(COnNotify_FunctionHelperArray& array) : m_array(array) {
            ++m_array.m_nLaufTiefe;
        }
        ~RunGuard() {
            if (--m_array.m_nLaufTiefe == 0)
                m_array.m_Entfernte.Clear(0);
        }
        COnNotify_FunctionHelperArray& m_array;
    };

    Helper* FindAction_NoLock(void* key) const {
        for (INT_PTR i = this->GetSize() - 1; i >= 0; --i) {
            Helper* helper = this->GetAt(i);
            if (helper != nullptr && helper->m_pKey == key)
                return helper;
        }
        return nullptr;
    }

    void Retire_NoLock(Helper* helper) {
        if (helper == nullptr)
            return;
        if (m_nLaufTiefe > 0) {
            helper->m_bEntfernt = true;
            m_Entfernte.Add(helper);
        } else {
            delete helper;
        }
    }

    CCriticalSection m_Lock;
    CDTemplateArray<Helper> m_Entfernte;
    int m_nLaufTiefe = 0;
};

/// Actions that take nothing and return nothing (exit and print-setup hooks).
class KRD_API COnNotify_FunctionArray
    : public COnNotify_FunctionHelperArray<std::function<void()>> {
public:
    COnNotify_FunctionArray();
    ~COnNotify_FunctionArray() override;
    /// Runs every action in order; an exception of an action ends the run and leaves here.
    void Execute();
};

/// Actions that see each message before it is translated and dispatched.
class KRD_API COnPreTranslateMessage_FunctionArray
    : public COnNotify_FunctionHelperArray<std::function<int(MSG*)>> {
public:
    COnPreTranslateMessage_FunctionArray();
    ~COnPreTranslateMessage_FunctionArray() override;
    /// Runs every action with the message; TRUE (1) when any action returned non-zero.
    /// All actions run even after one returned TRUE.
    int Execute(MSG* message);
};

/// The process-wide list of start-up actions. The library neither fills nor runs it; the
/// programs do at their start-up.
KRD_API COnNotify_FunctionArray& GetInitInstance_FunctionArray();
