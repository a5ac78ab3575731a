// The host application's services as each platform offers them: static,
// argument-less methods named as the Android host activity names them.
#pragma once

#include <string>

namespace playroom {

class Host {
public:
    virtual ~Host() = default;
    // Calls the host method; false when the host has no such method.
    virtual bool callStaticVoid(const std::string& method) = 0;
};

void setHost(Host* h);
Host* host();

}  // namespace playroom
