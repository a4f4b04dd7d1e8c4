// A server on 127.0.0.1 that follows a script step by step, whatever the client says: the peer for the
// tests of a misbehaving or failing server. Steps that wait give up when the client hangs up or the
// server is destroyed, so a test never waits on its server.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/net.h"

namespace qmxtest {

struct Step {
    enum Kind {
        Say,         // send Text on the control connection
        Drip,        // send Text one byte at a time, Interval apart
        Repeat,      // send Text again and again (Interval apart) until the client hangs up
        Await,       // read up to the end of the client's next command line (noted in Seen)
        Pause,       // do nothing for Interval
        Passive,     // open a data port and announce it in a "227" reply
        AcceptData,  // take the client's data connection
        DataSay,     // send Text on the data connection
        DataRead,    // read at least Text.size() bytes from the data connection
        DataDrain,   // read the data connection to its end, noting in Seen how it ended
        DataHangup,  // close the data connection
        Hangup,      // close the control connection (and the data connection)
    };
    Kind What;
    std::string Text;
    std::chrono::milliseconds Interval{0};
};

class HostileServer {
public:
    explicit HostileServer(std::vector<Step> Script);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;
    int Port() const { return fPort; }
    // The steps performed so far.
    int StepsDone() const { return fStepsDone; }
    // What the server saw: the client's command lines, and "data ended" or "data reset" for DataDrain.
    std::vector<std::string> Seen() const;

private:
    void Run(std::vector<Step> Script);
    bool Perform(const Step& S);
    bool SendAll(Fd S, const std::string& Bytes);
    bool WaitFor(Fd S, bool ForWriting);
    bool Pause(std::chrono::milliseconds Interval);
    void Note(std::string What);

    Fd fListener = -1;
    int fPort = 0;
    Fd fControl = -1;
    Fd fDataListener = -1;
    Fd fData = -1;
    std::atomic<bool> fStop{false};
    std::atomic<int> fStepsDone{0};
    mutable std::mutex fSeenMutex;
    std::vector<std::string> fSeen;
    std::thread fThread;
};

}  // namespace qmxtest
