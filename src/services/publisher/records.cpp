/*
 * Reads the loosely typed content of the services' answers into the records that the rest of the
 * publisher code uses. The constructors look fields up by the service's own key names and test for
 * a map where a whole part may be absent, leaving the matching optional empty. NumberIn and
 * PublisherError::In are shared by several records, so numbers and errors are read the same way in
 * each.
 */
#include "services/publisher/records.h"

#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "services/platform/bridge.h"
#include "services/publisher/account.h"
#include "services/publisher/sdk_log.h"

namespace {

// Accepts a number that was sent as text: "42" gives 42, and text that is not a number gives 0.
// Other values are read with Int().
int NumberIn(const Data& value) { return value.IsString() ? ParseInt(value.String()).value_or(0) : value.Int(); }

}  // namespace

// No map under "error" means no error. The message is taken from "error_msg" and, if that is
// empty, from "errorMsg". Extra data of another kind than a map is dropped for an empty Data.
std::optional<PublisherError> PublisherError::In(const Data& content) {
    const Data& error = content["error"];
    if (!error.IsMap()) return {};
    const std::string& message = error["error_msg"].String();
    return PublisherError{NumberIn(error["code"]), message.empty() ? error["errorMsg"].String() : message,
                          error["extra_data"].IsMap() ? error["extra_data"] : Data()};
}

PublisherRegionInfoWrapper::PublisherRegionInfoWrapper(const Data& content) {
    if (!content.IsMap()) return;
    const Data& given = content["info"];
    info = PublisherRegionInfo{given["city"].String(), given["countryCode"].String(), given["timeZone"].String(),
                               given["locationInfoType"].String()};
}

// The last four fields sit one level deeper, under "dbConfig". The key for the server is
// "serverURL", unlike the member's spelling.
CorePlatformConfig::CorePlatformConfig(const Data& configInfo)
    : region(NumberIn(configInfo["region"])),
      clientId(configInfo["clientId"].String()),
      clientToken(configInfo["clientToken"].String()),
      serverUrl(configInfo["serverURL"].String()),
      enableAnalytics(configInfo["dbConfig"]["enableKorDB"].Bool()),  // as stored
      channel(configInfo["dbConfig"]["channel"].String()),
      gameVersion(configInfo["dbConfig"]["gameVersion"].String()),
      idfa(configInfo["dbConfig"]["idfa"].Bool()) {}

// isSuccess is the service's own verdict inside the content, apart from whether the call went
// through, which InitSDK tests before it builds this.
PublisherInitResultWrapper::PublisherInitResultWrapper(const Answer& answer) {
    const Data content = answer.Content();
    isSuccess = content["success"].Bool();
    message = content["message"].String();
    if (content["configInfo"].IsMap()) platformConfig.emplace(content["configInfo"]);
    if (!isSuccess)
        PublisherLog::LogError("the services could not be set up, the answer was: " +
                               WithoutCredentials(answer.content));
}

// The code may come as text or as a number: "36865" and 36865 both give the value of LOGOUT.
PublisherUserStatusChangeWrapper::PublisherUserStatusChangeWrapper(const Data& content)
    : code(NumberIn(content["code"])), message(content["message"].String()) {}

PublisherUser::PublisherUser(const Data& record)
    : userId(record["userId"].String()),
      sub(record["sub"].String()),
      name(record["name"].String()),
      avatar(record["avatar"].String()),
      nickName(record["nickName"].String()) {
    for (const LoginType type : EnumValues<LoginType>()) {
        const std::string typeName = PublisherAccount::GetLoginTypeString(type);
        // Types without a name all read "Default", so they are passed over; otherwise a record
        // with that text would match one of them. If nothing matches, loginType keeps its initial
        // value.
        if (typeName != "Default" && ToLower(typeName) == ToLower(record["loginType"].String())) loginType = type;
    }
    for (const Data& account : record["boundAccounts"].Items()) boundAccounts.push_back(account.String());
    const Data& given = record["token"];
    // The values are assigned by position, so their order has to follow the members of the token
    // type.
    token = {given["kid"].String(), given["tokenType"].String(), given["macKey"].String(),
             given["macAlgorithm"].String()};
}

// The error and the user are read independently. Without a map under "user", user stays empty
// whether or not there is an error, so a reader has to test it before use.
PublisherUserWrapper::PublisherUserWrapper(const Data& content) : error(PublisherError::In(content)) {
    if (!content["user"].IsMap()) return;
    user.emplace(content["user"]);
    PublisherLog::Log("the user id is " + user->userId);
}
