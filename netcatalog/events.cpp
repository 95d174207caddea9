/*
 * Builds the text form of five events, the event's name followed by any values it carries; the two
 * scene events share a template, so theirs is built in the header.
 */
#include "netcatalog/events.h"

namespace redline::netcatalog {

std::string LogEventFields::ToString() const {
    return "[LogEvent Message=" + Message() + " NetworkId=" + NetworkId().toString() + "]";
}

std::string LobbyCountdownFields::ToString() const { return "[LobbyCountdown Time=" + std::to_string(Time()) + "]"; }

std::string LobbyPlayerKickFields::ToString() const { return "[LobbyPlayerKick]"; }

std::string FlashColorEventFields::ToString() const {
    return "[FlashColorEvent FlashColor=" + redline::toString(FlashColor()) + "]";
}

std::string DataStreamCheckFields::ToString() const { return "[DataStreamCheck hash=" + hash() + "]"; }

}  // namespace redline::netcatalog
