// The server password as the settings file stores it: encrypted, and tied to a key file of this app.
#pragma once

#include "link/linkTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace networkLayer::storedPassword {

// The key file beside config.xml: 32 random bytes, mode 0600, owned by the user.
inline constexpr const char* keyFileName = "config.key";
inline constexpr std::size_t keySize = 32;

// The key when the file is usable. A missing file gives none quietly; a file that is a link,
// not a regular file, not the user's, open to others or of the wrong size gives none with a
// log line, and is left as it is.
std::optional<TCPLayer::bytes> readKey(const std::filesystem::path& folder);
// The key, made first when there is no key file: created exclusively (never through a link)
// with mode 0600 and flushed to disk. None, with a log line, when that fails or the file that
// exists is unusable.
std::optional<TCPLayer::bytes> readOrCreateKey(const std::filesystem::path& folder);

// Stored passwords come in two forms. The current form is "v2:" followed by the Base64 of
// the encrypted block (ciphertext, vector, big-endian length) and an HMAC-SHA-256 of it; its
// cipher and MAC keys are derived from the key file. The earlier form is the Base64 of the
// block alone, under the SHA-256 of the device identifier; it is still read, never written.
bool isCurrentForm(std::string_view attribute);

// The attribute for `password` under the key file's key. Throws on a cipher failure.
std::string seal(std::string_view password, const TCPLayer::bytes& key);
// The password of a current-form attribute, or none when it is malformed, was made under
// another key or was altered.
std::optional<std::string> openCurrent(std::string_view attribute, const TCPLayer::bytes& key);
// The password of an earlier-form attribute, or none when it is not Base64 or its block does
// not decrypt ("Bad length" and the rest). A wrong identifier gives garbage, not none: that
// form carries nothing to tell.
std::optional<std::string> openEarlier(std::string_view attribute, std::string_view deviceIdentifier);

} // namespace networkLayer::storedPassword
