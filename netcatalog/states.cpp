/*
 * Defines the WeaponSlot constructor and the two functions that CubeState's array row points to.
 */
#include "netcatalog/states.h"

namespace redline::netcatalog {

WeaponSlot::WeaponSlot() : PlainNetworkObject(WeaponSlot_Meta::Instance()) {}

const ObjectDescription& weaponSlotDescription() { return WeaponSlot_Meta::Instance(); }
std::unique_ptr<NetworkObject> makeWeaponSlot() { return std::make_unique<WeaponSlot>(); }

}  // namespace redline::netcatalog
