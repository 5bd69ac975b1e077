#pragma once

#include "services/publisher/account.h"

struct PublisherUser;

// Makes the account's user the cloud storage's current user on this device, and only then delivers it.
void BeginLoginSync(const std::optional<PublisherUser>& user, PublisherAccount::UserCallback onUser,
                    PublisherAccount::ErrorCallback onError);

// Keeps the cloud user's copy of a bound Facebook token fresh. It tells the game nothing, and only logs.
class PublisherTokenManager {
public:
    static constexpr const char* RefreshFacebookDateKey = "RefreshFacebookDateKeySDK";
    static constexpr int64_t DaySeconds = 86400;

    // After an automatic login: renews the token if the last renewal is a day old.
    static void updateFacebookToken(const PublisherUser& user);
    static void updateFacebookRefreshTime();
    // 0 for never.
    static int64_t getFacebookRefreshTime();
    static int64_t getCurrentSecond();
};
