// core/BrynMonoSingleton.h: engine components that register themselves as the one instance when they wake.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/World.h"

template <class T>
class BrynMonoSingleton : public engine::Component {
public:
    // Empty until the component has woken; never creates anything.
    static T* Instance() { return m_Instance; }

    // Set on the scene object before it wakes: a persistent instance survives scene changes, and later
    // persistent copies destroy themselves.
    bool IsPersistence = false;

protected:
    void Awake() override { RegisterInstance(); }
    void OnDestroy() override { CleanUp(); }

    virtual void RegisterInstance() {
        T* self = static_cast<T*>(this);
        if (IsPersistence) {
            if (!m_Instance) {
                m_Instance = self;
                engine::World::Current().DontDestroyOnLoad(GetObject());
            } else if (m_Instance != self) {
                engine::World::Current().Destroy(GetObject());
            }
        } else {
            m_Instance = self;
        }
    }
    virtual void CleanUp() {
        if (m_Instance == static_cast<T*>(this)) m_Instance = nullptr;
    }

private:
    static inline T* m_Instance = nullptr;
};
