/*
 * Follows events from creation through the send queue to their listeners. Create takes an event
 * from its pool and sets target and reliability, Post also fills the properties and queues it, and
 * a flush sends the queue and gives the events back to their pools. An event that is created but
 * not posted must be returned by the test. Refusals come in two forms: a broken rule about role,
 * ownership or attachment throws, while a type absent from the registry makes Post return false.
 */
#include "catalog_fixture.h"
#include "netcatalog/listeners.h"
#include "netcatalog/states.h"

namespace redline::netcatalog {
namespace {

// These concepts turn the set of Create overloads into a compile-time fact, so a missing overload
// can be asserted without a line that fails to build.
template <typename E> concept GloballyRaised = requires { E::Create(); };
template <typename E> concept EntityRaised = requires(Entity* e) { E::Create(e); };

// The entity is attached and owned, so tests can raise events on it without being refused; tests
// of refusals build their own entities.
class Events : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        entity.setAttached(true);
        entity.setOwner(true);
    }
    void TearDown() override {
        // Queued events go back to their pools while the registry and the engine are still up, so
        // this runs before the base class shuts them down.
        Replication::flushSendQueue();
        CatalogTest::TearDown();
    }
    Entity entity{NetworkId{1, 7}};
    Connection connection{3};
};

TEST_F(Events, CreateDefaultsForTargetAndReliability) {
    struct Case {
        const char* call;
        DataStreamCheck* event;
        std::uint8_t code;
        Reliability reliability;
        bool toConnection;
    };
    // All the events are created while the array is filled, before the loop returns the first one,
    // so each row holds a different object. Without arguments for them, an entity gives code 1 and
    // unreliable, while a global or connection target gives reliable ordered.
    const Case cases[] = {
        {"entity", DataStreamCheck::Create(&entity), 1, Reliability::Unreliable, false},
        {"entity, code", DataStreamCheck::Create(&entity, EntityTargets::OnlyOwner), 9, Reliability::Unreliable, false},
        {"none", DataStreamCheck::Create(), 2, Reliability::ReliableOrdered, false},
        {"reliability", DataStreamCheck::Create(Reliability::Unreliable), 2, Reliability::Unreliable, false},
        {"global code", DataStreamCheck::Create(GlobalTargets::OnlyServer), 6, Reliability::ReliableOrdered, false},
        {"connection", DataStreamCheck::Create(&connection), 10, Reliability::ReliableOrdered, true},
        {"connection, reliability", DataStreamCheck::Create(&connection, Reliability::Unreliable), 10,
         Reliability::Unreliable, true},
        {"code, connection, reliability", DataStreamCheck::Create(8, nullptr, Reliability::Unreliable), 8,
         Reliability::Unreliable, false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.event, nullptr) << c.call;
        EXPECT_EQ(c.event->targetCode(), c.code) << c.call;
        EXPECT_EQ(c.event->reliability(), c.reliability) << c.call;
        // The last row passes a raw code with a null connection: the code is kept as given and no
        // connection is set.
        EXPECT_EQ(c.event->targetConnection(), c.toConnection ? &connection : nullptr) << c.call;
        DataStreamCheck_Meta::Instance().returnObject(c.event);
    }
    auto* onEntity = DataStreamCheck::Create(&entity);
    EXPECT_EQ(onEntity->targetEntity(), &entity);
    DataStreamCheck_Meta::Instance().returnObject(onEntity);
    // A flash needs an entity to be raised on, scene loading can't be raised on one, and a log
    // event can be raised without one.
    static_assert(!GloballyRaised<FlashColorEvent> && EntityRaised<FlashColorEvent>);
    static_assert(!EntityRaised<LoadSceneRequest> && !EntityRaised<LoadSceneResponse> && GloballyRaised<LogEvent>);
}

