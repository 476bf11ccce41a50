// core/BrynSingleton.h: process-wide managers made on first use.
//
// Instances are never destroyed at exit, so nothing depends on the order of static destruction. Tests
// call SingletonRegistry::ResetAll() to start from fresh instances.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

class SingletonRegistry {
public:
    // Deletes every plain singleton, newest first; the next Instance read makes a fresh one.
    static void ResetAll();
    static void Add(std::function<void()> reset);

private:
    static std::vector<std::function<void()>>& Resets();
    static std::mutex& Mutex();
};

template <class T>
class BrynSingleton {
public:
    static T& Instance() {
        if (!_instance) {
            _instance = new T();
            SingletonRegistry::Add([] {
                delete _instance;
                _instance = nullptr;
            });
        }
        return *_instance;
    }
    static bool Exists() { return _instance != nullptr; }

protected:
    BrynSingleton() = default;
    ~BrynSingleton() = default;

private:
    static inline T* _instance = nullptr;
};
