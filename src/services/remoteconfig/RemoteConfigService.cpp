#include "services/remoteconfig/RemoteConfigService.h"

namespace vorn {

namespace {
RemoteConfigService* g_installed = nullptr;
}

RemoteConfigService::~RemoteConfigService() {
    if (g_installed == this) g_installed = nullptr;
}

RemoteConfigService* RemoteConfigService::Current() { return g_installed; }
void RemoteConfigService::Install(RemoteConfigService* service) { g_installed = service; }

}  // namespace vorn
