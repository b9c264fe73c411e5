// Internal to platform/win: what a thread's state of the window system needs done as the thread
// ends. A thread_local object with a destructor would be registered with the loader on the
// thread's first use of it, which waits for the loader's lock: a thread that first uses the
// window system while a library's unload runs its destructors (a module that ends there and
// waits for the thread) would stop there. The states are plain pointers instead, and their ends
// run from a thread-specific key's destructor, which takes no lock of the loader; those of the
// thread that ends the process, at its exit.
#pragma once

namespace vqwin::detail {

// Runs `end` as the calling thread ends, after every end registered after it.
void AtThreadEnd(void (*end)());

// The calling thread's object of type T, made on first use and destroyed as the thread ends.
// `Slot` tells apart objects of one type.
template <class T, class Slot>
T& ThreadObjectOf()
{
    static thread_local T* object = nullptr;
    if (!object) {
        object = new T();
        // Destroyed in place, as a thread_local object is: its destructor may use it still.
        AtThreadEnd([] {
            delete object;
            object = nullptr;
        });
    }
    return *object;
}

} // namespace vqwin::detail
