// A server on 127.0.0.1 that follows a script step by step, whatever the client says: the peer for the
// tests of a misbehaving or failing server. Steps that wait give up when the client hangs up or the
// server is destroyed, so a test never waits on its server.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace qmxtest {

struct Step {
    enum Kind {
        Say,         // send Text on the control connection
        Drip,        // send Text one byte at a time, Interval apart
        Repeat,      // send Text again and again (Interval apart) until the client hangs up
        Await,       // read up to the end of the client's next command line
        Passive,     // open a data port and announce it in a "227" reply
        AcceptData,  // take the client's data connection
        DataSay,     // send Text on the data connection
        DataRead,    // read at least Text.size() bytes from the data connection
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

private:
    void Run(std::vector<Step> Script);
    bool Perform(const Step& S);
    bool SendAll(int Fd, const std::string& Bytes);
    bool WaitFor(int Fd, short Events);
    bool Pause(std::chrono::milliseconds Interval);

    int fListener = -1;
    int fPort = 0;
    int fControl = -1;
    int fDataListener = -1;
    int fData = -1;
    std::atomic<bool> fStop{false};
    std::thread fThread;
};

}  // namespace qmxtest
