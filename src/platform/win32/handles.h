#pragma once
// One owner per Windows handle, so that no early return can leak one.
#include <windows.h>

#include <utility>

template <typename Handle, auto release>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Handle{});
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    void reset(Handle handle = Handle{}) {
        if (handle_) release(handle_);
        handle_ = handle;
    }

private:
    Handle handle_{};
};

inline void deleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void destroyIcon(HICON icon) { DestroyIcon(icon); }
inline void destroyMenu(HMENU menu) { DestroyMenu(menu); }
inline void closeRegistryKey(HKEY key) { RegCloseKey(key); }
inline void closeKernelHandle(HANDLE handle) { CloseHandle(handle); }

using OwnedFont = Owned<HFONT, deleteGdiObject>;
using OwnedIcon = Owned<HICON, destroyIcon>;
using OwnedMenu = Owned<HMENU, destroyMenu>;
using OwnedKey = Owned<HKEY, closeRegistryKey>;
using OwnedHandle = Owned<HANDLE, closeKernelHandle>;  // one that is null when there is none (not INVALID_HANDLE_VALUE)

// A COM interface pointer released when it goes.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (pointer_) pointer_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    Interface** put() { return &pointer_; }
    void** putVoid() { return reinterpret_cast<void**>(&pointer_); }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};
