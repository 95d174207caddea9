#pragma once
// Starts the replication engine with the catalogue registered, as server or client, and hands
// out states bound to an entity whose ownership and control a test chooses.
#include <gtest/gtest.h>

#include "netcatalog/schema.h"
#include "netcatalog/type_table.h"
#include "platform/net/network_object.h"
#include "platform/net/entity.h"
#include "platform/net/replication.h"

namespace redline::netcatalog {

class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override { Replication::start(PeerRole::Server, SchemaNetworkInternal_User::hooks()); }
    void TearDown() override {
        for (auto* object : created_)
            Replication::registry().find(object->description()->typeId())->returnObject(object);
        Replication::shutdown(SchemaNetworkInternal_User::hooks());
    }

    template <typename T>
    T& create() {
        auto* object = Replication::registry().create(typeGuid(T::kTypeId));
        created_.push_back(object);
        return dynamic_cast<T&>(*object);
    }

    // A state bound to `entity`, which the test sets up as owner, controller or neither.
    template <typename T>
    T& bound(Entity& entity) {
        T& state = create<T>();
        entity.bind(state);
        entity.setAttached(true);
        return state;
    }

private:
    std::vector<NetworkObject*> created_;
};

}  // namespace redline::netcatalog
