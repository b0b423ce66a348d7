/*
 * Holds the current networks in two process-wide pointers, which a Scope replaces and later
 * restores without owning either network.
 */
#include "services/ads/AdServices.h"

namespace vorn {

namespace {
PrimaryAdNetwork* g_primary = nullptr;
SecondaryAdNetwork* g_secondary = nullptr;
}  // namespace

PrimaryAdNetwork* AdServices::Primary() { return g_primary; }
SecondaryAdNetwork* AdServices::Secondary() { return g_secondary; }

// The initializers save the old pointers before the body overwrites them; nested scopes must end
// in reverse order.
AdServices::Scope::Scope(PrimaryAdNetwork* primary, SecondaryAdNetwork* secondary)
    : previousPrimary_(g_primary), previousSecondary_(g_secondary) {
    g_primary = primary;
    g_secondary = secondary;
}

AdServices::Scope::~Scope() {
    g_primary = previousPrimary_;
    g_secondary = previousSecondary_;
}

}  // namespace vorn
