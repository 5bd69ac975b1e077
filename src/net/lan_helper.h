#pragma once

#include <functional>
#include <string>

// A plain announcer on the local network, apart from the rooms' discovery: one background thread sends a text to every
// device once a second, another hears such texts and hands each on. Each text goes as UTF-16LE with the sender's clock
// after it, "message&ticks"; the hearer is given "text|ticks" with its own clock. The ticks are 100 ns since
// 1970-01-01 UTC. Nothing in the game starts it.
class LANHelper {
public:
    using Heard = std::function<void(const std::string&)>;

    // Begins a broadcast of the message, ending the one before.
    static void StartBroadcast(const std::string& message);
    // Begins to listen, ending the listening before. The callback runs on the listening thread.
    static void StartFindHost(Heard callback);
    static void StopBroadcast();
    static void StopFindHost();
    // Ends both.
    static void StopServer();

    static bool WhenBroadcasting();
    static bool WhenFindingHost();

    // Where the announcements go and are heard: every device of the network, on its port 3221.
    static inline std::string broadcastAddress = "255.255.255.255";
    static inline int port = 3221;

private:
    static void OnBroadcast(std::string message);
    static void OnFindingHost(Heard callback);
};
