// Reading, writing and carrying over the settings file.
#include "connection/clientConfig.h"

#include "connection/AtomicFile.h"
#include "connection/StoredPassword.h"
#include "connection/networkLayerStatics.h"
#include "documents/base/XmlHelpers.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "link/AESEncryptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace networkLayer {

namespace {

void loadError(const std::string& message)
{
    engine::logError("Error while loading data. Error: " + message);
}
void saveError(const std::string& message)
{
    engine::logError("Error while saving data. Error: " + message);
}

bool inPortRange(std::int32_t port)
{
    return port >= 1024 && port <= 65535;
}

enum class readOutcome { Missing, Read, Failed };

// The settings file as opened: its descriptor, and whether it is a regular file of ours (the
// only kind whose mode the app may change).
struct openedConfig {
    int fd { -1 };
    bool ours { false };

    openedConfig() = default;
    openedConfig(const openedConfig&) = delete;
    openedConfig& operator=(const openedConfig&) = delete;
    ~openedConfig()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Why the opened file is not read, or nothing when it may be.
std::string refusal(const struct stat& info)
{
    if (!S_ISREG(info.st_mode))
        return "the file is not a regular file";
    if (info.st_uid != ::geteuid())
        return "the file belongs to another user";
    // A file others may write could hold anything they chose, a password included.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "other users may change the file";
    if (static_cast<std::uintmax_t>(info.st_size) > maxConfigFileBytes)
        return "the file is larger than 1 MiB";
    return {};
}

// The file's bytes. A link is not followed, and type, owner and size come from the open
// descriptor, so what is judged is what is read.
readOutcome readConfigFile(
    const std::filesystem::path& path, openedConfig& file, std::string& bytes, std::string& error)
{
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (file.fd < 0) {
        if (errno == ENOENT)
            return readOutcome::Missing;
        error = errno == ELOOP ? "the file is a link" : std::strerror(errno);
        return readOutcome::Failed;
    }
    struct stat info { };
    if (::fstat(file.fd, &info) != 0) {
        error = std::strerror(errno);
        return readOutcome::Failed;
    }
    file.ours = S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    error = refusal(info);
    if (!error.empty())
        return readOutcome::Failed;
    // Read at most one byte past the limit, so a file that grows meanwhile is still caught.
    std::vector<char> buffer(maxConfigFileBytes + 1);
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(file.fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            return readOutcome::Failed;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxConfigFileBytes) {
        error = "the file is larger than 1 MiB";
        return readOutcome::Failed;
    }
    bytes.assign(buffer.data(), got);
    return readOutcome::Read;
}

// Moves a file that is not used beside config.xml, replacing an earlier copy, so the rewrite
// that follows does not lose what the user may still want to recover; says where it went.
// The rename moves a link itself, never its target. Only a regular file of ours has its mode
// narrowed, through the descriptor that was judged, so nothing else is ever changed.
std::string keepAside(const std::filesystem::path& folder, const openedConfig& file)
{
    if (file.fd >= 0 && file.ours)
        (void)::fchmod(file.fd, 0600);
    const auto from = folder / configFileName;
    const auto to = folder / keptConfigFileName;
    if (::rename(from.c_str(), to.c_str()) != 0)
        return "; it could not be kept aside: " + std::string(std::strerror(errno));
    return "; it was kept as " + to.string();
}

// One log line for a file that is not used: why, and where it went.
void refuseFile(const std::filesystem::path& folder, const openedConfig& file, const std::string& why)
{
    loadError(why + keepAside(folder, file));
}

// Makes the data folder when it is missing (0700), and keeps it the user's own.
bool prepareFolder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    if (folder.has_parent_path())
        std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create the data folder: " + std::string(std::strerror(errno));
        return false;
    }
    // Judged and narrowed through one descriptor, so the folder whose mode changes is the
    // one that was checked.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOTDIR ? "the data folder is not a folder"
                                 : "cannot open the data folder: " + std::string(std::strerror(errno));
        return false;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = "the data folder is not a folder";
        return false;
    }
    bool ok = true;
    if (info.st_uid != ::geteuid()) {
        error = "the data folder belongs to another user";
        ok = false;
    } else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        error = "cannot restrict the data folder: " + std::string(std::strerror(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

} // namespace

configPlace configPlace::of(const engine::Platform& platform)
{
    return { platform.dataFolder(), platform.deviceUniqueId() };
}

void clientConfig::useDefaultPorts()
{
    serverPort = defaultServerPort;
    clientPort = defaultClientPort;
}

void clientConfig::replacePassword(std::optional<std::string> value)
{
    password = std::move(value);
    passwordReplaced_ = true;
}

void clientConfig::readPassword(const std::string& attribute, const configPlace& place)
{
    std::optional<std::string> opened;
    bool earlier = false;
    if (storedPassword::isCurrentForm(attribute)) {
        if (auto key = storedPassword::readKey(place.dataFolder))
            opened = storedPassword::openCurrent(attribute, *key);
    } else {
        opened = storedPassword::openEarlier(attribute, place.deviceIdentifier);
        earlier = opened.has_value();
    }
    storedAttribute_ = attribute;
    storedPassword_ = opened;
    storedInEarlierForm_ = earlier;
    if (opened)
        password = std::move(opened);
    else
        engine::logError("Fail to get password");
}

void clientConfig::loadFromPersistentData(const configPlace& place)
{
    std::string text;
    std::string error;
    // Held open until the file is read through, so a file kept aside is the one judged.
    openedConfig file;
    switch (readConfigFile(place.dataFolder / configFileName, file, text, error)) {
    case readOutcome::Missing:
        useDefaultPorts();
        return;
    case readOutcome::Failed:
        useDefaultPorts();
        refuseFile(place.dataFolder, file, error);
        return;
    case readOutcome::Read:
        break;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed) {
        useDefaultPorts();
        refuseFile(place.dataFolder, file, parsed.description());
        return;
    }
    const pugi::xml_node root = documents::rootElement(document, "clientConfig");
    if (!root) {
        useDefaultPorts();
        refuseFile(place.dataFolder, file, "XML File corrupted");
        return;
    }

    defaultSkin.reset();
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        const std::string_view name = attribute.name();
        const std::string_view value = attribute.value();
        if (name == "serverPort") {
            serverPort = documents::parseInt(value).value_or(0);
        } else if (name == "clientPort") {
            clientPort = documents::parseInt(value).value_or(0);
        } else if (name == "defaultSkin") {
            defaultSkin = std::string(value);
        } else if (name == "password") {
            readPassword(std::string(value), place);
        } else if (name == "resolution") {
            // Any number is taken as the level, as stored files have always been read.
            if (auto level = documents::parseInt(value))
                resolution = static_cast<resolutionSetting>(*level);
        } else if (name == "freeOrientation") {
            freeOrientation = documents::parseBool(value).value_or(false);
        } else if (name == "portraitOrientation") {
            portraitOrientation = documents::parseBool(value).value_or(false);
        } else if (name == "landscapeOrientation") {
            landscapeOrientation = documents::parseBool(value).value_or(false);
        }
    }
    if (!inPortRange(serverPort))
        serverPort = defaultServerPort;
    if (!inPortRange(clientPort))
        clientPort = defaultClientPort;

    // The earlier form's key is derived from an identifier the app sends to the server, so
    // such a password does not stay in that form past its first reading.
    if (storedInEarlierForm_ && storedPassword_)
        saveToPersistentData(place);
}

