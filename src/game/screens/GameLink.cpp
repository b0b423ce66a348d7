/*
 * Forwards gameLink to StoreLinks::Open, so an empty address only logs a warning.
 */
#include "game/screens/GameLink.h"

#include "game/screens/StoreLinks.h"

namespace vorn {

void GameLink::OpenLink() { StoreLinks::Open(gameLink, "OpenLink"); }

}  // namespace vorn
