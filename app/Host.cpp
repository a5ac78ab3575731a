#include "app/Host.h"

namespace playroom {

namespace {
Host*& hostRef() {
    static Host* h = nullptr;
    return h;
}
}  // namespace

void setHost(Host* h) { hostRef() = h; }
Host* host() { return hostRef(); }

}  // namespace playroom
