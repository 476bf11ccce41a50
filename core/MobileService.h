// core/MobileService.h: the device identifiers that backend headers and analytics reports carry.
#pragma once
#include <string>

#include "core/BrynSingleton.h"

// Plain storage without checks; each value is empty until set. The getters return references into
// the singleton, so a kept reference shows later changes; copy the string to keep the old value.
class MobileService : public BrynSingleton<MobileService> {
public:
    const std::string& DeviceToken() const { return _deviceToken; }
    void SetDeviceToken(std::string v) { _deviceToken = std::move(v); }
    const std::string& UUID() const { return _uuid; }
    void SetUUID(std::string v) { _uuid = std::move(v); }
    const std::string& IDFV() const { return _idfv; }
    void SetIDFV(std::string v) { _idfv = std::move(v); }
    std::string GoogleAdId;

private:
    std::string _deviceToken;
    std::string _uuid;
    std::string _idfv;
};
