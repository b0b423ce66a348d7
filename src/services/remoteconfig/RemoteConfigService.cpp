/*
 * Keeps the installed service in a plain pointer that owns nothing.
 */
#include "services/remoteconfig/RemoteConfigService.h"

namespace vorn {

namespace {
RemoteConfigService* g_installedRemoteConfig = nullptr;
}

RemoteConfigService::~RemoteConfigService() {
    // Destroying a service that is not the installed one must leave the installation alone.
    if (g_installedRemoteConfig == this) g_installedRemoteConfig = nullptr;
}

RemoteConfigService* RemoteConfigService::Current() { return g_installedRemoteConfig; }
void RemoteConfigService::Install(RemoteConfigService* service) { g_installedRemoteConfig = service; }

}  // namespace vorn
