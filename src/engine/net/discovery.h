#pragma once

#include "engine/net/transport.h"
#include "engine/scene/component.h"

class Fields;
class NetReader;
class NetWriter;

// Finds hosts on the local network: a searcher broadcasts requests, and each advertiser answers it directly. A datagram
// is the 64-bit handshake and then what the subclass writes.
class NetDiscovery : public Component {
public:
    void Bind(Fields& f) override;
    void Update() override;
    void OnDestroy() override { StopDiscovery(); }

    // Each first stops whatever is running. False if the port is taken.
    bool AdvertiseServer();
    // Asks at once and then at every interval, until it is stopped or this device has joined a host.
    void StartDiscovery();
    void StopDiscovery();
    // The port that is in use, which differs from the setting only when that is 0.
    int BoundPort() const { return socket ? socket->Port() : 0; }

    // Handles one datagram as if it had arrived.
    void ReceiveDatagram(const DatagramSocket::Datagram& datagram);

    int64_t handshake = 0;
    int port = 47777;
    float requestInterval = 3.0f;
    std::string broadcastAddress = "255.255.255.255";

protected:
    virtual void WriteRequest(NetWriter& request) = 0;
    // False to stay silent.
    virtual bool Answer(NetReader& request, NetWriter& answer) = 0;
    virtual void ReadAnswer(NetReader& answer, const std::string& source) = 0;

private:
    void Broadcast();

    std::unique_ptr<DatagramSocket> socket;
    bool searching = false;
    float nextRequestTime = 0.0f;
};

// Times one echo from a device that is advertising. One that is not answered is never done.
class NetPing {
public:
    NetPing(const NetDiscovery& settings, const std::string& address);

    bool IsDone();
    int Milliseconds() const { return milliseconds.value_or(0); }

private:
    std::unique_ptr<DatagramSocket> socket;
    int64_t sentAt;
    std::optional<int> milliseconds;
};
