/*
 * Wraps the system's accessible object for a window and answers for its name and, if one was
 * given, its role, passing other questions on. answer() creates the wrapper, hands it to the
 * accessibility runtime and drops its own reference; from then on the clients' references keep it
 * alive. The last Release deletes it, and with it goes the reference held on the system's object.
 */
#include "named_accessible.h"

#include <utility>

namespace kachirin::win32 {

namespace {

// A child id other than CHILDID_SELF means an element inside the control, which the program's name
// and role must not cover.
bool isSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

} // namespace

LRESULT NamedAccessible::answer(HWND window, WPARAM wParam, NameSource name, long role)
{
    IAccessible* inner = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&inner))) ||
        inner == nullptr)
        return 0;
    // The wrapper takes over the reference in inner, so inner is not released here. Its own count
    // starts at 1, which stands for this function.
    auto* named = new NamedAccessible(inner, std::move(name), role);
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
    // The runtime holds whatever references it needs by now. If it took none because the call
    // failed, this deletes the wrapper.
    named->Release();
    // A failure comes back as a negative HRESULT, which must not reach the client as if it were an
    // object.
    return result > 0 ? result : 0;
}

NamedAccessible::NamedAccessible(IAccessible* inner, NameSource name, long role)
    : inner_(inner), name_(std::move(name)), role_(role)
{}

NamedAccessible::~NamedAccessible()
{
    inner_->Release();
}

HRESULT NamedAccessible::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // All three share one pointer, as IAccessible derives from IDispatch and that from IUnknown.
    // COM compares objects by their IUnknown pointer, so it has to be the same each time.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    // What else the system's object offers (its window, its children) is its own.
    return inner_->QueryInterface(riid, object);
}

ULONG NamedAccessible::AddRef()
{
    // Interlocked, since clients may add and release references on different threads.
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG NamedAccessible::Release()
{
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    // Returns the local copy, because references_ may be gone with the object.
    return static_cast<ULONG>(left);
}

HRESULT NamedAccessible::GetTypeInfoCount(UINT* count)
{
    return inner_->GetTypeInfoCount(count);
}

HRESULT NamedAccessible::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info)
{
    return inner_->GetTypeInfo(index, lcid, info);
}

HRESULT NamedAccessible::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids)
{
    // The ids come from the system's object and mean something only to it, so Invoke has to go to
    // the same object.
    return inner_->GetIDsOfNames(riid, names, count, lcid, ids);
}

HRESULT NamedAccessible::Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    return inner_->Invoke(id, riid, lcid, flags, params, result, exception, argumentError);
}

HRESULT NamedAccessible::get_accParent(IDispatch** parent)
{
    return inner_->get_accParent(parent);
}

HRESULT NamedAccessible::get_accChildCount(long* count)
{
    return inner_->get_accChildCount(count);
}

HRESULT NamedAccessible::get_accChild(VARIANT child, IDispatch** dispatch)
{
    return inner_->get_accChild(child, dispatch);
}

HRESULT NamedAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!isSelf(child))
        return inner_->get_accName(child, name);
    if (name == nullptr)
        return E_POINTER;
    // No exception may cross a COM call, and both the name source and the string's allocation can
    // throw.
    try {
        // Asked afresh on each request, so a name that changes, such as a remaining time, is
        // current.
        const std::wstring text = name_();
        *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        // An empty text still gives a valid, empty BSTR; null means that memory ran out. The
        // caller frees the string.
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    } catch (...) {
        *name = nullptr;
        return E_FAIL;
    }
}

HRESULT NamedAccessible::get_accValue(VARIANT child, BSTR* value)
{
    return inner_->get_accValue(child, value);
}

HRESULT NamedAccessible::get_accDescription(VARIANT child, BSTR* description)
{
    return inner_->get_accDescription(child, description);
}

HRESULT NamedAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    // A role_ of 0 means none was given, so the system's role stands.
    if (role_ == 0 || !isSelf(child))
        return inner_->get_accRole(child, role);
    if (role == nullptr)
        return E_POINTER;
    role->vt = VT_I4;
    role->lVal = role_;
    return S_OK;
}

HRESULT NamedAccessible::get_accState(VARIANT child, VARIANT* state)
{
    return inner_->get_accState(child, state);
}

HRESULT NamedAccessible::get_accHelp(VARIANT child, BSTR* help)
{
    return inner_->get_accHelp(child, help);
}

HRESULT NamedAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    return inner_->get_accHelpTopic(file, child, topic);
}

HRESULT NamedAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return inner_->get_accKeyboardShortcut(child, shortcut);
}

HRESULT NamedAccessible::get_accFocus(VARIANT* child)
{
    return inner_->get_accFocus(child);
}

HRESULT NamedAccessible::get_accSelection(VARIANT* children)
{
    return inner_->get_accSelection(children);
}

HRESULT NamedAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    return inner_->get_accDefaultAction(child, action);
}

HRESULT NamedAccessible::accSelect(long flags, VARIANT child)
{
    return inner_->accSelect(flags, child);
}

HRESULT NamedAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    return inner_->accLocation(left, top, width, height, child);
}

HRESULT NamedAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    return inner_->accNavigate(direction, start, end);
}

HRESULT NamedAccessible::accHitTest(long left, long top, VARIANT* child)
{
    return inner_->accHitTest(left, top, child);
}

HRESULT NamedAccessible::accDoDefaultAction(VARIANT child)
{
    return inner_->accDoDefaultAction(child);
}

HRESULT NamedAccessible::put_accName(VARIANT child, BSTR name)
{
    // Doesn't touch name_: get_accName for the control itself goes on answering from the program's
    // source.
    return inner_->put_accName(child, name);
}

HRESULT NamedAccessible::put_accValue(VARIANT child, BSTR value)
{
    return inner_->put_accValue(child, value);
}

} // namespace kachirin::win32
