// Name-checked, per-kind maps of shared assets.
#include "engine/AssetCatalogue.h"

#include "engine/EmbeddedAssets.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Counted in bytes, not characters; a name of exactly 200 is still accepted.
constexpr std::size_t maxNameLength = 200;

// Compares in lower case only, so the extension must be lowered first, as addFile does.
bool isTextExtension(std::string_view ext)
{
    return ext == "xml" || ext == "txt" || ext == "json" || ext == "csv";
}

} // namespace

// Embedded files are marked built in, which keeps unloadUnused from dropping them.
AssetCatalogue::AssetCatalogue()
{
    for (const auto& file : embeddedFiles())
        addFile(file.path, std::string_view(reinterpret_cast<const char*>(file.data), file.size), true);
}

// A name is a plain label, not a path: separators, colons, "..", control characters and the empty
// name are refused.
bool AssetCatalogue::isValidName(std::string_view name)
{
    if (name.empty() || name.size() > maxNameLength || name.find("..") != std::string_view::npos)
        return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, refusing UTF-8 names.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// Splits the path into name and extension and picks the asset type: "data/Foo.Bar.XML" becomes the
// text asset "Foo.Bar", while an unlisted extension gives a raw asset that keeps it.
void AssetCatalogue::addFile(std::string_view path, std::string_view bytes, bool builtIn)
{
    auto slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = file.rfind('.');
    // A leading dot does not start an extension: ".config" keeps its whole name and has none.
    std::string name(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
    std::string ext(dot == std::string_view::npos || dot == 0 ? std::string_view() : file.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool added = isTextExtension(ext)
        ? add(name, std::make_shared<TextAsset>(TextAsset { name, std::string(bytes) }), builtIn)
        : add(name, std::make_shared<RawAsset>(RawAsset { name, ext, std::string(bytes) }), builtIn);
    if (!added)
        logWarning("Asset \"" + std::string(path) + "\" not added: its name is taken or not valid");
}

// The first asset under a name stays: emplace does not overwrite, and its false result tells the
// caller. The same name may exist once in each kind.
bool AssetCatalogue::addErased(Kind kind, std::string name, std::shared_ptr<void> asset, bool builtIn)
{
    if (!asset || !isValidName(name))
        return false;
    std::lock_guard lock(mutex);
    auto& map = kinds[kind];
    return map.emplace(std::move(name), Entry { std::move(asset), builtIn }).second;
}

// The returned pointer shares ownership, so the asset outlives its removal from the catalogue.
std::shared_ptr<void> AssetCatalogue::findErased(Kind kind, std::string_view name) const
{
    if (!isValidName(name))
        return nullptr;
    std::lock_guard lock(mutex);
    auto k = kinds.find(kind);
    if (k == kinds.end())
        return nullptr;
    auto it = k->second.find(name);
    return it == k->second.end() ? nullptr : it->second.asset;
}

// Drops only the catalogue's own reference, for built-in entries as well.
bool AssetCatalogue::removeErased(Kind kind, std::string_view name)
{
    std::lock_guard lock(mutex);
    auto k = kinds.find(kind);
    if (k == kinds.end())
        return false;
    auto it = k->second.find(name);
    if (it == k->second.end())
        return false;
    k->second.erase(it);
    return true;
}

// Copies the entries under the lock so that the caller can walk them without it. While the list
// lives, its references also keep unloadUnused from dropping them.
std::vector<std::pair<std::string, std::shared_ptr<void>>> AssetCatalogue::allErased(Kind kind) const
{
    std::vector<std::pair<std::string, std::shared_ptr<void>>> out;
    std::lock_guard lock(mutex);
    auto k = kinds.find(kind);
    if (k != kinds.end())
        for (auto& [name, entry] : k->second)
            out.emplace_back(name, entry.asset);
    return out;
}

// An absent asset and an empty one both give an empty string.
std::string AssetCatalogue::text(std::string_view name) const
{
    auto asset = find<TextAsset>(name);
    return asset ? asset->text : std::string();
}

int AssetCatalogue::unloadUnused()
{
    int dropped = 0;
    std::lock_guard lock(mutex);
    for (auto& [kind, map] : kinds)
        for (auto it = map.begin(); it != map.end();) {
            // A count of 1 means that the catalogue is the only owner. The lock keeps findErased
            // from handing out a new reference between this test and the erase.
            if (!it->second.builtIn && it->second.asset.use_count() == 1) {
                it = map.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
    return dropped;
}

} // namespace engine
