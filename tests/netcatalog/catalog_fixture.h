#pragma once
// Starts the replication engine with the catalogue registered, as server or client, and hands
// out states bound to an entity whose ownership and control a test chooses.
#include <utility>
#include <vector>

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
    // Objects go back to the factory that made them, also when a test has emptied the registry,
    // so the next test takes them from the pools as fresh.
    void TearDown() override {
        for (auto [factory, object] : created_) factory->returnObject(object);
        Replication::shutdown(SchemaNetworkInternal_User::hooks());
    }

    template <typename T>
    T& create() {
        Factory* factory = Replication::registry().find(typeGuid(T::kTypeId));
        auto* object = factory->create();
        created_.emplace_back(factory, object);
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
    std::vector<std::pair<Factory*, NetworkObject*>> created_;
};

}  // namespace redline::netcatalog
