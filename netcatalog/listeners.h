#pragma once
// Listener behaviours with empty, overridable handlers for game code to derive from: the global
// listener hears every event that can be raised globally, entity listeners every event that can
// be raised on an entity (EntityEventListener<TState> knows its entity's state type).
#include "netcatalog/events.h"
#include "platform/net/listener.h"

namespace redline::netcatalog {

class GlobalEventListener : public GlobalEventListenerBase,
                            public ILogEventListener,
                            public ILobbyCountdownListener,
                            public ILobbyPlayerKickListener,
                            public IDataStreamCheckListener,
                            public ILoadSceneRequestListener,
                            public ILoadSceneResponseListener {
public:
    void OnEvent(LogEvent&) override {}
    void OnEvent(LobbyCountdown&) override {}
    void OnEvent(LobbyPlayerKick&) override {}
    void OnEvent(DataStreamCheck&) override {}
    void OnEvent(LoadSceneRequest&) override {}
    void OnEvent(LoadSceneResponse&) override {}
};

template <typename TState = void>
class EntityEventListener : public EntityEventListenerBase<TState>,
                            public ILogEventListener,
                            public ILobbyCountdownListener,
                            public ILobbyPlayerKickListener,
                            public IFlashColorEventListener,
                            public IDataStreamCheckListener {
public:
    void OnEvent(LogEvent&) override {}
    void OnEvent(LobbyCountdown&) override {}
    void OnEvent(LobbyPlayerKick&) override {}
    void OnEvent(FlashColorEvent&) override {}
    void OnEvent(DataStreamCheck&) override {}
};

}  // namespace redline::netcatalog
