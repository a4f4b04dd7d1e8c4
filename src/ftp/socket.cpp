#include "ftp/socket.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "ftp/error.h"
#include "ftp/socket_platform.h"

namespace qmx::ftp {

namespace {

using platform::Readiness;

// Long enough to cost nothing, short enough that the user interface stays responsive while waiting.
constexpr std::chrono::milliseconds WaitSlice{20};

std::chrono::milliseconds SliceUntil(Clock::time_point Deadline) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now());
    return std::clamp(Left, std::chrono::milliseconds(0), WaitSlice);
}

// Keeps the deadlines of waits whose tick does not come back: the tick may open a modal box (an error
// box for a click in the middle of an operation) and run the event loop for as long as the box is up.
// While a tick runs, a thread of its own watches the socket of the wait: if the socket is not ready by
// the deadline, the wait has timed out then and there, and the connection is shut down at that moment,
// as it would have been without the box. A socket that became ready in time is left to the wait.
class DeadlineWatch {
public:
    struct Entry {
        NativeSocket S;
        Readiness For;
        Clock::time_point Deadline;
        bool Settled = false;
        bool Expired = false;
    };

    DeadlineWatch() : fThread([this] { Run(); }) {}
    ~DeadlineWatch() {
        {
            std::lock_guard Lock(fMutex);
            fStop = true;
        }
        fWake.notify_one();
        fThread.join();
    }

    void Add(Entry& E) {
        {
            std::lock_guard Lock(fMutex);
            fEntries.push_back(&E);
        }
        fWake.notify_one();
    }
    // Once this returns, the watch no longer touches the entry's socket.
    bool Remove(Entry& E) {
        std::lock_guard Lock(fMutex);
        fEntries.erase(std::find(fEntries.begin(), fEntries.end(), &E));
        return E.Expired;
    }

private:
    void Run() {
        std::unique_lock Lock(fMutex);
        while (!fStop) {
            if (fEntries.empty()) {
                fWake.wait(Lock);
                continue;
            }
            // The time is read before the sockets are, so a socket found ready at the deadline is in time.
            const auto Now = Clock::now();
            for (Entry* E : fEntries) {
                if (E->Settled) continue;
                if (platform::Poll(E->S, E->For, std::chrono::milliseconds(0))) {
                    E->Settled = true;
                } else if (Now >= E->Deadline) {
                    E->Settled = E->Expired = true;
                    platform::ShutdownSocket(E->S);
                }
            }
            fWake.wait_for(Lock, WaitSlice);
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake;
    std::vector<Entry*> fEntries;
    bool fStop = false;
    std::thread fThread;
};

DeadlineWatch& Watch() {
    static DeadlineWatch W;
    return W;
}

// Runs the tick under the watch; true when the wait's deadline passed while it ran.
bool TickExpired(const Socket& S, Readiness For, Clock::time_point Deadline, const Tick& OnTick) {
    DeadlineWatch::Entry E{S.Handle(), For, Deadline};
    Watch().Add(E);
    try {
        OnTick();
    } catch (...) {
        Watch().Remove(E);
        throw;
    }
    return Watch().Remove(E);
}

// Waits until S is ready; false when the deadline passes first.
bool WaitFor(const Socket& S, Readiness For, Clock::time_point Deadline, const Tick& OnTick) {
    for (;;) {
        if (platform::Poll(S.Handle(), For, SliceUntil(Deadline))) return true;
        if (Clock::now() >= Deadline) return false;
        if (OnTick && TickExpired(S, For, Deadline, OnTick)) return false;
    }
}

}  // namespace

Socket& Socket::operator=(Socket&& Other) noexcept {
    if (this != &Other) {
        Close();
        fHandle = Other.fHandle;
        fNetwork = std::move(Other.fNetwork);
        Other.fHandle = -1;
    }
    return *this;
}

void Socket::Close() {
    if (fHandle != -1) platform::CloseSocket(fHandle);
    fHandle = -1;
    fNetwork.reset();
}

void Socket::Reset() {
    if (fHandle != -1) platform::ResetSocket(fHandle);
    fHandle = -1;
    fNetwork.reset();
}

std::vector<Address> Resolve(const std::string& Host, int Port, Clock::time_point Deadline,
                             const Tick& OnTick, const Lookup& Look) {
    // The state the lookup thread shares with the waiting caller; whichever ends last frees it.
    struct Shared {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Finished = false;
        std::vector<Address> Addresses;
        std::exception_ptr Error;
    };
    auto State = std::make_shared<Shared>();
    std::thread([State, Host, Port, Look, Network = HoldNetwork()] {
        std::vector<Address> Addresses;
        std::exception_ptr Error;
        try {
            Addresses = Look(Host, Port);
        } catch (...) {
            Error = std::current_exception();
        }
        std::lock_guard Lock(State->Mutex);
        State->Addresses = std::move(Addresses);
        State->Error = Error;
        State->Finished = true;
        State->Done.notify_all();
    }).detach();
    for (;;) {
        {
            std::unique_lock Lock(State->Mutex);
            State->Done.wait_for(Lock, SliceUntil(Deadline), [&] { return State->Finished; });
            if (State->Finished) {
                if (State->Error) std::rethrow_exception(State->Error);
                return std::move(State->Addresses);
            }
        }
        if (Clock::now() >= Deadline) throw FtpError("Host not found: " + Host + " (timed out)");
        if (OnTick) OnTick();
    }
}

Socket ConnectTo(const std::vector<Address>& Addresses, Clock::time_point Deadline, const Tick& OnTick) {
    std::string Why = "no address";
    for (const Address& A : Addresses) {
        Socket S = platform::NewSocket(A);
        if (platform::StartConnect(S, A, Why)) return S;
        if (!Why.empty()) continue;
        if (!WaitFor(S, Readiness::Writable, Deadline, OnTick)) throw ConnectionFault("Connection timed out");
        Why = platform::ConnectOutcome(S);
        if (Why.empty()) return S;
    }
    throw ConnectionFault("Cannot connect: " + Why);
}

Socket AcceptOne(const Socket& Listener, Clock::time_point Deadline, const Tick& OnTick) {
    for (;;) {
        if (!WaitFor(Listener, Readiness::Readable, Deadline, OnTick))
            throw ConnectionFault("Timed out waiting for the server's data connection");
        Socket S = platform::TryAccept(Listener);
        if (S.IsOpen()) return S;
    }
}

void SendAll(const Socket& S, const char* Data, std::size_t Size, Clock::time_point Deadline,
             const Tick& OnTick) {
    while (Size > 0) {
        const long N = platform::TrySend(S, Data, Size);
        if (N > 0) {
            Data += N;
            Size -= std::size_t(N);
            continue;
        }
        if (!WaitFor(S, Readiness::Writable, Deadline, OnTick))
            throw ConnectionFault("Timed out sending to the server");
    }
}

std::size_t ReceiveSome(const Socket& S, char* Buffer, std::size_t Size, Clock::time_point Deadline,
                        const Tick& OnTick) {
    for (;;) {
        const long N = platform::TryReceive(S, Buffer, Size);
        if (N >= 0) return std::size_t(N);
        if (!WaitFor(S, Readiness::Readable, Deadline, OnTick))
            throw ConnectionFault("Timed out waiting for the server");
    }
}

}  // namespace qmx::ftp