// One object goes from entity target to connection target and back, and each time the target it
// had before must be gone. A leftover pointer would leave the event with two targets.
TEST_F(Events, AnEventFromThePoolCarriesOnlyItsNewTarget) {
    auto& meta = LogEvent_Meta::Instance();
    auto* onEntity = LogEvent::Create(&entity, EntityTargets::OnlyOwner);
    meta.returnObject(onEntity);
    auto* toConnection = LogEvent::Create(&connection, Reliability::Unreliable);
    // The rest of the test depends on getting the same object back; a different one would prove
    // nothing about leftovers, hence the fatal check.
    ASSERT_EQ(toConnection, onEntity);
    EXPECT_EQ(toConnection->targetEntity(), nullptr);
    EXPECT_EQ(toConnection->targetConnection(), &connection);
    EXPECT_EQ(toConnection->targetCode(), kTargetConnection);
    meta.returnObject(toConnection);

    auto* backOnEntity = LogEvent::Create(&entity);
    ASSERT_EQ(backOnEntity, onEntity);
    EXPECT_EQ(backOnEntity->targetConnection(), nullptr);
    EXPECT_EQ(backOnEntity->targetEntity(), &entity);
    meta.returnObject(backOnEntity);
}

// Each entity breaks one rule: the first is owned but not attached, the second attached but not
// owned, the third attached but already destroyed.
TEST_F(Events, RefusedCreationsRaiseTheEnginesErrorAndSendNothing) {
    Entity detached;
    detached.setOwner(true);
    Entity someoneElses{NetworkId{2, 9}};
    someoneElses.setAttached(true);
    Entity destroyed;
    destroyed.setAttached(true);
    destroyed.markDestroyed();

    // Returns the text of the error, or "no error" when nothing is thrown, so that a missing
    // refusal shows up as a plain text mismatch.
    auto message = [](auto&& raise) {
        try {
            raise();
        } catch (const NetError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { FlashColorEvent::Create(&someoneElses); }),
              "You are not the owner of [Entity NetworkId(2:9)], you can not raise this event");
    EXPECT_EQ(message([&] { FlashColorEvent::Create(&detached); }),
              "You can not raise events on entities which are not attached");
    // A destroyed entity counts as no entity at all: the error is the one for a missing argument,
    // not the one for ownership or attachment.
    EXPECT_EQ(message([&] { LogEvent::Create(&destroyed); }), "Missing argument: entity");
    // The cast picks the entity overload; a bare nullptr would fit the connection overload just as
    // well and not compile.
    EXPECT_THROW(LogEvent::Create(static_cast<Entity*>(nullptr)), ArgumentMissingError);
    EXPECT_EQ(message([&] { LoadSceneResponse::Post("track", true); }),
              "You are not a client, you can not raise this event");
    // The role is fixed when the engine starts, so trying the other role takes a restart.
    // TearDown's shutdown then pairs with this second start.
    Replication::shutdown(SchemaNetworkInternal_User::hooks());
    Replication::start(PeerRole::Client, SchemaNetworkInternal_User::hooks());
    EXPECT_EQ(message([&] { LoadSceneRequest::Create(); }), "You are not the server, you can not raise this event");
    EXPECT_TRUE(Replication::sendQueue().empty());
}

