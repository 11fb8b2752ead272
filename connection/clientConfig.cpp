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

// The file's bytes; a file that is not a regular file or is over the size limit fails.
readOutcome readConfigFile(const std::filesystem::path& path, std::string& bytes, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return readOutcome::Missing;
        error = std::strerror(errno);
        return readOutcome::Failed;
    }
    struct stat info { };
    readOutcome outcome = readOutcome::Read;
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        outcome = readOutcome::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        error = "the file is not a regular file";
        outcome = readOutcome::Failed;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxConfigFileBytes) {
        error = "the file is larger than 1 MiB";
        outcome = readOutcome::Failed;
    }
    // Read at most one byte past the limit, so a file that grows meanwhile is still caught.
    std::vector<char> buffer(maxConfigFileBytes + 1);
    std::size_t got = 0;
    while (outcome == readOutcome::Read && got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            outcome = readOutcome::Failed;
        }
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (outcome == readOutcome::Read && got > maxConfigFileBytes) {
        error = "the file is larger than 1 MiB";
        outcome = readOutcome::Failed;
    }
    if (outcome == readOutcome::Read)
        bytes.assign(buffer.data(), got);
    return outcome;
}

// Moves a file that could not be read beside config.xml, replacing an earlier copy, so the
// rewrite that follows does not lose what the user may still want to recover.
void keepAside(const std::filesystem::path& folder)
{
    const auto from = folder / configFileName;
    const auto to = folder / keptConfigFileName;
    if (::rename(from.c_str(), to.c_str()) != 0) {
        engine::logError(
            "The unreadable settings file could not be kept aside: " + std::string(std::strerror(errno)));
        return;
    }
    ::chmod(to.c_str(), 0600);
    engine::logWarning("The unreadable settings file was kept as " + to.string());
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
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "the data folder is not a folder";
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        error = "the data folder belongs to another user";
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        error = "cannot restrict the data folder: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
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
    switch (readConfigFile(place.dataFolder / configFileName, text, error)) {
    case readOutcome::Missing:
        useDefaultPorts();
        return;
    case readOutcome::Failed:
        loadError(error);
        useDefaultPorts();
        keepAside(place.dataFolder);
        return;
    case readOutcome::Read:
        break;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed) {
        loadError(parsed.description());
        useDefaultPorts();
        keepAside(place.dataFolder);
        return;
    }
    const pugi::xml_node root = documents::rootElement(document, "clientConfig");
    if (!root) {
        loadError("XML File corrupted");
        useDefaultPorts();
        keepAside(place.dataFolder);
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
