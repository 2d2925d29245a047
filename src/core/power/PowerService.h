#pragma once
// Asks the operating system to shut down, restart or log off.

enum class PowerMode { ShutDown = 1, Restart = 2, LogOff = 3 };

// What became of a request: taken, or why not, as far as the system lets the program know.
enum class PowerResult {
    Accepted,
    Refused,          // the manager asked answered no (a program objected, an inhibitor, ...)
    NotAuthorised,    // the system's policy does not allow it to this user
    NoLoginManager,   // nothing answers for the login manager (no system bus, or no logind)
    NoSessionManager, // log-off: neither a desktop session manager nor the login manager answers
    NoAnswer,         // the manager asked did not answer in time
    Busy,             // an earlier request still awaits its answer; this one was not sent
};

class PowerService {
public:
    virtual ~PowerService() = default;
    virtual PowerResult performPowerAction(PowerMode mode) = 0;
};