TEST_F(Events, PostFillsThePropertiesInOrderAndQueuesTheEvent) {
    // Target arguments come first and property values after them, in the order ToString prints
    // them. The check mark in the message is three UTF-8 bytes and must come out unchanged.
    EXPECT_TRUE(LogEvent::Post(&entity, EntityTargets::OnlyController, "lap \xE2\x9C\x93", NetworkId{1, 7}));
    EXPECT_TRUE(LobbyPlayerKick::Post(&connection));
    EXPECT_TRUE(LoadSceneRequest::Post(GlobalTargets::AllClients, Reliability::Unreliable, "awakeScene", true));
    EXPECT_TRUE(FlashColorEvent::Post(&entity, redline::Color{1, 0, 0, 1}));
    ASSERT_EQ(Replication::sendQueue().size(), 4u);

    // The queue keeps the order of posting, so entry 0 is the log event and entry 3 the flash.
    auto& log = dynamic_cast<LogEvent&>(*Replication::sendQueue()[0]);
    EXPECT_EQ(log.targetCode(), 7);
    EXPECT_EQ(log.ToString(), "[LogEvent Message=lap \xE2\x9C\x93 NetworkId=NetworkId(1:7)]");
    auto& kick = dynamic_cast<LobbyPlayerKick&>(*Replication::sendQueue()[1]);
    // An event without properties prints its name alone, with no trailing space.
    EXPECT_EQ(kick.ToString(), "[LobbyPlayerKick]");
    EXPECT_EQ(kick.targetCode(), 10);
    auto& load = dynamic_cast<LoadSceneRequest&>(*Replication::sendQueue()[2]);
    EXPECT_EQ(load.ToString(), "[LoadSceneRequest SceneName=awakeScene Load=True]");
    EXPECT_EQ(load.reliability(), Reliability::Unreliable);
    auto& flash = dynamic_cast<FlashColorEvent&>(*Replication::sendQueue()[3]);
    EXPECT_EQ(flash.ToString(), "[FlashColorEvent FlashColor=rgba(1, 0, 0, 1)]");

    auto* countdown = LobbyCountdown::Create();
    countdown->Time(-3);
    EXPECT_EQ(countdown->ToString(), "[LobbyCountdown Time=-3]");
    EXPECT_TRUE(countdown->changedProperties().empty());  // event values are stored, never marked
    LobbyCountdown_Meta::Instance().returnObject(countdown);

    // A sent event goes back to its pool: the next one reuses it with fresh values.
    Replication::flushSendQueue();
    auto* again = DataStreamCheck::Create();
    auto* reused = LogEvent::Create();
    // Only the address of "log" is compared here; the event it referred to was handed back by the
    // flush.
    EXPECT_EQ(reused, &log);
    EXPECT_EQ(reused->Message(), "");
    DataStreamCheck_Meta::Instance().returnObject(again);
    LogEvent_Meta::Instance().returnObject(reused);
}

TEST_F(Events, PostReturnsFalseWhenTheFactoryGivesNothing) {
    // With no factory to be found, Post reports failure through its result and queues nothing,
    // where a direct TPCCommand::Create throws.
    Replication::registry().clear();
    EXPECT_FALSE(DataStreamCheck::Post("abc"));
    EXPECT_TRUE(Replication::sendQueue().empty());
}

TEST_F(Events, DispatchReachesListenersOfTheEventOnly) {
    struct Hears : GlobalEventListener {
        std::vector<std::string> heard;
        void OnEvent(DataStreamCheck& e) override { heard.push_back(e.hash()); }
        using GlobalEventListener::OnEvent;
    } global;
    struct Deaf : EventTarget {} deaf;
    EntityEventListener<PlayerState> onEntity;

    auto* check = DataStreamCheck::Create();
    check->hash("cafe");
    auto* flash = FlashColorEvent::Create(&entity);
    // Dispatch asks the target for the listener interface of this event type and calls it only if
    // it is there, so a mismatch of event or target passes silently.
    DataStreamCheck_Meta::Instance().dispatch(*check, global);
    DataStreamCheck_Meta::Instance().dispatch(*check, deaf);       // no listener interface: nothing happens
    FlashColorEvent_Meta::Instance().dispatch(*flash, global);     // the global listener does not hear flashes
    FlashColorEvent_Meta::Instance().dispatch(*flash, onEntity);   // an empty handler
    DataStreamCheck_Meta::Instance().dispatch(*flash, global);     // not a DataStreamCheck: ignored
    EXPECT_EQ(global.heard, std::vector<std::string>{"cafe"});
    // A listener class lacks the interfaces of events that can't reach it: flashes for the global
    // one, scene requests for the entity one.
    static_assert(!std::is_base_of_v<IFlashColorEventListener, GlobalEventListener>);
    static_assert(!std::is_base_of_v<ILoadSceneRequestListener, EntityEventListener<>>);
    DataStreamCheck_Meta::Instance().returnObject(check);
    FlashColorEvent_Meta::Instance().returnObject(flash);
}

}  // namespace
}  // namespace redline::netcatalog