std::optional<std::string> clientConfig::passwordAttribute(const configPlace& place)
{
    if (password) {
        if (!passwordReplaced_ && storedAttribute_ && storedPassword_ == password && !storedInEarlierForm_)
            return storedAttribute_;
        try {
            if (auto key = storedPassword::readOrCreateKey(place.dataFolder))
                return storedPassword::seal(*password, *key);
        } catch (const TCPLayer::aesError&) { }
        // What the file held stays rather than being lost with this save.
        engine::logError("Fail to set password");
        return storedAttribute_;
    }
    if (!passwordReplaced_ && storedAttribute_ && !storedPassword_)
        return storedAttribute_;
    return std::nullopt;
}

bool clientConfig::saveToPersistentData(const configPlace& place)
{
    std::string error;
    if (!prepareFolder(place.dataFolder, error)) {
        saveError(error);
        return false;
    }
    auto document = documents::newDocument();
    pugi::xml_node root = document->append_child("clientConfig");
    documents::addValue(root, "serverPort", serverPort);
    documents::addValue(root, "clientPort", clientPort);
    documents::addValue(root, "freeOrientation", freeOrientation);
    documents::addValue(root, "portraitOrientation", portraitOrientation);
    documents::addValue(root, "landscapeOrientation", landscapeOrientation);
    if (defaultSkin)
        documents::addValue(root, "defaultSkin", *defaultSkin);
    const std::optional<std::string> attribute = passwordAttribute(place);
    if (attribute)
        documents::addValue(root, "password", *attribute);
    if (resolution)
        documents::addValue(root, "resolution", *resolution);

    const std::string text = documents::saveRaw(*document);
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!writeFileAtomically(place.dataFolder, configFileName, { data, text.size() }, error)) {
        saveError(error);
        return false;
    }
    if (!attribute) {
        storedAttribute_.reset();
        storedPassword_.reset();
        storedInEarlierForm_ = false;
    } else if (attribute != storedAttribute_) {
        storedAttribute_ = attribute;
        storedPassword_ = password;
        storedInEarlierForm_ = false;
    }
    passwordReplaced_ = false;
    return true;
}

void saveConfig(bool savePassword, const configPlace& place, const settingsInForce& inForce,
    const std::optional<std::string>& currentPassword)
{
    clientConfig config;
    config.loadFromPersistentData(place);
    config.clientPort = currentClientPort.load();
    config.serverPort = currentServerPort.load();
    config.defaultSkin = inForce.skinInternalName;
    config.resolution = inForce.resolution;
    config.freeOrientation = inForce.freeOrientation;
    config.portraitOrientation = inForce.portraitOrientation;
    config.landscapeOrientation = inForce.landscapeOrientation;
    if (savePassword)
        config.replacePassword(currentPassword);
    config.saveToPersistentData(place);
}

} // namespace networkLayer
