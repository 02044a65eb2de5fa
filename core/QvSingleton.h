// The one-instance pointer of the process-wide managers. Each manager T
// derives from CQvSingleton<T>; constructing it sets the pointer, destroying
// it clears it. There is no lazy creation: the start-up constructs the
// managers explicitly, in order, and destroys them in reverse.
#pragma once

template <typename T>
class CQvSingleton {
public:
    // The live manager, or nullptr before it is constructed and after it is destroyed.
    static T* GetInstance() { return s_instance ? static_cast<T*>(s_instance) : nullptr; }

protected:
    // The base is stored (not T*): T is not yet constructed while this runs.
    CQvSingleton() { s_instance = this; }
    ~CQvSingleton() { s_instance = nullptr; }
    CQvSingleton(const CQvSingleton&) = delete;
    CQvSingleton& operator=(const CQvSingleton&) = delete;

private:
    static inline CQvSingleton* s_instance = nullptr;
};
