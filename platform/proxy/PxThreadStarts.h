// Whether the module may start a thread. From the moment its end begins (the calls it tells to
// end unwinding, its own steps) until it starts again, none starts: an unload runs the end under
// the dynamic loader's lock, and a thread started then would run on past what the end takes
// down. Each place that starts a thread of the module asks first and does without it: a
// give-back or an end the lock store refused stays owed to the end's last tries, a server's
// statements are sent and read on the calling thread, no lock thread or responder is made.
#pragma once

class PxThreadStarts {
public:
    // The module's end begins: no thread starts from here.
    static void Refuse() noexcept;
    // The module starts (again): its threads start as they are needed.
    static void Allow() noexcept;
    static bool Refused() noexcept;
};
