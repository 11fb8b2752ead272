// The app's own settings: the record, the file "config.xml" it is kept in, and saving the values in force.
#pragma once

#include "documents/base/DocumentEnums.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Platform;
}

namespace networkLayer {

// Where the settings live: the platform's data folder, which a save makes when missing and
// keeps the user's own (mode 0700; a folder of another user is not written to), and the
// device identifier that the earlier password form was keyed on.
struct configPlace {
    std::filesystem::path dataFolder;
    std::string deviceIdentifier;

    static configPlace of(const engine::Platform& platform);
};

inline constexpr const char* configFileName = "config.xml";
// Where a file that is not used is kept (one copy, the latest) before it is replaced: one that
// does not read as settings, a link (moved as it is; what it points to is never touched), or a
// file that another user owns or others may change.
inline constexpr const char* keptConfigFileName = "config.xml.unreadable";
// Larger files are not read.
inline constexpr std::uintmax_t maxConfigFileBytes = 1024 * 1024;

// Reading and writing never fail towards the caller: every problem ends in a log line and
// the defaults. Main thread only. The password is never logged. A file that is not used gives
// one log line and nothing of it is read: a password it holds is neither used nor rewritten.
//
// A stored password that cannot be opened (lost key file, another key) is carried over
// unchanged by every save until replacePassword replaces or removes it; one that opens is
// written back as it was stored while `password` still holds what it opened to. A password
// in the earlier form is rewritten in the current form as soon as it has been read.
class clientConfig {
public:
    std::int32_t serverPort { -1 };
    std::int32_t clientPort { -1 };
    std::optional<std::string> defaultSkin;
    // In clear in memory; encrypted in the file.
    std::optional<std::string> password;
    std::optional<resolutionSetting> resolution;
    bool freeOrientation { false };
    bool portraitOrientation { false };
    bool landscapeOrientation { false };

    void loadFromPersistentData(const configPlace& place);
    // True when the file was replaced.
    bool saveToPersistentData(const configPlace& place);

    // Sets the password the next save stores (none: the file keeps no password), whatever
    // the file held.
    void replacePassword(std::optional<std::string> value);

private:
    void useDefaultPorts();
    void readPassword(const std::string& attribute, const configPlace& place);
    std::optional<std::string> passwordAttribute(const configPlace& place);

    // The password attribute as the file held it, and what it opened to (none: it did not).
    std::optional<std::string> storedAttribute_;
    std::optional<std::string> storedPassword_;
    bool storedInEarlierForm_ { false };
    bool passwordReplaced_ { false };
};

// What saveConfig takes from the rest of the app: the skin loaded last, the resolution
// level and the three orientation toggles in force.
struct settingsInForce {
    std::optional<std::string> skinInternalName;
    resolutionSetting resolution { resolutionSetting::HIGH };
    bool freeOrientation { false };
    bool portraitOrientation { false };
    bool landscapeOrientation { false };
};

// Reads the file, overwrites it with the ports in force and `inForce`, with savePassword
// also with `currentPassword` (none removes it), and writes it back. Without savePassword
// the stored password attribute is written back exactly as it was.
void saveConfig(bool savePassword, const configPlace& place, const settingsInForce& inForce,
    const std::optional<std::string>& currentPassword);

} // namespace networkLayer
